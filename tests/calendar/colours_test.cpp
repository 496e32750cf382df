// The count colours on the board: every day with entries stands out clearly
// more than an empty day, empty days stay readable, and the month and its
// legend show the same colours in the same order.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calendar/calendar.h"
#include "calendar_support.h"
#include "platform/screen.h"

using namespace cal_test;
using testing_support::png_index;

namespace {
double channel(int v) {
    double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(int index) {
    const uint8_t* p = &screen::palette[index * 3];
    return 0.2126 * channel(p[0]) + 0.7152 * channel(p[1]) + 0.0722 * channel(p[2]);
}
// WCAG contrast ratio of two palette colours.
double contrast(int a, int b) {
    double la = luminance(a), lb = luminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}
constexpr int kEmpty = 66;
constexpr int kCells[] = {141, 142, 143};  // weekday, Sunday and Saturday cells
constexpr int kMarks[] = {154, 156};       // holiday and today marks under a number
}  // namespace

TEST(CalendarColours, DaysWithEntriesStandOutAndEmptyDaysStayReadable) {
    home();
    ViewPCX256(0, 0, "calenda.ets");  // sets the palette
    for (int cell : kCells) {
        const double empty = contrast(kEmpty, cell);
        EXPECT_GE(empty, 3.0) << "cell " << cell;
        for (int n = 1; n <= 9; ++n)
            EXPECT_GE(contrast(69 + n, cell), 1.5 * empty) << n << " entries on cell " << cell;
    }
    for (int mark : kMarks) EXPECT_GE(contrast(kEmpty, mark), 3.0) << "mark " << mark;
    // Neighbouring counts differ visibly from each other.
    for (int n = 1; n < 9; ++n) {
        const uint8_t* a = &screen::palette[(69 + n) * 3];
        const uint8_t* b = &screen::palette[(70 + n) * 3];
        int d = std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
        EXPECT_GE(d, 60) << n << " and " << n + 1;
    }
}

TEST(CalendarColours, MonthAndLegendShowEveryCount) {
    std::string h = home();
    std::string shots = h + "/shots";
    ::mkdir(shots.c_str(), 0700);
    testing_support::write_ready_home(h, 0, "tester", "12345");
    // Day n of March 1997 holds n entries, the 10th none.
    for (int d = 1; d <= 9; ++d)
        for (int k = 1; k <= d; ++k) put_entry(1997, 3, d, k, entry_file("t", {"a"}));
    EXPECT_EQ(testing_support::run_harness(h, "{Enter}{Right}{Down}{Enter}{shot month}", shots, "--date 1997-03-30"), 3);
    const std::string month = shots + "/month.png";
    const int gx = 81 + kGridDx, gy = 131 + kGridDy;
    for (int d = 1; d <= 10; ++d) {
        DayCell cell = day_cell(1997, 3, d);
        const int want = d <= 9 ? 69 + d : kEmpty;
        int hits = 0;
        for (int y = gy + kCellH * cell.row + 5; y < gy + kCellH * cell.row + 17; ++y)
            for (int x = gx + kCellW * cell.col + 5; x < gx + kCellW * cell.col + 21; ++x)
                hits += png_index(month, x, y) == want;
        EXPECT_GT(hits, 5) << "day " << d;
    }
    // The legend strip under the grid: 0 to 9, left to right, in the same colours.
    for (int n = 0; n <= 9; ++n) {
        const int want = n == 0 ? kEmpty : 69 + n;
        const int cx = 81 + 94 + n * 24, ly = 131 + 282;
        int hits = 0;
        for (int y = ly; y < ly + 16; ++y)
            for (int x = cx - 10; x < cx + 10; ++x) hits += png_index(month, x, y) == want;
        EXPECT_GT(hits, 5) << "legend " << n;
    }
}
