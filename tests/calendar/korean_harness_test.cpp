// The Korean calendar on the month view through the real program: February 2027
// (설날 with a substitute holiday, 입춘, a lunar anniversary, today), looked at
// in shots and checked at the pixels that carry the marks.
#include <gtest/gtest.h>

#include <string>

#include "calendar/calendar.h"
#include "calendar_support.h"
#include "diary/day_picker.h"

using namespace cal_test;
using testing_support::write_file;

namespace {

// Pixels of a palette index in a rectangle of a shot.
int count(const std::string& png, int x0, int y0, int x1, int y1, int index) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) n += testing_support::png_index(png, x, y) == index;
    return n;
}

// The top-left corner of a day's cell on the screen (the board at 81, 131).
void corner(int year, int month, int day, int& x, int& y) {
    DayCell c = day_cell(year, month, day);
    x = 81 + kGridDx + kCellW * c.col;
    y = 131 + kGridDy + kCellH * (c.row == 5 ? 4 : c.row);
}

TEST(KoreanCalendarHarness, FebruaryOf2027) {
    std::string h = home();
    const std::string shots = std::string(MB_TEST_SHOTS) + "/korean";
    ::mkdir(MB_TEST_SHOTS, 0755);
    ::mkdir(shots.c_str(), 0755);
    testing_support::write_ready_home(h, 0, "tester", "12345");
    write_file(h + "/anniversaries.txt", "음력 01-03 할머니 생신\n02-14 결혼기념일\n");
    put_entry(2027, 2, 9, 1, entry_file("nine", {"x"}));
    const std::string script =
        "{Enter}{Right}{Down}{Enter}{shot month}"// the calendar opens at today's month
        "{Enter}{Right}{Right}{Down}{shot lens}"   // the lens on 9 February
        "a{shot dialog}{Down}{Enter}{shot name}toddlf{Enter}{shot added}"  // 생일 on lunar 1.3
        "{Click 530 425}{shot dialog2}{Down}{Down}{Enter}{shot removed}"  // the mouse: out with 할머니 생신 on 9 February
        "{Esc}{Left}{shot january}{Esc}";
    EXPECT_EQ(testing_support::run_harness(h, script, shots, "--date 2027-02-10"), 3);
    EXPECT_EQ(testing_support::read_file(h + "/anniversaries.txt"), "02-14 결혼기념일\n음력 01-03 생일\n");
    const std::string month = shots + "/month.png";
    int x, y;
    for (int day : {6, 7, 8, 9}) {  // 설날 and its substitute: the red bar
        corner(2027, 2, day, x, y);
        EXPECT_GT(count(month, x + 3, y + 34, x + 55, y + 36, 12), 100) << day;
    }
    corner(2027, 2, 5, x, y);
    EXPECT_EQ(count(month, x + 3, y + 34, x + 55, y + 36, 12), 0);
    corner(2027, 2, 14, x, y);  // 결혼기념일: the heart
    EXPECT_GT(count(month, x + 50, y + 21, x + 58, y + 28, 13), 20);
    corner(2027, 2, 4, x, y);  // 입춘 on the label line
    EXPECT_GT(count(month, x + 17, y + 18, x + 49, y + 34, 3), 20);
    corner(2027, 2, 7, x, y);  // lunar 1.1
    EXPECT_GT(count(month, x + 33, y + 5, x + 57, y + 21, 7), 10);
    corner(2027, 2, 10, x, y);  // today keeps its mark and label
    EXPECT_GT(count(month, x + 9, y + 18, x + 49, y + 34, 66), 20);
    // the line under the grid names today in the month view
    EXPECT_GT(count(month, 81 + 22, 131 + 300, 81 + 100, 131 + 315, 152), 20);
    // the editor names the day's holiday and anniversary beside the date
    EXPECT_EQ(testing_support::run_harness(h, "{Enter}{Right}{Enter}{shot editor}", shots, "--date 2027-02-09"), 3);
    EXPECT_GT(count(shots + "/editor.png", 300, 94, 489, 110, 75), 50);
}

}  // namespace

namespace {
// A line of the anniversaries file that reads as none is named once when the
// calendar opens, skipped, and left in the file.
TEST(KoreanCalendarHarness, ADamagedAnniversaryLineIsNamedAndSkipped) {
    std::string h = home();
    const std::string shots = std::string(MB_TEST_SHOTS) + "/korean";
    ::mkdir(MB_TEST_SHOTS, 0755);
    ::mkdir(shots.c_str(), 0755);
    testing_support::write_ready_home(h, 0, "tester", "12345");
    const std::string text = "02-31 없는 날\n02-14 결혼기념일\n";
    write_file(h + "/anniversaries.txt", text);
    EXPECT_EQ(testing_support::run_harness(h, "{Enter}{Right}{Down}{Enter}{shot damaged}{Enter}{shot skipped}{Esc}",
                                           shots, "--date 2027-02-10"),
              3);
    // the box over the board, then the month with the good line's heart
    EXPECT_GT(count(shots + "/damaged.png", 130, 205, 500, 260, 15), 100);
    int x, y;
    corner(2027, 2, 14, x, y);
    EXPECT_GT(count(shots + "/skipped.png", x + 50, y + 21, x + 58, y + 28, 13), 20);
    EXPECT_EQ(testing_support::read_file(h + "/anniversaries.txt"), text);
}
}  // namespace

namespace {
// The day's names beside the date and the weather and mood marks share the book's
// title bar: the names end left of the marks and are drawn whole.
TEST(KoreanCalendarHarness, TheEditorsDayNamesStandClearOfTheWeatherAndMood) {
    std::string h = home();
    const std::string shots = std::string(MB_TEST_SHOTS) + "/korean";
    ::mkdir(MB_TEST_SHOTS, 0755);
    ::mkdir(shots.c_str(), 0755);
    testing_support::write_ready_home(h, 0, "tester", "12345");
    write_file(h + "/anniversaries.txt", "02-07 엄마 생신 잔치하는 날\n");
    EXPECT_EQ(testing_support::run_harness(h, "{Enter}{Right}{Enter}t{Enter}{shot plain}{F5}1{Enter}{F6}5{Enter}{shot marked}",
                                           shots, "--date 2027-02-07"),
              3);
    // the names are there, and end short of the marks: no glyph is cut at their edge
    // (the names ran on under the marks, which hid all from the middle of 하 on)
    for (const char* shot : {"plain", "marked"}) {
        const std::string png = shots + "/" + shot + ".png";
        EXPECT_GT(count(png, 184, 94, kDayMarksX - 5, 110, 75), 300) << shot;
        EXPECT_EQ(count(png, kDayMarksX - 4, 94, kDayMarksX - 1, 110, 75), 0) << shot;
    }
}
}  // namespace
