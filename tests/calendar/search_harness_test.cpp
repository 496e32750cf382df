// The calendar's search through the real program: F3, the words typed in Hangul,
// the result list, a view and the way back to the calendar.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "calendar_support.h"
#include "platform/johab.h"

using namespace cal_test;

namespace {
std::string jb(const char* s) { return johab::from_utf8(s); }
}  // namespace

TEST(SearchHarness, FindViewAndBackToTheMonthLookedAt) {
    std::string h = home();
    const char* keep = std::getenv("MB_SHOTS");  // to look at the screens afterwards
    std::string shots = keep && *keep ? std::string(keep) + "/search" : h + "/shots";
    ::mkdir(shots.c_str(), 0700);
    testing_support::write_ready_home(h, 0, "tester", "12345");
    put_entry(1996, 8, 15, 1, entry_file(jb("여름 바다"), {jb("바닷가에서 수영을 했다"), jb("모래성도 쌓았다")}));
    put_entry(1997, 1, 2, 1, entry_file(jb("새해"), {jb("눈이 왔다")}));
    put_entry(1997, 3, 5, 1, entry_file(jb("봄날"), {jb("첫 줄"), jb("다시 바다를 보러 갔다"), jb("바다 바다")}));
    for (int d = 1; d <= 12; ++d)
        put_entry(1998, 2, d, 1, entry_file(jb("겨울"), {jb("Sea 바다 ") + std::to_string(d)}));

    const std::string script =
        "{Enter}{Right}{Down}{Enter}{shot month}"          // the calendar at March 1997
        "{F3}{shot prompt}qkek{Enter}{shot results}"        // 바다
        "{Enter}{shot viewed}{Esc}{shot back}"              // view the first hit, of August 1996
        "{Down}{shot moved}{End}{shot end}"                 // the list scrolls to the 14th
        "{Esc}{shot after}"                                 // back to the calendar at that month
        "{F3}{Bksp}{Bksp}{Bksp}{Bksp}ckwdmf{Enter}{shot none}{Enter}"  // 찾을: nothing
        "{F1}{Enter}{shot help1}{Enter}{shot help}{Enter}{Enter}{Enter}{Esc}";
    testing_support::run_harness(h, script, shots, "--date 1997-03-30");
    for (const char* s : {"month", "prompt", "results", "viewed", "back", "moved", "end", "after", "none", "help"})
        ASSERT_TRUE(exists(shots + "/" + s + ".png")) << s;
    // the results: the chosen first row in the list colour, found words on marks
    const std::string results = shots + "/results.png";
    const int row1 = 66, row2 = 66 + 38;
    EXPECT_GT(shot_pixels(results, 40, row1 + 4, 600, row1 + 30, 224), 1000);
    EXPECT_LT(shot_pixels(results, 40, row2 + 4, 600, row2 + 30, 224), 10);
    EXPECT_GT(shot_pixels(results, 40, row1 + 18, 600, row1 + 34, 128), 50);
    // the entry opens over the calendar, not over half of the list: no list title bar beside it
    EXPECT_GT(shot_pixels(results, 30, 34, 280, 54, 134), 1000);
    EXPECT_EQ(shot_pixels(shots + "/viewed.png", 30, 34, 280, 54, 134), 0);
    // back from the view the list is as it was; Down moves the choice
    EXPECT_GT(shot_pixels(shots + "/back.png", 40, row1 + 4, 600, row1 + 30, 224), 1000);
    EXPECT_GT(shot_pixels(shots + "/moved.png", 40, row2 + 4, 600, row2 + 30, 224), 1000);
    const int row9 = 66 + 8 * 38;
    EXPECT_GT(shot_pixels(shots + "/end.png", 40, row9 + 4, 600, row9 + 30, 224), 1000);
    // the calendar shows August 1996: the 15th (a Thursday, third row) in the colour of one entry
    const std::string after = shots + "/after.png";
    EXPECT_GT(shot_pixels(after, 164 + 240 + 5, 209 + 80 + 5, 164 + 240 + 20, 209 + 80 + 17, 70), 5);
    EXPECT_EQ(shot_pixels(shots + "/month.png", 164 + 240 + 5, 209 + 80 + 5, 164 + 240 + 20, 209 + 80 + 17, 70), 0);
    // the help's first page: the helper's picture has scrolled out of the text window
    // (83, 202)-(587, 329) whole, its top rows are the window's own colour
    const int window_area = (587 - 83 + 1) * 8;
    EXPECT_EQ(shot_pixels(shots + "/help1.png", 83, 202, 587, 209, 151), window_area);
}

TEST(SearchHarness, EscLeavesThePromptAfterTheEditorAndF3WorksInTheDays) {
    std::string h = home();
    std::string shots = h + "/shots";
    ::mkdir(shots.c_str(), 0700);
    testing_support::write_ready_home(h, 0, "tester", "12345");
    put_entry(1996, 8, 15, 1, entry_file(jb("여름 바다"), {jb("바닷가에서 수영을 했다")}));
    put_entry(1997, 3, 5, 1, entry_file(jb("봄날"), {jb("첫 줄")}));
    const std::string script =
        "{Enter}{Right}{Enter}x{Enter}y{Esc}"               // the editor, used and left
        "{Down}{Enter}{shot month}"                          // the calendar at March 1997
        "{F3}qkek{Esc}{shot left}"                           // Esc leaves the prompt
        "{Enter}{F3}{shot empty}qkek{Enter}{Enter}{Esc}{Esc}{shot after}"  // F3 in the days
        "{Esc}{Esc}{Down}{Down}{Enter}{Enter}";              // leave, quit without storing
    testing_support::run_harness(h, script, shots, "--date 1997-03-30");
    for (const char* s : {"month", "left", "empty", "after"}) ASSERT_TRUE(exists(shots + "/" + s + ".png")) << s;
    // the prompt's box is gone and the month is as it was
    EXPECT_EQ(shot_pixels(shots + "/left.png", 150, 250, 490, 298, 244), shot_pixels(shots + "/month.png", 150, 250, 490, 298, 244));
    // a new prompt starts empty: no letters in its field
    EXPECT_EQ(shot_pixels(shots + "/empty.png", 158, 276, 450, 292, 15), 0);
    // leaving the results from the days shows August 1996, its 15th in the colour of one entry
    EXPECT_GT(shot_pixels(shots + "/after.png", 164 + 240 + 5, 209 + 80 + 5, 164 + 240 + 20, 209 + 80 + 17, 70), 5);
}
