// Drawing a month on the board: day colours by entry count, the sixth week,
// today's mark, the header digits, and the entry count itself.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "calendar/calendar.h"
#include "calendar_support.h"
#include "diary/editor.h"
#include "platform/hangul.h"
#include "platform/screen.h"

using namespace cal_test;

namespace {
constexpr int kPx = 81, kPy = 131;
constexpr int kGx = kPx + kGridDx, kGy = kPy + kGridDy;

void board() {
    hwindowpxy(0, 0, 800, 600);
    ViewPCX256(kPx, kPy, "calenda.ets");
}

// Pixels of colour c in the number place of cell (col, row), digits at dx.
int number_pixels(int col, int row, int c, int dx = 5) {
    int x = kGx + kCellW * col + dx, y = kGy + kCellH * row + 5;
    return count_colour(x, y, x + 15, y + 12, c);
}
}  // namespace

TEST(CalendarDraw, DayColourFollowsEntryCount) {
    home();
    for (int k = 1; k <= 3; ++k) put_entry(1997, 3, 5, k, entry_file("t", {"a"}));
    for (int k = 1; k <= 9; ++k) put_entry(1997, 3, 12, k, entry_file("t", {"a"}));
    put_entry(1997, 3, 7, 1, entry_file("t", {"a"}));
    put_entry(1997, 3, 7, 3, entry_file("t", {"a"}));  // index 2 missing: counts 1
    board();
    EXPECT_EQ(show_calendar(1997, 3, kPx, kPy), 31);
    EXPECT_EQ(_CW->forecolor, 15);
    EXPECT_EQ(_CW->x1, kGx);
    EXPECT_EQ(_CW->y1, kGy);
    struct Case { int day, colour; };
    for (Case c : {Case{5, 72}, Case{6, 66}, Case{12, 78}, Case{7, 70}}) {
        DayCell cell = day_cell(1997, 3, c.day);
        EXPECT_GT(number_pixels(cell.col, cell.row, c.colour), 5) << "day " << c.day;
        for (int other : {66, 70, 72, 78})
            if (other != c.colour) {
                EXPECT_EQ(number_pixels(cell.col, cell.row, other), 0) << c.day;
            }
    }
    testing_support::shot("calendar_mixed_counts");
}

TEST(CalendarDraw, SixthWeekAndTodayShareTheRow4Cells) {
    home();  // today is 30 March 1997
    put_entry(1997, 3, 31, 1, entry_file("t", {"a"}));
    board();
    show_calendar(1997, 3, kPx, kPy);
    // 30 after a backslash in cell (0, 4), 31 in (1, 4) in colour 70.
    EXPECT_GT(number_pixels(0, 4, 66, 29), 5);
    EXPECT_GT(number_pixels(0, 4, 66, 21), 2);
    EXPECT_GT(number_pixels(1, 4, 70, 29), 5);
    // Today's mark lies in (0, 4), and 23 stays readable over it.
    EXPECT_GT(count_colour(kGx + 9, kGy + 160 + 18, kGx + 50, kGy + 160 + 33, 66), 10);
    EXPECT_GT(number_pixels(0, 4, 66), 5);
    // 24 with its own number in front of the backslash.
    EXPECT_GT(number_pixels(1, 4, 66), 5);
}

TEST(CalendarDraw, FebruaryFillsFourRowsExactly) {
    home();
    board();
    std::vector<uint8_t> before;
    for (int y = kGy + 160; y <= kGy + kGridH; ++y)
        before.insert(before.end(), screen::pixels[y] + kGx, screen::pixels[y] + kGx + kGridW + 1);
    show_calendar(1998, 2, kPx, kPy);
    std::vector<uint8_t> after;
    for (int y = kGy + 160; y <= kGy + kGridH; ++y)
        after.insert(after.end(), screen::pixels[y] + kGx, screen::pixels[y] + kGx + kGridW + 1);
    EXPECT_TRUE(before == after) << "row 4 of February 1998 must stay empty";
    EXPECT_GT(number_pixels(6, 3, 66), 5);  // the 28th
}

TEST(CalendarDraw, YearBelow1000HasLeadingZero) {
    home();
    auto digit = [](int year, int i) {
        board();
        show_calendar(year, 5, kPx, kPy);
        std::vector<uint8_t> v;
        for (int y = kPy + 14; y < kPy + 30; ++y)
            v.insert(v.end(), screen::pixels[y] + kPx + 169 + 8 * i, screen::pixels[y] + kPx + 177 + 8 * i);
        return v;
    };
    EXPECT_NE(digit(997, 0), digit(1997, 0));  // 0 against 1
    for (int i = 1; i < 4; ++i) EXPECT_EQ(digit(997, i), digit(1997, i)) << i;
}

TEST(CalendarDraw, DistantCenturiesUseTheirEntryNames) {
    home();
    // 1850 shares its names with 1950, 2150 with 2050.
    testing_support::write_file("DATA/19500305", entry_file("t", {"a"}));
    testing_support::write_file("DATA/10500306", entry_file("t", {"a"}));
    testing_support::write_file("DATA/20500306", entry_file("t", {"a"}));
    EXPECT_EQ(Find_Number(entry_number(1850, 3, 5, 1)), 1);
    EXPECT_EQ(Find_Number(entry_number(2150, 3, 6, 1)), 2);
    board();
    show_calendar(1850, 3, kPx, kPy);
    DayCell c = day_cell(1850, 3, 5);
    EXPECT_GT(number_pixels(c.col, c.row, 70), 5);
}

TEST(CalendarDraw, FindNumberStopsAtTheFirstGap) {
    home();
    for (int k : {1, 2, 4}) put_entry(1997, 3, 5, k, entry_file("t", {}));
    EXPECT_EQ(Find_Number(entry_number(1997, 3, 5, 1)), 2);
    EXPECT_EQ(Find_Number(entry_number(1997, 3, 5, 4)), 1);
    EXPECT_EQ(Find_Number(entry_number(1997, 3, 6, 1)), 0);
    // A diary directory that does not exist counts nothing.
    std::strcpy(config_data.data_directory, "NOWHERE");
    EXPECT_EQ(Find_Number(entry_number(1997, 3, 5, 1)), 0);
}

TEST(CalendarDraw, DateDisplayDrawsTodayAndKeepsTheWindow) {
    home();
    hsolidbarpxy(0, 0, 639, 479, 0);
    hwindowpxy(83, 125, 587, 450);
    _CW->forecolor = 9;
    Date_Display();
    EXPECT_EQ(_CW->x1, 83);
    EXPECT_EQ(_CW->forecolor, 9);
    EXPECT_GT(count_colour(505, 94, 540, 111, 75), 10);   // 1997
    EXPECT_GT(count_colour(506, 95, 541, 112, 200), 10);  // its shadow
    EXPECT_GT(count_colour(569, 94, 590, 111, 75), 5);    // 30
    EXPECT_EQ(hgetoutputmode(), _putfont16);
}

// The Korean calendar's marks where it has them, and none (nothing broken)
// before the lunar table, after it and at the calendar's ends.
TEST(CalendarDraw, KoreanMarksOnlyWhereTheCalendarHasThem) {
    home();
    auto grid_pixels = [](int c) { return count_colour(kGx, kGy, kGx + kGridW - 1, kGy + kGridH - 1, c); };
    board();
    show_calendar(2027, 2, kPx, kPy);
    EXPECT_GT(grid_pixels(12), 400);  // 설날's three days and the substitute
    EXPECT_GT(grid_pixels(7), 20);    // lunar 1.1 and 15
    struct {
        int year, month, days;
        bool lunar;
    } const cases[] = {{1, 1, 31, false}, {1390, 12, 31, false}, {1391, 2, 28, true}, {1948, 10, 31, true},
                       {2051, 2, 28, false}, {9999, 11, 30, false}};
    for (auto c : cases) {
        board();
        EXPECT_EQ(show_calendar(c.year, c.month, kPx, kPy), c.days) << c.year;
        EXPECT_EQ(grid_pixels(12), 0) << c.year;  // none before 1949; 설날 needs the lunar table
        EXPECT_EQ(grid_pixels(7) > 0, c.lunar) << c.year;
        EXPECT_EQ(_CW->forecolor, 15);
    }
}
