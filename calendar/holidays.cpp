// The public holidays of each year, by the public offices' holiday rules
// (관공서의 공휴일에 관한 규정, from 1949, and the holiday act of 2021) as they
// stood that year, with the substitute holidays of the rules then in force.
#include <algorithm>

#include "calendar/korean.h"

namespace korean {
namespace {

// Who may get a substitute day, and for what.
enum Rule {
    kNone,
    kPeriod,    // 설날, 추석: a day of the three on a Sunday or on another holiday
    kWeekend,   // a Saturday, a Sunday or another holiday
    kSunday89,  // 1989–1990: a one-day holiday on a Sunday
};

struct Day {
    long jd;
    const char* name;
    Rule rule;
    long period_end;  // the last day of a 설날 or 추석 period, else jd
};

struct Fixed {
    int month, day, from, to;  // holiday in the years from … to
    const char* name;
};
constexpr int kAlways = 9999;
// The fixed days and the years they were days off.
constexpr Fixed kFixed[] = {
    {1, 1, 1949, kAlways, "신정"},
    {1, 2, 1949, 1998, "신정"},
    {1, 3, 1949, 1989, "신정"},
    {3, 1, 1949, kAlways, "삼일절"},
    {3, 15, 1960, 1960, "사방의 날"},
    {4, 5, 1949, 1959, "식목일"},  // 1960 had 사방의 날 (15 March) in its place
    {4, 5, 1961, 2005, "식목일"},
    {5, 5, 1975, kAlways, "어린이날"},
    {6, 6, 1956, kAlways, "현충일"},
    {7, 17, 1949, 2007, "제헌절"},
    {8, 15, 1949, kAlways, "광복절"},
    {10, 1, 1976, 1990, "국군의 날"},
    {10, 3, 1949, kAlways, "개천절"},
    {10, 9, 1949, 1990, "한글날"},
    {10, 9, 2013, kAlways, "한글날"},
    {10, 24, 1950, 1975, "국제연합일"},
    {12, 25, 1949, kAlways, "성탄절"},
};

bool is_name(const char* a, const char* b) {
    for (; *a && *a == *b; ++a, ++b) {
    }
    return *a == *b;
}

// The substitute rule of a one-day holiday in a year.
Rule day_rule(int year, const char* name) {
    if (year >= 1989 && year <= 1990) return is_name(name, "신정") ? kNone : kSunday89;
    if (year < 2014) return kNone;
    if (is_name(name, "어린이날")) return kWeekend;
    if (year >= 2021 && (is_name(name, "삼일절") || is_name(name, "광복절") || is_name(name, "개천절") ||
                         is_name(name, "한글날")))
        return kWeekend;
    if (year >= 2023 && (is_name(name, "부처님 오신 날") || is_name(name, "성탄절"))) return kWeekend;
    return kNone;
}

// A lunar day of the ordinary month in the solar year, as a day number, or 0.
long lunar_day(int year, int month, int day) {
    int y, m, d;
    if (!from_lunar({year, month, day, false}, y, m, d)) return 0;
    return day_number(y, m, d);
}

}  // namespace

std::vector<Holiday> year_holidays(int year) {
    std::vector<Day> days;
    for (const Fixed& f : kFixed)
        if (year >= f.from && year <= f.to) {
            long jd = day_number(year, f.month, f.day);
            days.push_back({jd, f.name, day_rule(year, f.name), jd});
        }
    const Rule period = year >= 2014 ? kPeriod : kNone;
    // 설날 of this solar year: lunar 1.1 of the same-numbered lunar year
    if (long nd = lunar_day(year, 1, 1)) {
        if (year >= 1985 && year <= 1988) {
            days.push_back({nd, "민속의 날", day_rule(year, "민속의 날"), nd});
        } else if (year >= 1989) {
            for (long d = nd - 1; d <= nd + 1; ++d) days.push_back({d, "설날", period, nd + 1});
        }
    }
    if (year >= 1975)
        if (long bd = lunar_day(year, 4, 8)) days.push_back({bd, "부처님 오신 날", day_rule(year, "부처님 오신 날"), bd});
    if (year >= 1949)
        if (long cd = lunar_day(year, 8, 15)) {
            if (year < 1986) {
                days.push_back({cd, "추석", day_rule(year, "추석"), cd});
            } else if (year < 1989) {
                for (long d = cd; d <= cd + 1; ++d) days.push_back({d, "추석", kNone, cd + 1});
            } else {
                for (long d = cd - 1; d <= cd + 1; ++d) days.push_back({d, "추석", period, cd + 1});
            }
        }
    std::stable_sort(days.begin(), days.end(), [](const Day& a, const Day& b) { return a.jd < b.jd; });

    auto holiday_at = [&](long jd) {
        for (const Day& d : days)
            if (d.jd == jd) return true;
        return false;
    };
    // Each holiday that loses its day gets the first following weekday that is
    // no holiday and no substitute already.
    std::vector<std::pair<long, const char*>> subs;
    auto taken = [&](long jd) {
        if (holiday_at(jd)) return true;
        for (auto& s : subs)
            if (s.first == jd) return true;
        return false;
    };
    for (size_t i = 0; i < days.size();) {
        size_t j = i;
        while (j < days.size() && days[j].jd == days[i].jd) ++j;  // the holidays of one day
        const long jd = days[i].jd;
        const int wd = weekday(jd);
        int others = 0;
        for (size_t k = i; k < j; ++k) others += days[k].rule == kNone;
        for (size_t k = i; k < j; ++k) {
            const Day& h = days[k];
            bool lost = false;
            switch (h.rule) {
            case kNone: break;
            case kSunday89: lost = wd == 0; break;
            case kPeriod: lost = wd == 0; break;
            case kWeekend: lost = wd == 0 || wd == 6; break;
            }
            if (!lost && h.rule != kNone && h.rule != kSunday89 && j - i > 1) {
                // on a shared day one holiday keeps it: one without a substitute
                // rule if there is one, else the first
                lost = others > 0 || k > i;
            }
            if (!lost) continue;
            long d = h.period_end + 1;
            while (weekday(d) == 0 || weekday(d) == 6 || taken(d)) ++d;
            subs.push_back({d, h.name});
        }
        i = j;
    }

    std::vector<Holiday> out;
    for (const Day& d : days) {
        Holiday h;
        int y;
        civil_date(d.jd, y, h.month, h.day);
        if (y != year) continue;  // 설날's eve of a lunar year begun on 1 January
        h.name = d.name;
        out.push_back(h);
    }
    for (auto& s : subs) {
        Holiday h;
        int y;
        civil_date(s.first, y, h.month, h.day);
        if (y != year) continue;
        h.name = "대체공휴일";
        h.of = s.second;
        h.substitute = true;
        out.push_back(h);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Holiday& a, const Holiday& b) { return a.month * 32 + a.day < b.month * 32 + b.day; });
    return out;
}

std::vector<Holiday> holidays_on(const std::vector<Holiday>& year, int month, int day) {
    std::vector<Holiday> out;
    for (const Holiday& h : year)
        if (h.month == month && h.day == day) out.push_back(h);
    return out;
}

}  // namespace korean
