// The Korean calendar against published facts: lunar dates, leap months, solar
// terms and the public holidays of past and coming years.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "calendar/korean.h"

namespace {

using korean::LunarDate;

std::string ymd(int y, int m, int d) {
    char b[16];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d", y, m, d);
    return b;
}

struct SolarLunar {
    const char* solar;  // proleptic Gregorian
    LunarDate lunar;
    const char* what;
};

// Solar dates of 설날 (lunar 1.1) and 추석 (lunar 8.15) as Korean calendars print
// them, and days of Korean history whose lunar dates are recorded and whose
// solar dates are the commemorated ones.
const SolarLunar kDays[] = {
    // 설날: 1997 and 2027 differ from the Chinese calendar (7 February 1997, 6 February 2027)
    {"1985-02-20", {1985, 1, 1}, "설날"}, {"1986-02-09", {1986, 1, 1}, "설날"},
    {"1987-01-29", {1987, 1, 1}, "설날"}, {"1988-02-18", {1988, 1, 1}, "설날"},
    {"1989-02-06", {1989, 1, 1}, "설날"}, {"1990-01-27", {1990, 1, 1}, "설날"},
    {"1991-02-15", {1991, 1, 1}, "설날"}, {"1992-02-04", {1992, 1, 1}, "설날"},
    {"1993-01-23", {1993, 1, 1}, "설날"}, {"1994-02-10", {1994, 1, 1}, "설날"},
    {"1995-01-31", {1995, 1, 1}, "설날"}, {"1996-02-19", {1996, 1, 1}, "설날"},
    {"1997-02-08", {1997, 1, 1}, "설날"}, {"1998-01-28", {1998, 1, 1}, "설날"},
    {"1999-02-16", {1999, 1, 1}, "설날"}, {"2000-02-05", {2000, 1, 1}, "설날"},
    {"2001-01-24", {2001, 1, 1}, "설날"}, {"2002-02-12", {2002, 1, 1}, "설날"},
    {"2003-02-01", {2003, 1, 1}, "설날"}, {"2004-01-22", {2004, 1, 1}, "설날"},
    {"2005-02-09", {2005, 1, 1}, "설날"}, {"2006-01-29", {2006, 1, 1}, "설날"},
    {"2007-02-18", {2007, 1, 1}, "설날"}, {"2008-02-07", {2008, 1, 1}, "설날"},
    {"2009-01-26", {2009, 1, 1}, "설날"}, {"2010-02-14", {2010, 1, 1}, "설날"},
    {"2011-02-03", {2011, 1, 1}, "설날"}, {"2012-01-23", {2012, 1, 1}, "설날"},
    {"2013-02-10", {2013, 1, 1}, "설날"}, {"2014-01-31", {2014, 1, 1}, "설날"},
    {"2015-02-19", {2015, 1, 1}, "설날"}, {"2016-02-08", {2016, 1, 1}, "설날"},
    {"2017-01-28", {2017, 1, 1}, "설날"}, {"2018-02-16", {2018, 1, 1}, "설날"},
    {"2019-02-05", {2019, 1, 1}, "설날"}, {"2020-01-25", {2020, 1, 1}, "설날"},
    {"2021-02-12", {2021, 1, 1}, "설날"}, {"2022-02-01", {2022, 1, 1}, "설날"},
    {"2023-01-22", {2023, 1, 1}, "설날"}, {"2024-02-10", {2024, 1, 1}, "설날"},
    {"2025-01-29", {2025, 1, 1}, "설날"}, {"2026-02-17", {2026, 1, 1}, "설날"},
    {"2027-02-07", {2027, 1, 1}, "설날"}, {"2028-01-27", {2028, 1, 1}, "설날"},
    {"2029-02-13", {2029, 1, 1}, "설날"}, {"2030-02-03", {2030, 1, 1}, "설날"},
    {"1996-09-27", {1996, 8, 15}, "추석"}, {"1999-09-24", {1999, 8, 15}, "추석"},
    {"2000-09-12", {2000, 8, 15}, "추석"}, {"2001-10-01", {2001, 8, 15}, "추석"},
    {"2002-09-21", {2002, 8, 15}, "추석"}, {"2003-09-11", {2003, 8, 15}, "추석"},
    {"2004-09-28", {2004, 8, 15}, "추석"}, {"2005-09-18", {2005, 8, 15}, "추석"},
    {"2006-10-06", {2006, 8, 15}, "추석"}, {"2007-09-25", {2007, 8, 15}, "추석"},
    {"2008-09-14", {2008, 8, 15}, "추석"}, {"2009-10-03", {2009, 8, 15}, "추석"},
    {"2010-09-22", {2010, 8, 15}, "추석"}, {"2011-09-12", {2011, 8, 15}, "추석"},
    {"2012-09-30", {2012, 8, 15}, "추석"}, {"2013-09-19", {2013, 8, 15}, "추석"},
    {"2014-09-08", {2014, 8, 15}, "추석"}, {"2015-09-27", {2015, 8, 15}, "추석"},
    {"2016-09-15", {2016, 8, 15}, "추석"}, {"2017-10-04", {2017, 8, 15}, "추석"},
    {"2018-09-24", {2018, 8, 15}, "추석"}, {"2019-09-13", {2019, 8, 15}, "추석"},
    {"2020-10-01", {2020, 8, 15}, "추석"}, {"2021-09-21", {2021, 8, 15}, "추석"},
    {"2022-09-10", {2022, 8, 15}, "추석"}, {"2023-09-29", {2023, 8, 15}, "추석"},
    {"2024-09-17", {2024, 8, 15}, "추석"}, {"2025-10-06", {2025, 8, 15}, "추석"},
    {"2026-09-25", {2026, 8, 15}, "추석"}, {"2027-09-15", {2027, 8, 15}, "추석"},
    {"2028-10-03", {2028, 8, 15}, "추석"}, {"2029-09-22", {2029, 8, 15}, "추석"},
    {"2030-09-12", {2030, 8, 15}, "추석"},
    // 부처님 오신 날 (lunar 4.8)
    {"1999-05-22", {1999, 4, 8}, "부처님 오신 날"}, {"2017-05-03", {2017, 4, 8}, "부처님 오신 날"},
    {"2020-04-30", {2020, 4, 8}, "부처님 오신 날"}, {"2023-05-27", {2023, 4, 8}, "부처님 오신 날"},
    {"2024-05-15", {2024, 4, 8}, "부처님 오신 날"}, {"2025-05-05", {2025, 4, 8}, "부처님 오신 날"},
    {"2026-05-24", {2026, 4, 8}, "부처님 오신 날"},
    // history: the dates that are kept in the solar calendar (proleptic Gregorian)
    {"1397-05-15", {1397, 4, 10}, "세종 탄생 (스승의 날)"},
    {"1446-10-09", {1446, 9, 10}, "훈민정음 반포 (한글날)"},
    {"1545-04-28", {1545, 3, 8}, "이순신 탄생 (충무공 탄신일)"},
    {"1592-05-23", {1592, 4, 13}, "임진왜란"},
    {"1592-08-14", {1592, 7, 8}, "한산도 대첩"},
    {"1597-10-25", {1597, 9, 16}, "명량 해전"},
    {"1919-03-01", {1919, 1, 29}, "3·1 운동"},
    // leap months: the Korean 2017 leap month is the 5th (the Chinese, the 6th)
    {"2017-06-24", {2017, 5, 1, true}, "윤5월 1일"},
    {"2023-03-22", {2023, 2, 1, true}, "윤2월 1일"},
    {"2020-05-23", {2020, 4, 1, true}, "윤4월 1일"},
    {"2025-07-25", {2025, 6, 1, true}, "윤6월 1일"},
    // the ends of the table
    {"1391-02-13", {1391, 1, 1}, "first day (Julian 1391-02-05)"},
    {"2050-12-31", {2050, 11, 18}, "last day"},
};

TEST(Lunar, PublishedDaysConvertBothWays) {
    for (const SolarLunar& c : kDays) {
        int y = std::stoi(std::string(c.solar, 4)), m = std::stoi(std::string(c.solar + 5, 2)),
            d = std::stoi(std::string(c.solar + 8, 2));
        LunarDate l;
        ASSERT_TRUE(korean::to_lunar(y, m, d, l)) << c.solar;
        EXPECT_EQ(l.year, c.lunar.year) << c.solar << " " << c.what;
        EXPECT_EQ(l.month, c.lunar.month) << c.solar << " " << c.what;
        EXPECT_EQ(l.day, c.lunar.day) << c.solar << " " << c.what;
        EXPECT_EQ(l.leap, c.lunar.leap) << c.solar << " " << c.what;
        int sy, sm, sd;
        ASSERT_TRUE(korean::from_lunar(c.lunar, sy, sm, sd)) << c.what;
        EXPECT_EQ(ymd(sy, sm, sd), c.solar) << c.what;
    }
}

TEST(Lunar, KnownLeapMonths) {
    struct {
        int year, leap;
    } const cases[] = {{1900, 8}, {1976, 8}, {1979, 6}, {1982, 4}, {1984, 10}, {1987, 6}, {1990, 5},
                       {1993, 3}, {1995, 8}, {1998, 5}, {2001, 4}, {2004, 2}, {2006, 7}, {2009, 5},
                       {2012, 3}, {2014, 9}, {2017, 5}, {2020, 4}, {2023, 2}, {2025, 6}, {2028, 5},
                       {2031, 3}, {2033, 11}, {2024, 0}, {2026, 0}, {2027, 0}};
    for (auto c : cases) EXPECT_EQ(korean::leap_month(c.year), c.leap) << c.year;
    EXPECT_EQ(korean::leap_month(1390), -1);
    EXPECT_EQ(korean::leap_month(2051), -1);
    EXPECT_EQ(korean::lunar_month_days(2017, 5, true), 29);
    EXPECT_EQ(korean::lunar_month_days(2017, 6, true), 0);  // no leap 6th month that year
}

TEST(Lunar, EveryDayOfTheRangeFollowsTheDayBefore) {
    long first = korean::day_number(1391, 2, 13), last = korean::day_number(2050, 12, 31);
    LunarDate prev;
    int y, m, d;
    korean::civil_date(first, y, m, d);
    ASSERT_TRUE(korean::to_lunar(y, m, d, prev));
    for (long jd = first + 1; jd <= last; ++jd) {
        korean::civil_date(jd, y, m, d);
        LunarDate l;
        ASSERT_TRUE(korean::to_lunar(y, m, d, l)) << ymd(y, m, d);
        bool next_day = l.year == prev.year && l.month == prev.month && l.leap == prev.leap && l.day == prev.day + 1;
        bool new_month = l.day == 1 && (prev.day == 29 || prev.day == 30);
        ASSERT_TRUE(next_day || new_month) << ymd(y, m, d);
        if (new_month) {
            bool into_leap = l.leap && l.month == prev.month && !prev.leap;
            bool ordinary = !l.leap && (l.month == prev.month % 12 + 1);
            ASSERT_TRUE(into_leap || ordinary) << ymd(y, m, d);
            if (l.month == 1 && !l.leap) {
                ASSERT_EQ(l.year, prev.year + 1);
            }
        }
        int by, bm, bd;
        ASSERT_TRUE(korean::from_lunar(l, by, bm, bd));
        ASSERT_EQ(ymd(by, bm, bd), ymd(y, m, d));
        prev = l;
    }
}

TEST(Lunar, OutsideTheRangeThereIsNoLunarDate) {
    LunarDate l;
    EXPECT_FALSE(korean::to_lunar(1391, 2, 12, l));
    EXPECT_FALSE(korean::to_lunar(2051, 1, 1, l));
    EXPECT_FALSE(korean::to_lunar(1, 1, 1, l));
    EXPECT_FALSE(korean::to_lunar(9999, 12, 31, l));
    int y, m, d;
    EXPECT_FALSE(korean::from_lunar({2024, 1, 31}, y, m, d));   // no 31st
    EXPECT_FALSE(korean::from_lunar({2024, 13, 1}, y, m, d));
    EXPECT_FALSE(korean::from_lunar({2024, 3, 1, true}, y, m, d));  // 2024 has no leap month
    EXPECT_FALSE(korean::from_lunar({1390, 12, 1}, y, m, d));
}

TEST(DayNumbers, GregorianAndJulianDaysMeet) {
    EXPECT_EQ(korean::day_number(2000, 1, 1), 2451545);
    EXPECT_EQ(korean::day_number(1582, 10, 15), 2299161);  // the first Gregorian day
    EXPECT_EQ(korean::weekday(korean::day_number(1997, 3, 1)), 6);
    int y, m, d;
    korean::civil_date(korean::day_number(1, 1, 1), y, m, d);
    EXPECT_EQ(ymd(y, m, d), "0001-01-01");
}

// Equinoxes and solstices (UTC, published), in Korean time, and two published
// 입춘; 2023's June solstice, 2025's December one and 2021's 입춘 fall within
// minutes of midnight.
TEST(SolarTerms, EquinoxesAndSolsticesToTheMinute) {
    struct {
        int year, term;
        const char* kst;  // YYYY-MM-DD HH:MM, UTC + 9
    } const cases[] = {
        {2000, 5, "2000-03-20 16:35"}, {2000, 11, "2000-06-21 10:48"}, {2000, 17, "2000-09-23 02:28"},
        {2000, 23, "2000-12-21 22:37"}, {2023, 5, "2023-03-21 06:24"}, {2023, 11, "2023-06-21 23:57"},
        {2023, 17, "2023-09-23 15:50"}, {2023, 23, "2023-12-22 12:27"}, {2024, 5, "2024-03-20 12:06"},
        {2024, 11, "2024-06-21 05:51"}, {2024, 17, "2024-09-22 21:44"}, {2024, 23, "2024-12-21 18:21"},
        {2025, 5, "2025-03-20 18:01"}, {2025, 11, "2025-06-21 11:42"}, {2025, 17, "2025-09-23 03:19"},
        {2025, 23, "2025-12-22 00:03"},
        // 입춘 on 3 February, a minute and fifty minutes before midnight (KASI)
        {2021, 2, "2021-02-03 23:59"}, {2025, 2, "2025-02-03 23:10"},
    };
    for (auto c : cases) {
        korean::TermTime t = korean::term_time(c.year, c.term);
        int y, mo, d, h, mi;
        ASSERT_EQ(std::sscanf(c.kst, "%d-%d-%d %d:%d", &y, &mo, &d, &h, &mi), 5);
        EXPECT_EQ(ymd(t.year, t.month, t.day), ymd(y, mo, d)) << c.kst;
        long got = t.hour * 60 + t.minute, want = h * 60 + mi;
        EXPECT_LE(std::labs(got - want), 2) << c.kst << " got " << t.hour << ":" << t.minute;
        EXPECT_EQ(korean::solar_term(y, mo, d), c.term) << c.kst;
    }
}

// The days of the 24 terms of 2024 as Korean calendars print them.
TEST(SolarTerms, TheTermsOf2024) {
    const int days[24] = {6, 20, 4, 19, 5, 20, 4, 19, 5, 20, 5, 21, 6, 22, 7, 22, 7, 22, 8, 23, 7, 22, 7, 21};
    for (int t = 0; t < 24; ++t) {
        int month = t / 2 + 1;
        EXPECT_EQ(korean::solar_term(2024, month, days[t]), t) << korean::term_name(t);
        EXPECT_EQ(korean::solar_term(2024, month, days[t] + 1), -1) << korean::term_name(t);
    }
    EXPECT_STREQ(korean::term_name(2), "입춘");
    EXPECT_STREQ(korean::term_name(23), "동지");
}

std::string holiday_list(int year) {
    std::string s;
    for (const korean::Holiday& h : korean::year_holidays(year)) {
        char b[64];
        std::snprintf(b, sizeof b, "%02d-%02d %s", h.month, h.day, h.name);
        if (!s.empty()) s += ", ";
        s += b;
    }
    return s;
}

std::string substitutes(int year) {
    std::string s;
    for (const korean::Holiday& h : korean::year_holidays(year))
        if (h.substitute) {
            char b[64];
            std::snprintf(b, sizeof b, "%02d-%02d(%s)", h.month, h.day, h.of);
            if (!s.empty()) s += " ";
            s += b;
        }
    return s;
}

TEST(Holidays, WholeYearsAsPublished) {
    EXPECT_EQ(holiday_list(2024),
              "01-01 신정, 02-09 설날, 02-10 설날, 02-11 설날, 02-12 대체공휴일, 03-01 삼일절, "
              "05-05 어린이날, 05-06 대체공휴일, 05-15 부처님 오신 날, 06-06 현충일, 08-15 광복절, "
              "09-16 추석, 09-17 추석, 09-18 추석, 10-03 개천절, 10-09 한글날, 12-25 성탄절");
    // 1988: 민속의 날 one day, 추석 two, 신정 three, 식목일, 제헌절, 국군의 날, 한글날
    EXPECT_EQ(holiday_list(1988),
              "01-01 신정, 01-02 신정, 01-03 신정, 02-18 민속의 날, 03-01 삼일절, 04-05 식목일, "
              "05-05 어린이날, 05-23 부처님 오신 날, 06-06 현충일, 07-17 제헌절, 08-15 광복절, "
              "09-25 추석, 09-26 추석, 10-01 국군의 날, 10-03 개천절, 10-09 한글날, 12-25 성탄절");
}

TEST(Holidays, SubstituteDaysByTheRulesOfEachYear) {
    struct {
        int year;
        const char* subs;
    } const cases[] = {
        {1989, "10-02(국군의 날)"},  // the 1989–1990 rule: a Sunday holiday moves to Monday
        {1995, ""},                   // no substitutes from 1991 to 2013
        {2013, ""},
        {2014, "09-10(추석)"},
        {2015, "09-29(추석)"},
        {2016, "02-10(설날)"},
        {2017, "01-30(설날) 10-06(추석)"},  // 추석 on 개천절
        {2018, "05-07(어린이날) 09-26(추석)"},  // 어린이날 on a Saturday
        {2019, "05-06(어린이날)"},
        {2020, "01-27(설날)"},
        {2021, "08-16(광복절) 10-04(개천절) 10-11(한글날)"},
        {2022, "09-12(추석) 10-10(한글날)"},  // 성탄절 on a Sunday had no substitute yet
        {2023, "01-24(설날) 05-29(부처님 오신 날)"},
        {2024, "02-12(설날) 05-06(어린이날)"},
        {2025, "03-03(삼일절) 05-06(부처님 오신 날) 10-08(추석)"},
        {2026, "03-02(삼일절) 05-25(부처님 오신 날) 08-17(광복절) 10-05(개천절)"},
        {2027, "02-09(설날) 08-16(광복절) 10-04(개천절) 10-11(한글날) 12-27(성탄절)"},
        {2028, "10-05(추석)"},
    };
    for (auto c : cases) EXPECT_EQ(substitutes(c.year), c.subs) << c.year;
}

TEST(Holidays, DaysThatCameAndWent) {
    auto has = [](int y, int m, int d, const char* name) {
        for (const korean::Holiday& h : korean::holidays_on(korean::year_holidays(y), m, d))
            if (std::string(h.name) == name) return true;
        return false;
    };
    EXPECT_TRUE(has(2005, 4, 5, "식목일"));
    EXPECT_FALSE(has(2006, 4, 5, "식목일"));
    EXPECT_TRUE(has(2007, 7, 17, "제헌절"));
    EXPECT_FALSE(has(2008, 7, 17, "제헌절"));
    EXPECT_TRUE(has(1990, 10, 9, "한글날"));
    EXPECT_FALSE(has(1991, 10, 9, "한글날"));
    EXPECT_FALSE(has(2012, 10, 9, "한글날"));
    EXPECT_TRUE(has(2013, 10, 9, "한글날"));
    EXPECT_FALSE(has(1984, 2, 2, "민속의 날"));  // 설날 of 1984 was a working day
    EXPECT_TRUE(has(1989, 2, 5, "설날"));
    EXPECT_TRUE(has(1989, 2, 7, "설날"));
    EXPECT_TRUE(has(1985, 9, 29, "추석"));  // one day
    EXPECT_FALSE(has(1985, 9, 30, "추석"));
    EXPECT_TRUE(has(1989, 9, 13, "추석"));  // three days from 1989
    EXPECT_FALSE(has(1974, 4, 29, "부처님 오신 날"));
    EXPECT_TRUE(has(1975, 5, 18, "부처님 오신 날"));
    EXPECT_TRUE(has(1998, 1, 2, "신정"));
    EXPECT_FALSE(has(1999, 1, 2, "신정"));
    EXPECT_TRUE(korean::year_holidays(1948).empty());
    EXPECT_TRUE(has(2100, 12, 25, "성탄절"));  // fixed days go on beyond the lunar table
}

}  // namespace

namespace {
// The moment of new moon k (k = 0 near 6 January 2000), as a Julian ephemeris
// day, by Meeus, Astronomical Algorithms, chapter 49.
double new_moon(double k) {
    const double t = k / 1236.85, t2 = t * t, t3 = t2 * t, t4 = t3 * t;
    const double d = 3.14159265358979323846 / 180;
    double jde = 2451550.09766 + 29.530588861 * k + 0.00015437 * t2 - 0.000000150 * t3 + 0.00000000073 * t4;
    const double e = 1 - 0.002516 * t - 0.0000074 * t2;
    const double m = (2.5534 + 29.10535670 * k - 0.0000014 * t2 - 0.00000011 * t3) * d;
    const double mp = (201.5643 + 385.81693528 * k + 0.0107582 * t2 + 0.00001238 * t3 - 0.000000058 * t4) * d;
    const double f = (160.7108 + 390.67050284 * k - 0.0016118 * t2 - 0.00000227 * t3 + 0.000000011 * t4) * d;
    const double om = (124.7746 - 1.56375588 * k + 0.0020672 * t2 + 0.00000215 * t3) * d;
    jde += -0.40720 * std::sin(mp) + 0.17241 * e * std::sin(m) + 0.01608 * std::sin(2 * mp) +
           0.01039 * std::sin(2 * f) + 0.00739 * e * std::sin(mp - m) - 0.00514 * e * std::sin(mp + m) +
           0.00208 * e * e * std::sin(2 * m) - 0.00111 * std::sin(mp - 2 * f) - 0.00057 * std::sin(mp + 2 * f) +
           0.00056 * e * std::sin(2 * mp + m) - 0.00042 * std::sin(3 * mp) + 0.00042 * e * std::sin(m + 2 * f) +
           0.00038 * e * std::sin(m - 2 * f) - 0.00024 * e * std::sin(2 * mp - m) - 0.00017 * std::sin(om) -
           0.00007 * std::sin(mp + 2 * m) + 0.00004 * std::sin(2 * mp - 2 * f) + 0.00004 * std::sin(3 * m) +
           0.00003 * std::sin(mp + m - 2 * f) + 0.00003 * std::sin(2 * mp + 2 * f) -
           0.00003 * std::sin(mp + m + 2 * f) + 0.00003 * std::sin(mp - m + 2 * f) -
           0.00002 * std::sin(mp - m - 2 * f) - 0.00002 * std::sin(3 * mp + m) + 0.00002 * std::sin(4 * mp);
    const double a[14] = {299.77 + 0.107408 * k - 0.009173 * t2, 251.88 + 0.016321 * k, 251.83 + 26.651886 * k,
                          349.42 + 36.412478 * k, 84.66 + 18.206239 * k, 141.74 + 53.303771 * k,
                          207.14 + 2.453732 * k, 154.84 + 7.306860 * k, 34.52 + 27.261239 * k,
                          207.19 + 0.121824 * k, 291.34 + 1.844379 * k, 161.72 + 24.198154 * k,
                          239.56 + 25.513099 * k, 331.55 + 3.592518 * k};
    const double w[14] = {0.000325, 0.000165, 0.000164, 0.000126, 0.000110, 0.000062, 0.000060,
                          0.000056, 0.000047, 0.000042, 0.000040, 0.000037, 0.000035, 0.000023};
    for (int i = 0; i < 14; ++i) jde += w[i] * std::sin(a[i] * d);
    return jde;
}
}  // namespace

// Since Korea took a standard time (1908) every Korean lunar month begins on the
// day, in the standard time then in force, that holds the astronomical new moon:
// the table checked month by month against the Moon itself (a new moon within
// ten minutes of midnight may fall on either day, by the precision of the series).
TEST(Lunar, EveryMonthSince1908BeginsOnTheDayOfTheNewMoon) {
    int checked = 0;
    const double first = double(korean::day_number(1908, 4, 1)), last = double(korean::day_number(2050, 12, 31));
    // UTC+8:30 from April 1908 to 1911 and from 21 March 1954 to 9 August 1961, else UTC+9
    auto offset_hours = [](double jd) {
        const bool half = jd < double(korean::day_number(1912, 1, 1)) ||
                          (jd >= double(korean::day_number(1954, 3, 21)) && jd < double(korean::day_number(1961, 8, 10)));
        return half ? 8.5 : 9.0;
    };
    for (double k = std::floor((first - 2451550.1) / 29.530588861);; k += 1) {
        const double jde = new_moon(k);
        // ΔT of about a minute is well within the margin; days counted from midnight
        const double kst = jde - 60.0 / 86400 + offset_hours(jde) / 24 + 0.5;
        if (kst < first + 1) continue;
        if (kst > last) break;
        const long day = long(std::floor(kst));
        const double into = kst - double(day);
        auto lunar_day = [](long jd) {
            int y, m, d;
            korean::civil_date(jd, y, m, d);
            LunarDate l;
            EXPECT_TRUE(korean::to_lunar(y, m, d, l)) << ymd(y, m, d);
            return l.day;
        };
        int y, m, d;
        korean::civil_date(day, y, m, d);
        if (into < 10.0 / 1440)  // just after midnight: this day or the one before
            EXPECT_TRUE(lunar_day(day) == 1 || lunar_day(day - 1) == 1) << ymd(y, m, d);
        else if (into > 1 - 10.0 / 1440)
            EXPECT_TRUE(lunar_day(day) == 1 || lunar_day(day + 1) == 1) << ymd(y, m, d);
        else
            EXPECT_EQ(lunar_day(day), 1) << "new moon on " << ymd(y, m, d) << " at " << into * 24 << " h";
        ++checked;
    }
    EXPECT_GT(checked, 1700);
}
