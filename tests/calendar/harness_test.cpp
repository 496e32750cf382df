// The calendar through the real program on the headless host: open it from the
// menu with today's text typed, run every command on March 1997, close it and
// store today's text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "calendar_support.h"
#include "platform/johab.h"

using namespace cal_test;
using testing_support::png_index;
using testing_support::read_file;
using testing_support::write_file;


TEST(CalendarHarness, EveryCommandOnMarch1997) {
    std::string h = home();
    std::string shots = h + "/shots";
    ::mkdir(shots.c_str(), 0700);
    testing_support::write_ready_home(h, 0, "tester", "12345");
    for (int k = 1; k <= 3; ++k) put_entry(1997, 3, 5, k, entry_file("five " + std::to_string(k), {"line " + std::to_string(k)}));
    const std::string tenth = entry_file("ten", {"x"}, 'x');
    put_entry(1997, 3, 10, 1, tenth);
    for (int k = 1; k <= 6; ++k) put_entry(1997, 3, 14, k, entry_file("four", {"y"}, 'x'));
    const std::string fourteenth2 = entry_text(1997, 3, 14, 2);

    const std::string script =
        "{Enter}{Right}{Enter}rkskek{Enter}dkssud{Enter}{Esc}"  // today's text: 가나다 / 안녕
        "{Down}{Enter}{shot month}"                             // the menu is back: the calendar
        "{Enter}{Down}{Right}{Right}{Right}{shot lens}"         // cursor on 5 March
        "{Enter}{Enter}{shot viewed}{Enter}"                    // view the first of three
        "{Left}{Left}{Left}{Down}{Down}{Down}{Enter}{shot overlap}{Down}{Enter}"  // 30: none
        "{Up}{Up}{Up}{Right}{Right}{Right}t{Enter}"             // export the first
        "{Left}{Left}{Down}e{Enter}{Esc}{Enter}"                // amend 10 March: no
        "{Right}{Right}{Right}{Right}e{Down}{Enter}{Enter}{Esc}{Down}{Enter}"  // amend 14-2: yes
        "{Left}{Left}{Up}d{Down}{Enter}{Down}{Enter}"           // delete 5 March, entry 2
        "i{Enter}sk{Enter}{Esc}{Down}{Enter}"                   // add to 5 March
        "{Esc}{Esc}{shot closed}"
        "{Down}{Down}{Down}{Enter}";                             // store today's text
    EXPECT_EQ(testing_support::run_harness(h, script, shots, "--date 1997-03-30"), 3);

    // The month: 5 March (cell (3, 1)) in colour 72, "Today" in the cell (0, 4).
    const std::string month = shots + "/month.png";
    EXPECT_GT(shot_pixels(month, 164 + 180 + 5, 209 + 45, 164 + 180 + 12, 209 + 57, 72), 5);
    EXPECT_GT(shot_pixels(month, 164 + 9, 209 + 178, 164 + 48, 209 + 192, 66), 10);

    // Export, amend no and yes, delete with the renumbering, add.
    EXPECT_EQ(read_file(h + "/19970305.TXT"), "line 1\r\n");
    EXPECT_EQ(read_file(h + "/DATA/19970310"), tenth);
    EXPECT_NE(read_file(h + "/DATA/29970314"), fourteenth2);
    EXPECT_EQ(read_file(h + "/DATA/29970314").substr(112, 55), fourteenth2.substr(112, 55));
    EXPECT_EQ(read_file(h + "/DATA/19970305"), entry_file("five 1", {"line 1"}));
    EXPECT_EQ(read_file(h + "/DATA/29970305"), entry_file("five 3", {"line 3"}));
    ASSERT_TRUE(exists(h + "/DATA/39970305"));
    EXPECT_FALSE(exists(h + "/DATA/49970305"));

    // Today's text came back and was stored as today's entry.
    ReSay();
    ASSERT_EQ(LoadNewMaru((h + "/DATA/19970330").c_str()), 0);
    EXPECT_EQ(std::string(NewMaru.title).substr(0, 6), J("가나다"));
    ASSERT_NE(QD_Line[0], nullptr);
    EXPECT_STREQ(QD_Line[0], J("안녕"));
    ReSay();
}
