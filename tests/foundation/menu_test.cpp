#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/app.h"
#include "platform/hangul.h"
#include "platform/johab.h"
#include "platform/keycodes.h"
#include "platform/screen.h"
#include "tests/support/harness.h"
#include "ui/menu.h"

namespace {
pulldown_qds_struct make_menu() {
    pulldown_qds_struct m{};
    m.number = 3;
    m.x[0] = 3; m.x[1] = 18; m.x[2] = 33;
    m.string[0] = J(" 라  보  네 ");
    m.string[1] = J(" 오  늘  은 ");
    m.string[2] = J(" 모  했  니 ");
    m.sub_menu[0] = {3, 0, 3, 3, {"a", "b", "c"}};
    m.sub_menu[1] = {5, 0, 18, 3, {"1", "2", "3", "4", "5"}};
    m.sub_menu[2] = {0, 0, 33, 3, {}};
    return m;
}
}  // namespace

class Menu : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::fresh_home();
        hwindowpxy(0, 0, 800, 600);
        std::memset(screen::pixels, 160, sizeof screen::pixels);
    }
};

TEST_F(Menu, PopupMovesWrapsAndRemembers) {
    int16_t cur = 0;
    const char* items[3] = {"a", "b", "c"};
    struct Case { const char* keys; int result; int current; } cases[] = {
        {"{Up}{Enter}", keycode::Enter, 2},    // Up on the first wraps to the last
        {"{Down}{Enter}", keycode::Enter, 0},  // Down on the last wraps to the first
        {"{End}{Esc}", keycode::Esc, 2},
        {"{Home}x{F5}{Left}", keycode::Left, 0},  // other keys are ignored
        {"{Down}{Right}", keycode::Right, 1},
    };
    for (auto& c : cases) {
        testing_support::keys(c.keys);
        EXPECT_EQ(popup_qds(3, 3, items, 3, &cur), c.result) << c.keys;
        EXPECT_EQ(cur, c.current) << c.keys;
    }
}

TEST_F(Menu, PopupLeavesScreenAsItWas) {
    std::vector<uint8_t> before(&screen::pixels[0][0], &screen::pixels[0][0] + 640 * 480);
    int16_t cur = 1;
    const char* items[2] = {J("가나"), J("다라")};
    testing_support::keys("{Down}{Esc}");
    popup_qds(18, 3, items, 2, &cur);
    EXPECT_EQ(0, std::memcmp(before.data(), screen::pixels, before.size()));
    EXPECT_EQ(_CW->forecolor, 15);
}

TEST_F(Menu, EmptyPopupTakesOneKey) {
    int16_t cur = 0;
    struct Case { const char* keys; int result; } cases[] = {{"{Left}", keycode::Left}, {"{Enter}", keycode::Enter}, {"{Esc}", keycode::Esc}, {"q", 0}};
    for (auto& c : cases) {
        testing_support::keys(c.keys);
        EXPECT_EQ(popup_qds(33, 3, nullptr, 0, &cur), c.result);
    }
}

TEST_F(Menu, BarWrapsAroundAndReturnsChoice) {
    auto m = make_menu();
    testing_support::keys("{Left}{Enter}");  // from the first to the last (empty) menu
    EXPECT_EQ(pulldown_qds(&m), keycode::Enter);
    EXPECT_EQ(m.current, 2);
    testing_support::keys("{Right}{Right}{Down}{Down}{Enter}");  // last -> first -> second, item 2
    EXPECT_EQ(pulldown_qds(&m), keycode::Enter);
    EXPECT_EQ(m.current, 1);
    EXPECT_EQ(m.sub_menu[1].current, 2);
    testing_support::keys("{Esc}");
    EXPECT_EQ(pulldown_qds(&m), keycode::Esc);
    EXPECT_EQ(m.sub_menu[1].current, 2);  // kept for the next opening
}

TEST_F(Menu, CountsBeyondTheRecordAreHeldToItsSize) {
    // a record claiming more menus or items than it has room for is read only as far as it goes
    auto m = make_menu();
    m.number = 12;
    m.current = 11;
    for (int i = 3; i < 10; ++i) m.x[i] = int16_t(3 + 15 * (i % 3));
    testing_support::keys("{Enter}");
    EXPECT_EQ(pulldown_qds(&m), keycode::Enter);
    EXPECT_EQ(m.current, 0);
    testing_support::keys("{Left}{Esc}");  // wraps to the last menu the record holds
    EXPECT_EQ(pulldown_qds(&m), keycode::Esc);
    EXPECT_EQ(m.current, 9);
    const char* items[15] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o"};
    int16_t cur = 0;
    testing_support::keys("{End}{Enter}");
    EXPECT_EQ(popup_qds(3, 0, items, 20, &cur), keycode::Enter);
    EXPECT_EQ(cur, 14);
}

TEST_F(Menu, BoxGeometry) {
    auto m = make_menu();
    std::string shot = testing_support::shot_path("menu_box");
    testing_support::keys("{shot menu_box}{Esc}");
    pulldown_qds(&m);
    // the first box spans x 9..182, y 84..29*(3+2)+42 = 187; outside it the screen is untouched
    EXPECT_EQ(testing_support::png_index(shot, 9, 84), 15);
    EXPECT_EQ(testing_support::png_index(shot, 182, 187), 8);
    EXPECT_EQ(testing_support::png_index(shot, 183, 187), 160);
    EXPECT_EQ(testing_support::png_index(shot, 9, 188), 160);
    EXPECT_EQ(screen::pixels[187][182], 160);  // restored after Escape
}

TEST(RandomMenu, TitlesComeFromThePhraseTable) {
    testing_support::fresh_home();  // the draw is seeded from the host's clock
    for (int i = 0; i < 5; ++i) {
        Random_Menu();
        for (int k = 0; k < 3; ++k) {
            ASSERT_NE(app::state().menu_data.string[k], nullptr);
            EXPECT_EQ(std::strlen(app::state().menu_data.string[k]), 12u);
        }
    }
}
