#include <gtest/gtest.h>

#include "toolkit_support.h"
#include "ui/boxes.h"
#include "ui/choice.h"

using namespace toolkit_test;

class Choice : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::fresh_home();
        fill(160);
        hsetoutputmode(_putORfont16);
    }
};

TEST_F(Choice, KeysWrapAndEscape) {
    choice_pull_struct five = choice_data2;
    five.number = 5;
    struct Case { const char* keys; int result; } cases[] = {
        {"{Enter}", 0},
        {"{Up}{Enter}", 4},               // first to last
        {"{PgDn}{Down}{Enter}", 0},       // last to first
        {"{Down}{Down}{PgUp}{Enter}", 0},
        {"{PgDn}{Enter}", 4},
        {"{Home}{End}{Left}{F3}x{Down}{Enter}", 1},  // other keys do nothing
        {"{Down}{Down}{Esc}", 108},
        {"{Esc}", 108},
    };
    for (auto& c : cases) {
        testing_support::keys(c.keys);
        EXPECT_EQ(Choice_pull(100, 100, five), c.result) << c.keys;
        testing_support::keys(c.keys);
        EXPECT_EQ(Choice_pull_nosave(100, 100, 0, five), c.result) << c.keys;
    }
}

TEST_F(Choice, OneItemStaysOnItsItem) {
    choice_pull_struct one = choice_data2;
    one.number = 1;
    testing_support::keys("{Up}{Down}{PgDn}{Enter}");
    EXPECT_EQ(Choice_pull(50, 50, &one), 0);
}

TEST_F(Choice, PullPutsTheScreenBackAndPausesOnThePressedButton) {
    for (int i = 0; i < 640; ++i) screen::pixels[200][i] = uint8_t(i);  // something to lose
    auto before = grab();
    uint64_t t0 = testing_support::host().now_us();
    testing_support::keys("{Down}{Enter}");
    EXPECT_EQ(Choice_pull(120, 150, choice_data3), 1);
    uint64_t spent = testing_support::host().now_us() - t0;
    EXPECT_GT(spent, tick_us());          // two clock ticks have begun and ended...
    EXPECT_LE(spent, 2 * tick_us() + 3000);  // ...counted from the press
    EXPECT_EQ(grab(), before);
    EXPECT_EQ(_CW->x1, 0);
    EXPECT_EQ(_CW->forecolor, 15);
}

TEST_F(Choice, NosaveStartsOnCurrentAndLeavesTheList) {
    choice_pull_struct four = choice_data2;
    four.number = 4;
    uint64_t t0 = testing_support::host().now_us();
    testing_support::keys("{Enter}");
    EXPECT_EQ(Choice_pull_nosave(100, 100, 2, four), 2);
    EXPECT_LT(testing_support::host().now_us() - t0, tick_us());  // no pause
    // The list stays on the screen: button 2 pressed (128), the others raised (197).
    auto button = [](int i) { return screen::pixels[105 + 22 * i + 26][205]; };  // below the label
    EXPECT_EQ(button(2), 128);
    EXPECT_EQ(button(1), 197);
    EXPECT_EQ(button(3), 197);
    EXPECT_EQ(screen::pixels[100 + 5][100 + 5], 15);  // the frame's lit edge
}

class Selector : public Choice {
protected:
    const char* values[3] = {"AAAA", "BBBB", "CCCC"};
    static constexpr int kX = 200, kY = 300;
    std::vector<uint8_t> strip;
    void SetUp() override {
        Choice::SetUp();
        strip.resize(himagesize(kX, kY - 7, kX + 60, kY + 24));
        hgetimage(kX, kY - 7, kX + 60, kY + 24, strip.data());
    }
    // The screen as it should be with value i shown in the accepted look.
    std::vector<uint8_t> accepted(int i) {
        auto now = grab();
        hputimage(kX, kY - 7, strip.data());
        _CW->forecolor = 110;
        hputspxy(kX + 1, kY + 1, values[i]);
        _CW->forecolor = 87;
        hputspxy(kX, kY, values[i]);
        auto want = grab();
        std::memcpy(screen::pixels, now.data(), now.size());
        return want;
    }
};

TEST_F(Selector, CyclesAndAccepts) {
    One_select sel(kX, kY, 3, values);
    EXPECT_EQ(sel.Getpx(), kX);
    EXPECT_EQ(sel.Getpy(), kY);
    struct Case { int start; const char* keys; int result; } cases[] = {
        {0, "{Down}{Enter}", 1}, {0, "{Up}{Enter}", 2}, {2, "{Down}{Enter}", 0},
        {1, "{PgDn}{Enter}", 2}, {2, "{PgUp}{Enter}", 0}, {1, "{Home}{End}q{Enter}", 1},
    };
    for (auto& c : cases) {
        testing_support::keys(c.keys);
        EXPECT_EQ(sel.Sandman_One(c.start, strip.data()), c.result) << c.keys;
        EXPECT_EQ(grab(), accepted(c.result)) << c.keys;
    }
}

TEST_F(Selector, EscapeGivesBackTheStartingValue) {
    One_select sel(kX, kY, 3, values);
    testing_support::keys("{Down}{Esc}");
    EXPECT_EQ(sel.Sandman_One(0, strip.data()), 0);
    EXPECT_EQ(grab(), accepted(0));  // the starting value, not the highlighted one
}

TEST_F(Selector, UnknownStartingValueIsClearedBeforeTheFirstLabel) {
    // The row shows a longer text for a value the list has no label for.
    _CW->forecolor = 110;
    hputspxy(kX + 1, kY + 1, "ZZZZZZZ");
    _CW->forecolor = 87;
    hputspxy(kX, kY, "ZZZZZZZ");
    One_select sel(kX, kY, 3, values);
    testing_support::keys("{shot selector_unknown}{Esc}");
    EXPECT_EQ(sel.Sandman_One(7, strip.data()), 7);
    const std::string path = testing_support::shot_path("selector_unknown");
    const int bg = testing_support::png_index(path, kX + 58, kY - 6);
    ASSERT_GE(bg, 0);
    int stray = 0;  // pixels of the old text beside the shorter label being chosen
    for (int y = kY - 6; y <= kY + 17; ++y)
        for (int x = kX + 36; x <= kX + 58; ++x) stray += testing_support::png_index(path, x, y) != bg;
    EXPECT_EQ(stray, 0);
}
