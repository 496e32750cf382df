// The browser: paging limits, cursor moves, the day resolver with the overlap
// dialog, leaving by Q and ESC, and today's text across the calendar.
#include <gtest/gtest.h>

#include <cstdlib>

#include "calendar/browser.h"
#include "calendar/calendar.h"
#include "calendar_support.h"
#include "platform/dos.h"
#include "platform/hangul.h"

using namespace cal_test;
using testing_support::keys;

namespace {
constexpr int kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kDown = 80, kPgDn = 81;
}

TEST(CalendarBrowser, PagingLimits) {
    struct Case { int y, m, scan, y2, m2; };
    const Case cases[] = {
        {1997, 1, kLeft, 1996, 12}, {1997, 12, kRight, 1998, 1}, {1997, 5, kPgUp, 1998, 5},
        {1997, 5, kPgDn, 1996, 5},  {1, 7, kPgDn, 1, 7},          {2, 7, kPgDn, 1, 7},
        {1, 1, kLeft, 0, 12},       {0, 3, kLeft, 0, 2},          {0, 2, kLeft, 0, 2},
        {9999, 10, kRight, 9999, 11}, {9999, 11, kRight, 9999, 11}, {9998, 12, kRight, 9999, 1},
        {9997, 4, kPgUp, 9998, 4},  {9998, 4, kPgUp, 9998, 4},    {9999, 4, kPgUp, 9999, 4},
    };
    for (const Case& c : cases) {
        int y = c.y, m = c.m;
        EXPECT_TRUE(page_month(c.scan, y, m));
        EXPECT_EQ(y, c.y2) << c.y << "-" << c.m << " key " << c.scan;
        EXPECT_EQ(m, c.m2) << c.y << "-" << c.m << " key " << c.scan;
    }
    int y = 1997, m = 3;
    EXPECT_FALSE(page_month(59, y, m));
    EXPECT_EQ(y * 100 + m, 199703);
}

TEST(CalendarBrowser, CursorWrapsOverAll35Cells) {
    struct Case { int hx, hy, scan, hx2, hy2; };
    const Case cases[] = {
        {0, 0, kLeft, 6, 0}, {6, 2, kRight, 0, 2}, {3, 0, kUp, 3, 4}, {3, 4, kDown, 3, 0},
        {2, 3, kPgUp, 0, 0}, {2, 3, kPgDn, 6, 4}, {1, 1, kDown, 1, 2},
    };
    for (const Case& c : cases) {
        int hx = c.hx, hy = c.hy;
        EXPECT_TRUE(move_cursor(c.scan, hx, hy));
        EXPECT_EQ(hx, c.hx2);
        EXPECT_EQ(hy, c.hy2);
    }
}

TEST(CalendarBrowser, CellDays) {
    struct Case { int y, m, hx, hy, day, second; };
    const Case cases[] = {
        {1997, 3, 0, 0, 0, 0},    // leading empty cell
        {1997, 3, 6, 0, 1, 0},
        {1997, 3, 0, 4, 23, 30},  // s = 2
        {1997, 3, 1, 4, 24, 31},
        {1997, 3, 2, 4, 25, 0},
        {1997, 11, 0, 4, 23, 30},  // s = 1
        {1997, 11, 1, 4, 24, 0},
        {1998, 2, 0, 4, 29, 0},   // trailing cells carry on past the month...
        {1998, 2, 3, 4, 32, 0},   // ...and past 31 they stand for no day
        {1998, 2, 6, 4, 0, 0},
    };
    // {1998, 2, 3, 4}: 32 > 31 resolves to 0.
    for (const Case& c : cases) {
        int second = -1;
        int day = cell_day(c.hx, c.hy, c.y, c.m, &second);
        int want = c.day > 31 ? 0 : c.day;
        EXPECT_EQ(day, want) << c.y << "-" << c.m << " (" << c.hx << "," << c.hy << ")";
        EXPECT_EQ(second, c.second) << c.y << "-" << c.m << " (" << c.hx << "," << c.hy << ")";
    }
    EXPECT_EQ(calendar_browser::state().date_string[4][6], 35);
    EXPECT_EQ(calendar_browser::state().date_string[0][0], 1);
}

TEST(CalendarBrowser, ResolverAsksForSharedCells) {
    home();
    EXPECT_EQ(resolve_day(0, 0, 1997, 3), 19970300L);
    EXPECT_EQ(resolve_day(5, 0, 2000, 3), 10000303L);
    keys("{Down}{Enter}");
    EXPECT_EQ(resolve_day(0, 4, 1997, 3), 19970330L);
    keys("{Enter}");
    EXPECT_EQ(resolve_day(1, 4, 1997, 3), 19970324L);
    keys("{Esc}");
    EXPECT_EQ(resolve_day(1, 4, 1997, 3), 19970324L);
    keys("{Down}{Enter}");
    EXPECT_EQ(resolve_day(0, 4, 1997, 11), 19971130L);
}

TEST(CalendarBrowser, QAndEscClose) {
    home();
    keys("q");  // Q in the month view closes at once
    qd_calender(81, 131);
    EXPECT_EQ(calendar_browser::state().Bonaru, 0);
    keys("{Right}{Right}{Esc}");
    qd_calender(81, 131);
    // Q in the day selection changes nothing until ESC leaves it: then all closes.
    keys("{Enter}{Right}q{Down}{Esc}");
    qd_calender(81, 131);
    EXPECT_EQ(calendar_browser::state().Bonaru, 0);
    EXPECT_EQ(calendar_browser::state().TDK_DISKET(), nullptr);
}

TEST(CalendarBrowser, TodaysTextComesBack) {
    home();
    put_entry(1997, 3, 5, 1, entry_file("old", {"past line"}));
    set_text("today", {"first", "", "third"});
    // View 5 March (cell (3, 1)): the past entry takes the current entry, then
    // goes; the calendar closes and today's text is back.
    keys("{Enter}{Right}{Right}{Right}{Down}{Enter}{Enter}{Esc}{Esc}");
    cal_main(81, 131);
    EXPECT_EQ(text(), (std::vector<std::string>{"first", "", "third"}));
    EXPECT_STREQ(NewMaru.title, "today");
    // The parking file held the text while the calendar was open; it goes when it closes.
    EXPECT_FALSE(dos::exists("SWAPFILE.KVA"));
    testing_support::clear_keys();
}

// A full disk: the parking file cannot be written. The calendar opens anyway,
// says that today's text stays in memory, shows entries but refuses the commands
// that write, and today's text is back when it closes.
TEST(CalendarBrowser, FullDiskOpensTheCalendarForReadingOnly) {
    home();
    put_entry(1997, 3, 5, 1, entry_file("old", {"past line"}));
    set_text("today", {"keep me"});
    {
        testing_support::FileSizeLimit full(0);
        // The notice; the day selection on 5 March; view (two keys: the page, the end);
        // delete, amend, add and export are refused without a question; leave.
        keys("{Enter}{Enter}{Down}{Right}{Right}{Right}{Enter}x"
             "de{Ins}t{Esc}{Esc}");
        cal_main(81, 131);
    }
    EXPECT_EQ(testing_support::host().pending(), 0u);
    EXPECT_EQ(text(), std::vector<std::string>{"keep me"});
    EXPECT_STREQ(NewMaru.title, "today");
    EXPECT_EQ(entry_text(1997, 3, 5, 1), entry_file("old", {"past line"}));
    EXPECT_FALSE(exists(entry_path(1997, 3, 5, 2)));
    EXPECT_FALSE(exists("19970305.TXT"));

    // With room on the disk again the same calendar writes: delete asks its question.
    keys("{Enter}{Down}{Right}{Right}{Right}d{Down}{Enter}{Esc}{Esc}");
    cal_main(81, 131);
    EXPECT_FALSE(exists(entry_path(1997, 3, 5, 1)));
    EXPECT_EQ(text(), std::vector<std::string>{"keep me"});
}

// F1 opens the calendar's help (set 4, five keys to page through) in both views;
// the calendar goes on after it.
TEST(CalendarBrowser, F1OpensTheCalendarHelp) {
    home();
    keys("{F1}xxxxxq");  // month view: help takes five keys, then Q closes
    qd_calender(81, 131);
    EXPECT_EQ(testing_support::host().pending(), 0u);
    keys("{Enter}{F1}xxxxx{Esc}{Esc}");  // day selection
    qd_calender(81, 131);
    EXPECT_EQ(testing_support::host().pending(), 0u);
}

TEST(CalendarBrowserDeathTest, HelpTakesItsKeysBeforeTheCalendarSeesThem) {
    // with one key too few the help keeps the Q, and the calendar waits for more keys
    EXPECT_EXIT(
        {
            home();
            keys("{F1}xxxxq");
            qd_calender(81, 131);
            std::exit(0);
        },
        ::testing::ExitedWithCode(3), "");
}
