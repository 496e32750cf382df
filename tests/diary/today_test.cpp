// Today's commands: store with the day-full dialog, erase, check.
#include <gtest/gtest.h>

#include "common.h"
#include "diary/today.h"
#include "media/scenes.h"
#include "platform/dos.h"
#include "platform/screen.h"
#include "ui/scenery.h"

using namespace diarytest;
using testing_support::keys;
using testing_support::read_file;
using testing_support::write_file;

namespace {
bool keys_used() { return !testing_support::host().pending(); }
const std::string kClear10 = "{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}";
}  // namespace

TEST(Store, TakesTheNextFreeIndexOfTodayAndShowsNothing) {
    setup();
    init_title();
    set_text({"a"});
    write_file("DATA/19970330", "old");
    write_file("DATA/29970330", "old");
    save_man();
    save_man();
    EXPECT_EQ(read_file("DATA/39970330"), head(NewMaru) + "a\r\n");
    EXPECT_EQ(read_file("DATA/49970330"), head(NewMaru) + "a\r\n");
    EXPECT_EQ(read_file("DATA/19970330"), "old");
    EXPECT_EQ(text(), std::vector<std::string>{"a"});  // the text stays
}

TEST(Store, AFullDayAsksForATextFileAndForOverwriting) {
    setup();
    for (int k = 1; k <= 9; ++k) write_file(entry_path(1997, 3, 30, k), "e");
    set_text({"a", "", "b"});
    // The name is typed in English, though the diary was written in Hangul.
    _hangulmode = 1;
    keys("{shot dayfull}{Enter}" + kClear10 + "note.txt{Enter}");
    save_man();
    EXPECT_TRUE(keys_used());
    EXPECT_EQ(read_file("DATA/note.txt"), "a\r\n\r\nb\r\n");
    EXPECT_EQ(_hangulmode, 1);
    _hangulmode = 0;

    // An existing name: N (or any other key) asks again, Y writes over it.
    set_text({"c"});
    keys("{Enter}" + kClear10 + "note.txt{Enter}{shot overwrite}x" + kClear10 + "note.txt{Enter}Y");
    save_man();
    EXPECT_TRUE(keys_used());
    EXPECT_EQ(read_file("DATA/note.txt"), "c\r\n");
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(read_file(entry_path(1997, 3, 30, k)), "e");
}

TEST(Erase, OnlyTheSecondItemErases) {
    setup();
    for (const char* script : {"{Esc}", "{Enter}"}) {
        set_text({"keep"});
        keys(script);
        delete_yegi();
        EXPECT_TRUE(keys_used());
        EXPECT_EQ(text(), std::vector<std::string>{"keep"}) << script;
    }
    std::strcpy(NewMaru.title, "t");
    keys("{Down}{Enter}");
    delete_yegi();
    EXPECT_TRUE(keys_used());
    EXPECT_TRUE(text().empty());
    EXPECT_STREQ(NewMaru.title, "t");
}

TEST(Check, FortyLinesPauseAfterLines18And36AndAtTheEnd) {
    setup();
    std::vector<std::string> lines;
    for (int i = 1; i <= 40; ++i) lines.push_back(std::string(J("줄 ")) + std::to_string(i) + " %s %d");
    set_text(lines);
    keys("{shot check-pause}{Enter}{Enter}{shot check-end}{Enter}");
    See2();
    EXPECT_TRUE(keys_used());
    EXPECT_EQ(_CW->x1, 0);
    // One key fewer: the program is still waiting at the end.
    EXPECT_EXIT(
        {
            keys("{Enter}{Enter}");
            See2();
            dos::exit_program(0);
        },
        ::testing::ExitedWithCode(3), "");
}

TEST(Check, ALongTextScrollsByWholeRows) {
    setup();
    std::vector<std::string> lines;
    for (int i = 1; i <= 25; ++i) lines.push_back(std::string(J("줄 ")) + std::to_string(i) + " Wy|");
    set_text(lines);
    _CW->forecolor = 15;
    keys("{Enter}{Enter}");
    See2();
    std::vector<uint8_t> shown(&screen::pixels[kTextY1][0], &screen::pixels[kTextY1 + 20 * 16][0]);
    // The same page drawn row by row: the last 19 lines, then the empty row after them.
    hsetoutputmode(_putORfont16);
    Book_View();
    _CW->forecolor = 15;
    for (int r = 0; r < 19; ++r) hputsxy(1, r + 1, lines[6 + r].c_str());
    std::vector<uint8_t> want(&screen::pixels[kTextY1][0], &screen::pixels[kTextY1 + 20 * 16][0]);
    EXPECT_TRUE(shown == want) << "the page is not on whole rows";
}

TEST(TitleBar, KeepsTheTextColour) {
    setup();
    std::strcpy(NewMaru.title, "t");
    _CW->forecolor = 44;
    SavedRegion r = title_window();
    EXPECT_EQ(_CW->forecolor, 44);
    delete_title_window(r);
}

TEST(TitleBar, ShowsTheTitleAndPutsTheScreenBack) {
    setup();
    hsolidbarpxy(0, 0, 639, 479, 77);
    std::strcpy(NewMaru.title, J("100% 맑음"));
    SavedRegion r = title_window();
    testing_support::shot("title-bar");
    EXPECT_EQ(_CW->x1, kTextX1);
    EXPECT_NE(screen::pixels[20][300], 77);
    delete_title_window(r);
    EXPECT_EQ(screen::pixels[20][300], 77);
    EXPECT_EQ(screen::pixels[20][600], 77);
}
