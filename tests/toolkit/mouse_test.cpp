// The mouse at the toolkit's waiting points: clicks, double clicks and the wheel
// in the key script become the keys each point already takes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "host/keyscript.h"
#include "platform/hinput.h"
#include "platform/johab.h"
#include "platform/keycodes.h"
#include "toolkit_support.h"
#include "ui/boxes.h"
#include "ui/choice.h"
#include "ui/listbox.h"
#include "ui/menu.h"

using namespace toolkit_test;
using testing_support::click;
using testing_support::write_file;

class Mouse : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::fresh_home();
        testing_support::clear_keys();
        fill(160);
        hsetoutputmode(_putORfont16);
    }
    void TearDown() override { testing_support::clear_keys(); }
};

TEST(MouseScript, ClicksAndWheelParseWithTheirPoints) {
    std::vector<keyscript::Item> items;
    std::string err;
    ASSERT_TRUE(keyscript::parse("{Click 10 20}{DoubleClick 639 479}{WheelUp}{wheeldown}x", items, err)) << err;
    ASSERT_EQ(items.size(), 6u);
    struct { int pointer, x, y; } want[] = {{host::kClick, 10, 20},     {host::kClick, 639, 479},
                                            {host::kDoubleClick, 639, 479}, {host::kWheelUp, 639, 479},
                                            {host::kWheelDown, 639, 479}, {0, 0, 0}};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(items[i].key.pointer, want[i].pointer) << i;
        EXPECT_EQ(items[i].key.x, want[i].x) << i;
        EXPECT_EQ(items[i].key.y, want[i].y) << i;
    }
    EXPECT_EQ(items[5].key.code, 'x');
    for (const char* bad : {"{Click 640 0}", "{Click 0 480}", "{Click 1}", "{Click}", "{Click a b}",
                            "{DoubleClick -1 5}", "{Click 1 2 3}", "{Clicks 1 2}"}) {
        items.clear();
        EXPECT_FALSE(keyscript::parse(bad, items, err)) << bad;
    }
}

TEST_F(Mouse, ChoiceListButtonsAndWheel) {
    choice_pull_struct five = choice_data2;
    five.number = 5;
    // the list at (100, 100): its window starts at (105, 105), button i at row 22 i + 6 .. 27
    auto button = [](int i) { return click(180, 105 + 22 * i + 16); };
    struct Case { std::string keys; int result; } cases[] = {
        {button(3), 3},
        {button(0), 0},
        {"{Down}{Down}" + button(1), 1},               // from any current button
        {"{WheelDown}{WheelDown}{Enter}", 2},
        {"{WheelUp}{Enter}", 4},                       // wraps as Up does
        {click(107, 107) + "{Enter}", 0},                      // on the frame, off the buttons: nothing
        {click(180, 105 + 22 * 5 + 16), kChoiceEscape},        // below the list: as Esc
        {click(50, 50), kChoiceEscape},                        // beside it: as Esc
        {testing_support::double_click(180, 105 + 22 * 2 + 16), 2},           // the second press is not taken again
        {"{Esc}", kChoiceEscape},
    };
    for (auto& c : cases) {
        testing_support::clear_keys();
        testing_support::keys(c.keys);
        EXPECT_EQ(Choice_pull(100, 100, five), c.result) << c.keys;
    }
    // nosave runs the same buttons from its current one
    testing_support::keys(button(4));
    EXPECT_EQ(Choice_pull_nosave(100, 100, 2, five), 4);
}

TEST_F(Mouse, ALongListNearTheFootStandsWholeOnTheScreen) {
    // the nine entries of a day offered at (100, 290): the list moves up to end at
    // the screen's last row, so its ninth button is there to click
    choice_pull_struct nine = choice_data2;
    nine.number = 9;
    auto before = grab();
    testing_support::keys(click(180, 465));
    EXPECT_EQ(Choice_pull(100, 290, nine), 8);
    EXPECT_EQ(grab(), before);
}

TEST_F(Mouse, SelectorTurnsOnItsValueAndLeavesOnAClickElsewhere) {
    const char* values[] = {"one", "two", "six"};
    One_select sel(200, 300, 3, values);
    auto pick = [](const host::KeyEvent& ev) { return ev.x > 500 ? 2 : -1; };
    struct Case { std::string keys; int result; } cases[] = {
        {click(210, 305) + click(10, 10), 0},          // the value turns; elsewhere leaves as Esc
        {click(210, 305) + click(220, 310) + "{Enter}", 2},
        {"{WheelUp}" + click(10, 10), 0},
        {"{WheelUp}{Enter}", 2},
        {"{WheelDown}{WheelDown}{WheelDown}{Enter}", 0},
        {click(600, 10), 2},                           // a picked value is taken at once
        {"{Down}{Esc}", 0},                            // Escape keeps the value it began with
    };
    for (auto& c : cases) {
        testing_support::clear_keys();
        testing_support::keys(c.keys);
        EXPECT_EQ(sel.Sandman_One(0, nullptr, pick), c.result) << c.keys;
    }
}

TEST_F(Mouse, MenuTitlesOpenAndItemsChoose) {
    pulldown_qds_struct m{};
    m.number = 3;
    m.x[0] = 3; m.x[1] = 18; m.x[2] = 33;
    m.string[0] = J(" 라  보  네 ");
    m.string[1] = J(" 오  늘  은 ");
    m.string[2] = J(" 모  했  니 ");
    m.sub_menu[0] = {3, 0, 3, 3, {"a", "b", "c"}};
    m.sub_menu[1] = {5, 0, 18, 3, {"1", "2", "3", "4", "5"}};
    m.sub_menu[2] = {4, 0, 33, 3, {"w", "x", "y", "z"}};
    // title i at x 8 * x[i] - 8 .. + 104, y 44 .. 78; item k of a menu at
    // box x 8 * box_x - 6 .. + 155, y 29 (box_y + k) + 6 .. + 33
    auto item = [](int box_x, int k) { return click(8 * box_x + 60, 29 * (3 + k) + 20); };
    struct Case { std::string keys; int result, top, sub; } cases[] = {
        {click(310, 60) + item(33, 1), keycode::Enter, 2, 1},
        {click(190, 60) + item(18, 4), keycode::Enter, 1, 4},
        {click(310, 60) + click(70, 60) + item(3, 2), keycode::Enter, 0, 2},
        {click(190, 60) + "{WheelDown}{WheelDown}{WheelUp}{Enter}", keycode::Enter, 1, 1},
        {item(3, 2), keycode::Enter, 0, 2},                        // in the menu open at first
        {item(18, 3) + "{Esc}", keycode::Esc, 0, 0},               // a closed menu's item: nothing
        {click(600, 400) + "{Esc}", keycode::Esc, 0, 0},           // nowhere: nothing
    };
    for (auto& c : cases) {
        testing_support::clear_keys();
        m.current = 0;
        for (auto& s : m.sub_menu) s.current = 0;
        testing_support::keys(c.keys);
        EXPECT_EQ(pulldown_qds(&m), c.result) << c.keys;
        EXPECT_EQ(m.current, c.top) << c.keys;
        EXPECT_EQ(m.sub_menu[c.top].current, c.sub) << c.keys;
    }
}

TEST_F(Mouse, FileListRowsMarksAndWheel) {
    std::string top = testing_support::fresh_home() + "/m";
    ::mkdir(top.c_str(), 0700);
    ASSERT_EQ(::chdir(top.c_str()), 0);
    for (char c = 'a'; c <= 't'; ++c) write_file(std::string("f") + c, "x");  // ".", "..", fa .. ft
    // the box at (200, 100): rows from (213, 134), 20 pixels each; marks at x 353 .. 368
    auto row = [](int r) { return click(273, 134 + 20 * r + 10); };
    auto drow = [](int r) { return testing_support::double_click(273, 134 + 20 * r + 10); };
    const std::string up_mark = click(360, 134 + 9), down_mark = click(360, 134 + 226);
    struct Case { std::string keys; std::string result; } cases[] = {
        {row(2) + row(2), "fa"},                        // a click lights, a second click chooses
        {drow(3), "fb"},                                // so does a double click
        {row(4) + "{Enter}", "fc"},
        {row(5) + row(3) + row(3), "fb"},
        {down_mark + "{Enter}", "fk"},                  // a page of twelve rows down
        {down_mark + down_mark + "{Enter}", "ft"},      // and no further than the last
        {down_mark + row(1) + row(1), "fa"},            // rows count from the top of the page
        {down_mark + down_mark + up_mark + "{Enter}", "fh"},
        {"{WheelDown}{WheelDown}{Enter}", "fe"},        // three rows a step
        {row(0) + row(0) + "{Esc}", kListCancel},       // "." chooses nothing
        {row(5) + click(100, 100) + click(273, 134 + 20 * 12 + 5) + "{Esc}", kListCancel},
    };
    for (auto& c : cases) {
        testing_support::clear_keys();
        testing_support::keys(c.keys);
        EXPECT_EQ(std::string(listbox2("f*", "files", 200, 100)), c.result) << c.keys;
    }
}

TEST_F(Mouse, YesNoPartsAnyKeyAndADoubleClickActsOnce) {
    const char* ask = J(" 덮어쓸까요? < Y : 응 , N : 아니 > : ");
    // "Y : 응" from byte 15, "N : 아니" from byte 24, eight pixels a byte
    struct Case { std::string keys; int result; } cases[] = {
        {click(209 + 8 * 15 + 2, 350), 'Y'},
        {click(209 + 8 * 26, 350), 'N'},
        {click(209 + 8 * 2, 350) + click(209 + 8 * 15, 360) + "n", 'n'},  // the rest, or below: nothing
        {"{Up}", 0},
    };
    for (auto& c : cases) {
        testing_support::clear_keys();
        testing_support::keys(c.keys);
        EXPECT_EQ(yes_no_key(209, 343, ask), c.result) << c.keys;
    }
    testing_support::keys(click(5, 5) + testing_support::double_click(300, 300) + "x");
    EXPECT_EQ(any_key(), keycode::Enter);  // a click counts as a key
    EXPECT_EQ(any_key(), keycode::Enter);  // the second click of the double click, as a click...
    EXPECT_EQ(any_key(), 'x');             // ...and its second press no more
    // where nothing takes the mouse, a click is no key
    testing_support::keys(click(5, 5) + "{WheelUp}q");
    EXPECT_EQ(getxch(), 'q');
}
