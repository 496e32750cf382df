// The year view and the statistics screen: the cursor's moves, the cells coloured
// by count and by mood, a day chosen by key and by click, the screen put back;
// and the way from the month view to a day in the day selection.
#include <gtest/gtest.h>

#include <cstring>

#include "calendar/browser.h"
#include "calendar/calendar.h"
#include "calendar/stats_screen.h"
#include "calendar/year_view.h"
#include "calendar_support.h"
#include "diary/weather.h"
#include "platform/johab.h"
#include "platform/keycodes.h"

using namespace cal_test;

namespace {
namespace scan = keycode::scan;

std::string with_day(int weather, int mood, const std::string& title = "t") {
    std::string f = entry_file(title, {J("하늘")});
    NEWMARU h;
    std::memcpy(&h, f.data() + 112, sizeof h);
    h.weather = int16_t(weather);
    h.condition = int16_t(mood);
    std::memcpy(f.data() + 112, &h, sizeof h);
    return f;
}

std::vector<uint8_t> screen_now() {
    return std::vector<uint8_t>(&screen::pixels[0][0], &screen::pixels[0][0] + 640 * 480);
}

}  // namespace

TEST(YearView, CursorMoves) {
    struct Case {
        int y, m, d, scan;
        int ey, em, ed;
    } cases[] = {
        {2026, 1, 31, scan::Right, 2026, 2, 1},   {2026, 2, 1, scan::Left, 2026, 1, 31},
        {2025, 12, 31, scan::Right, 2026, 1, 1},  {2026, 1, 1, scan::Left, 2025, 12, 31},
        {2024, 2, 28, scan::Right, 2024, 2, 29},  {2023, 2, 28, scan::Right, 2023, 3, 1},
        {2024, 2, 26, scan::Down, 2024, 3, 4},    {2025, 12, 29, scan::Down, 2026, 1, 5},
        {2026, 1, 3, scan::Up, 2025, 12, 27},     {2024, 2, 29, scan::PgUp, 2025, 2, 28},
        {2024, 2, 29, scan::PgDn, 2023, 2, 28},   {2026, 7, 9, scan::PgUp, 2027, 7, 9},
        {9998, 5, 1, scan::PgUp, 9998, 5, 1},     {1, 1, 1, scan::Left, 0, 12, 31},
        {0, 6, 1, scan::Right, 0, 6, 2},          {0, 1, 1, scan::Left, 0, 1, 1},  // year 0, as the month view reaches it
        {0, 3, 1, scan::PgDn, 0, 3, 1},
    };
    for (const Case& c : cases) {
        int y = c.y, m = c.m, d = c.d;
        EXPECT_TRUE(year_move(c.scan, y, m, d));
        EXPECT_EQ(y * 10000 + m * 100 + d, c.ey * 10000 + c.em * 100 + c.ed)
            << c.y << "-" << c.m << "-" << c.d << " key " << c.scan;
    }
    int y = 2026, m = 1, d = 1;
    EXPECT_FALSE(year_move(scan::F5, y, m, d));
}

TEST(YearView, CellsByCountAndByMoodAndTheScreenPutBack) {
    home();
    for (int k = 1; k <= 3; ++k) put_entry(2026, 3, 5, k, with_day(0, k == 2 ? 5 : 0));
    for (int k = 1; k <= 9; ++k) put_entry(2026, 12, 31, k, with_day(1, 0));
    put_entry(2024, 2, 29, 1, with_day(4, 1));
    hsolidbarpxy(0, 0, 639, 479, 7);
    auto before = screen_now();

    // by count; M switches to the moods and back
    testing_support::keys("{shot y}m{shot m}m{Esc}");
    YearPick p = year_view(2026, 3, 1);
    EXPECT_FALSE(p.chosen);
    EXPECT_EQ(screen_now(), before);
    std::string by_count = testing_support::shot_path("y"), by_mood = testing_support::shot_path("m");
    auto fill_in = [](const std::string& png, int y, int m, int d) {
        YearCell c = year_cell(y, m, d);
        return testing_support::png_index(png, c.x + kYearCellW - 3, c.y + kYearCellH - 2);
    };
    EXPECT_EQ(fill_in(by_count, 2026, 3, 5), 72);   // three entries, the month view's colour
    EXPECT_EQ(fill_in(by_count, 2026, 12, 31), 78); // nine
    EXPECT_EQ(fill_in(by_count, 2026, 3, 6), 141);  // none (a Friday)
    EXPECT_EQ(fill_in(by_mood, 2026, 3, 5), mood_colour(5));  // the mood an entry of the day set
    EXPECT_EQ(fill_in(by_mood, 2026, 12, 31), 148);           // entries, no mood

    // a day chosen by keys (a leap day) and by a click
    testing_support::keys("{PgDn}{PgDn}{Right}{Right}{Right}{Right}{shot leap}{Enter}");
    p = year_view(2026, 2, 25);
    EXPECT_TRUE(p.chosen);
    EXPECT_EQ(p.year * 10000 + p.month * 100 + p.day, 20240229);
    EXPECT_EQ(fill_in(testing_support::shot_path("leap"), 2024, 2, 29), 70);
    YearCell c = year_cell(2026, 12, 31);
    testing_support::keys(testing_support::click(c.x + 5, c.y + 5));
    p = year_view(2026, 1, 1);
    EXPECT_TRUE(p.chosen);
    EXPECT_EQ(p.year * 10000 + p.month * 100 + p.day, 20261231);
    EXPECT_EQ(screen_now(), before);
}

TEST(YearView, StatisticsScreenShowsTheYearAndPutsTheScreenBack) {
    home();
    for (int d = 1; d <= 3; ++d) put_entry(2026, 3, d, 1, with_day(1, 4));
    hsolidbarpxy(0, 0, 639, 479, 7);
    auto before = screen_now();
    testing_support::keys("{shot stats}{PgDn}{shot empty}{Esc}");
    stats_screen(2026);
    EXPECT_EQ(screen_now(), before);
    // March's bar stands in the month chart; the empty year has none
    std::string full = testing_support::shot_path("stats"), empty = testing_support::shot_path("empty");
    EXPECT_GT(shot_pixels(full, 336 + 2 * 24, 70, 336 + 2 * 24 + 23, 196, 71), 100);
    EXPECT_EQ(shot_pixels(empty, 336, 70, 627, 196, 71), 0);
    // the mood of March in its colour, and its weather's icon under it
    EXPECT_GT(shot_pixels(full, 336 + 2 * 24, 270, 336 + 2 * 24 + 23, 366, mood_colour(4)), 100);
    // December the fullest month: its bar stays under the figure of the chart's top
    put_entry(2025, 12, 1, 1, with_day(0, 0));
    testing_support::keys("{shot december}{Esc}");
    stats_screen(2025);
    const std::string december = testing_support::shot_path("december");
    const int x = 336 + 11 * 24;
    EXPECT_GT(shot_pixels(december, x, 62, 627, 77, 71), 10);    // the figure
    EXPECT_EQ(shot_pixels(december, x, 62, x + 23, 79, 122), 0);  // no bar's top edge beside it
    EXPECT_GT(shot_pixels(december, x, 80, x + 23, 196, 71), 100);
    // year 0 (the month view reaches it) has no entries: its weekdays have no bars
    testing_support::keys("{shot zero}{Esc}");
    stats_screen(0);
    EXPECT_EQ(shot_pixels(testing_support::shot_path("zero"), 24, 250, 316, 314, 72), 0);
    EXPECT_GT(shot_pixels(full, 24, 250, 316, 314, 72), 100);
}

TEST(YearView, LongNamesOfTheDayAreCutToTheBand) {
    std::string h = home();
    for (int k = 1; k <= 9; ++k) put_entry(2026, 5, 5, k, with_day(7, 3));
    hsolidbarpxy(0, 0, 639, 479, 7);
    testing_support::keys("{shot short}{Esc}");
    year_view(2026, 5, 5);
    // 어린이날 and 입하 of the day, and two long anniversaries after them
    testing_support::write_file(h + "/anniversaries.txt", "05-05 할머니 생신 잔치하는 날\n05-05 우리 결혼기념일\n");
    testing_support::keys("{shot long}{Esc}");
    year_view(2026, 5, 5);
    const std::string a = testing_support::shot_path("short"), b = testing_support::shot_path("long");
    // nothing moved or was drawn over above the band but the day's anniversary corner,
    // and the keys' hint at the band's right end is as it was
    YearCell c = year_cell(2026, 5, 5);
    auto pixels = [&](const std::string& png) {
        std::vector<int> v;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (y < 440 ? x < c.x - 1 || x > c.x + kYearCellW || y < c.y - 1 || y > c.y + kYearCellH : x >= 480)
                    v.push_back(testing_support::png_index(png, x, y));
        return v;
    };
    EXPECT_EQ(pixels(a), pixels(b));
    // the names were drawn in the band (a holiday's red), cut: more of them than before
    EXPECT_GT(shot_pixels(b, 12, 442, 479, 470, 150), shot_pixels(a, 12, 442, 479, 470, 150));
}

TEST(YearView, FromTheMonthViewToADayInTheDaySelection) {
    std::string h = home();
    std::string shots = h + "/shots";
    ::mkdir(shots.c_str(), 0700);
    testing_support::write_ready_home(h, 0, "tester", "12345");
    put_entry(2026, 10, 13, 1, with_day(2, 3, "thirteen"));
    // the calendar, Y, a day back from today, Enter: the lens on 13 October
    const std::string script =
        "{Enter}{Right}{Down}{Enter}{shot before}Y{shot year}{Left}{Enter}{shot lens}{Esc}{Esc}{shot month}";
    ASSERT_EQ(testing_support::run_harness(h, script, shots, "--date 2026-10-14"), 3);
    // 13 October 2026 is cell (2, 2) of the grid at (164, 209): the lens is there only
    auto changed = [&](int cx, int cy) {
        int n = 0;
        for (int y = 209 + 40 * cy; y < 209 + 40 * cy + 40; y += 3)
            for (int x = 164 + 60 * cx; x < 164 + 60 * cx + 60; x += 3)
                n += testing_support::png_index(shots + "/lens.png", x, y) !=
                     testing_support::png_index(shots + "/before.png", x, y);
        return n;
    };
    EXPECT_GT(changed(2, 2), 20);
    EXPECT_EQ(changed(0, 0), 0);
    // the year view covered the calendar; Esc twice leaves it in the month view, as before
    EXPECT_GT(shot_pixels(shots + "/year.png", 0, 0, 639, 479, 146), 100000);
    EXPECT_LT(shot_pixels(shots + "/month.png", 0, 0, 639, 479, 146), 100000);
}
