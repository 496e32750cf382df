// The date arithmetic against Python's calendar module, every month of 1 to 9999.
#include <gtest/gtest.h>

#include <fstream>

#include "calendar/calendar.h"

TEST(CalendarArith, EveryMonthOfYears1To9999MatchesReference) {
    std::ifstream in(MONTHS_REFERENCE);
    ASSERT_TRUE(in) << MONTHS_REFERENCE;
    int y, m, leap, length, first, last, months = 0, bad = 0;
    while (in >> y >> m >> leap >> length >> first >> last) {
        ++months;
        bool ok = is_leap_year(y) == leap && get_last_day(y, m) == length &&
                  zeller(y, m, 1) == first && zeller(y, m, length) == last;
        if (!ok && ++bad <= 5)
            ADD_FAILURE() << y << "-" << m << ": leap " << is_leap_year(y) << "/" << leap << " length "
                          << get_last_day(y, m) << "/" << length << " first " << zeller(y, m, 1) << "/"
                          << first << " last " << zeller(y, m, length) << "/" << last;
    }
    EXPECT_EQ(months, 9999 * 12);
    EXPECT_EQ(bad, 0);
}

TEST(CalendarArith, MonthOutsideRangeHas31Days) {
    EXPECT_EQ(get_last_day(1997, 0), 31);
    EXPECT_EQ(get_last_day(1997, 13), 31);
}

TEST(CalendarArith, YearZeroStaysInRange) {
    // Paging reaches February of year 0; the weekday must still be 0..6.
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= get_last_day(0, m); ++d) {
            int w = zeller(0, m, d);
            ASSERT_GE(w, 0);
            ASSERT_LE(w, 6);
        }
    EXPECT_EQ(zeller(0, 3, 1), 3);  // proleptic Gregorian: 1 March 0 was a Wednesday
}

TEST(CalendarArith, CellRule) {
    struct Case { int y, m, d, col, row; };
    const Case cases[] = {
        {1997, 3, 1, 6, 0}, {1997, 3, 23, 0, 4}, {1997, 3, 24, 1, 4},
        {1997, 3, 30, 0, 5}, {1997, 3, 31, 1, 5}, {1998, 2, 1, 0, 0}, {1998, 2, 28, 6, 3},
    };
    for (const Case& c : cases) {
        DayCell cell = day_cell(c.y, c.m, c.d);
        EXPECT_EQ(cell.col, c.col) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(cell.row, c.row) << c.y << "-" << c.m << "-" << c.d;
    }
}
