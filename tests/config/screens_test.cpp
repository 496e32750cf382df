#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#include "app/app.h"
#include "common.h"
#include "config/keyboard.h"
#include "config/password.h"
#include "media/help.h"
#include "platform/host.h"
#include "platform/hinput.h"

using namespace cfgtest;
using testing_support::keys;

namespace {
std::string n_keys(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "{Enter}";
    return s;
}
}  // namespace

TEST(HelpDeathTest, EachSetNeedsItsNumberOfKeys) {
    for (auto [set, needed] : {std::pair{3, 6}, {4, 5}, {5, 5}, {6, 3}}) {
        setup("kim", "x");
        paint_pattern(set);
        _CW->forecolor = 33;
        _CW->backcolor = 44;
        auto before = screen_copy();
        keys(n_keys(needed));
        special(60, 150, set);
        EXPECT_FALSE(testing_support::host().pending()) << set;
        EXPECT_EQ(screen_copy(), before) << set;
        EXPECT_EQ(_CW->forecolor, 33);
        EXPECT_EQ(_CW->backcolor, 44);
        EXPECT_EQ(_CW->autoscroll, 1);  // left on, as the help screen leaves it

        EXPECT_EXIT(
            {
                keys(n_keys(needed - 1));
                special(60, 150, set);
                std::exit(0);
            },
            testing::ExitedWithCode(3), "")
            << set;
    }
}

TEST(Help, TheFirstPageScrollsTheHelpersPictureOut) {
    // the text window is (83, 202)-(587, 329); once the first page is shown, the
    // picture has scrolled out whole: its top rows hold the window's colour and text
    for (int set : {3, 4, 5, 6}) {
        setup("kim", "x");
        paint_pattern(set);
        const std::string name = "help-first-page-" + std::to_string(set);
        keys("{Enter}{shot " + name + "}" + n_keys(8));
        special(60, 150, set);
        testing_support::clear_keys();
        const std::string png = testing_support::shot_path(name);
        int other = 0;
        for (int y = 202; y <= 209; ++y)
            for (int x = 83; x <= 587; ++x) {
                int c = testing_support::png_index(png, x, y);
                other += c != 151 && c != 15;
            }
        EXPECT_EQ(other, 0) << "help set " << set;
    }
}

TEST(Help, PagesFitTheTextWindow) {
    for (int set : {3, 4, 5, 6})
        for (auto page = help_pages(set); *page; ++page)
            for (auto line = *page; *line; ++line) EXPECT_LE(std::strlen(*line), 63u) << *line;
    EXPECT_EQ(help_pages(7), nullptr);
}

TEST(About, LeavesTheScreenAsItWas) {
    setup("kim", "x");
    paint_pattern();
    auto before = screen_copy();
    keys("{Esc}");
    Intro_Piro(200, 150);
    EXPECT_EQ(screen_copy(), before);
    EXPECT_EQ(_CW->forecolor, 96);
    EXPECT_EQ(_CW->backcolor, 109);
}

TEST(Privacy, GivesTheDiaryBackOnlyAfterThePassword) {
    setup("kim", "pw");
    config_data.paper_color = 157;
    config_data.font_color = 14;
    paint_pattern();
    hsetoutputmode(_putfont16);  // as the editor leaves it
    _CW->forecolor = 15;
    _CW->backcolor = 158;
    auto before = screen_copy();
    keys("{shot privacy}q{shot privacy-password}x{Enter}pw{Enter}{Enter}");
    Norumi();
    EXPECT_FALSE(testing_support::host().pending());
    EXPECT_EQ(screen_copy(), before);
    EXPECT_EQ(_CW->backcolor, 158);
    EXPECT_EQ(_CW->forecolor, 15);
    EXPECT_EQ(hgetoutputmode(), _putfont16);
}

namespace {
// Ends the test process: 0 when no pixel of the diary under the privacy screen
// shows, 5 otherwise.
void close_check() {
    for (int y = 115; y <= 453; ++y)
        for (int x = 77; x <= 593; ++x)
            if (screen::pixels[y][x] == 250) _exit(5);
    _exit(0);
}
}  // namespace

TEST(PrivacyDeathTest, RandomKeysAndCloseNeverShowTheDiary) {
    std::mt19937 rng(1997);
    for (int round = 0; round < 10; ++round) {
        const std::string letters = "abcdefghijklmnopqrstuvwxyz0123456789 ;'";
        std::string script = random_keys(rng, 300, letters);
        std::string closing = random_keys(rng, 100, letters) + "{Close}";
        setup("kim", "Z9!Z");
        EXPECT_EXIT(
            {
                for (auto& row : screen::pixels)
                    for (auto& p : row) p = 250;  // the diary
                keys(script);
                Norumi();
                std::exit(0);
            },
            testing::ExitedWithCode(3), "")
            << script;
        EXPECT_EXIT(
            {
                host::set_close_handler(close_check);
                for (auto& row : screen::pixels)
                    for (auto& p : row) p = 250;
                keys(closing);
                Norumi();
                std::exit(7);
            },
            testing::ExitedWithCode(0), "")
            << script;
    }
}

TEST(Keyboard, LayoutTableAndOutOfRangeValues) {
    struct Case {
        int board;
        const alpha2han_t* table;
        int initial2final, finaldouble;
    } cases[] = {
        {0, _alpha2hantbl2, 1, 0},
        {1, _alpha2hantbl389, 0, 1},
        {2, _alpha2hantbl390, 0, 1},
    };
    for (const auto& c : cases) {
        _issplitmode = 0;
        config_data.han_board = int16_t(c.board);
        init_han_board();
        ASSERT_TRUE(apply_han_board(c.board));
        EXPECT_EQ(_alpha2hantbl, c.table);
        EXPECT_EQ(_initial2final, c.initial2final);
        EXPECT_EQ(_splitfinaldouble, c.finaldouble);
        EXPECT_EQ(_issplitmode, 1);
        EXPECT_EQ(_splitinitialdouble, 1);
        EXPECT_EQ(_splitmedialcomplex, 1);
        EXPECT_EQ(_splitfinalcomplex, 1);
    }
    for (int bad : {3, -1, 200}) {
        config_data.han_board = int16_t(bad);
        init_han_board();
        EXPECT_EQ(_alpha2hantbl, _alpha2hantbl390);  // left as it was
    }
}
