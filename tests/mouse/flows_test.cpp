// The whole program driven by the mouse through the harness: at each kind of
// waiting point the clicks and the wheel lead to the very screen the keys lead to.
#include <gtest/gtest.h>

#include <png.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "diary/entry.h"
#include "tests/support/harness.h"

using testing_support::click;
using testing_support::run_harness;

namespace {
std::string times(const std::string& k, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += k;
    return s;
}

// Menu k's item i (menus at 3, 18 and 33 characters, items from row 3); title k.
std::string item(int k, int i) { return click(8 * (3 + 15 * k) + 60, 29 * (3 + i) + 20); }
std::string title(int k) { return click(8 * (3 + 15 * k) + 40, 60); }

std::vector<uint8_t> rgba(const std::string& path) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    std::vector<uint8_t> px;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return px;
    img.format = PNG_FORMAT_RGBA;
    px.resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, px.data(), 0, nullptr)) px.clear();
    return px;
}

// The screen a script ends on, below the bar (whose titles are drawn at random).
std::vector<uint8_t> screen_after(const std::string& script, const std::string& tag) {
    std::string base = testing_support::fresh_home();
    std::string home = base + "/" + tag, shots = base + "/" + tag + "-shots";
    ::mkdir(home.c_str(), 0700);
    testing_support::write_ready_home(home, 0);
    // an entry on 15 December, the calendar's cell (2, 2), so that opening that day shows
    EntryFile e;
    std::memcpy(e.head.title, "mouse", 5);
    e.lines = {"a day opened by the mouse"};
    ::mkdir((home + "/DATA").c_str(), 0700);
    testing_support::write_file(home + "/DATA/" + entry_name(entry_number(2026, 12, 15, 1)), entry_image(e));
    int rc = run_harness(home, "{Enter}" + script + "{shot s}", shots, "--date 2026-12-23");
    EXPECT_EQ(rc, 3) << tag << ": " << script;  // it waits for the next key
    std::vector<uint8_t> px = rgba(shots + "/s.png");
    EXPECT_EQ(px.size(), 640u * 480u * 4u) << tag;
    if (px.size() == 640u * 480u * 4u) px.erase(px.begin(), px.begin() + 86 * 640 * 4);
    return px;
}
}  // namespace

TEST(MouseFlows, EachWaitingPointGivesTheScreenItsKeysGive) {
    const std::string calendar = title(1) + item(1, 1), calendar_keys = "{Right}{Down}{Enter}";
    // the calendar grid's cell (column, row): from (164, 209), 60 x 40 each
    auto cell = [](int c, int r) { return click(164 + 60 * c + 30, 209 + 40 * r + 20); };
    auto dcell = [](int c, int r) { return testing_support::double_click(164 + 60 * c + 30, 209 + 40 * r + 20); };
    const std::string to_cell = "{Enter}{Right}{Right}{Down}{Down}";
    // the settings screen's list: button i at (168, 107 + 22 i)
    const std::string settings = item(0, 1), settings_keys = "{Down}{Enter}";
    auto setting = [](int i) { return click(168, 107 + 22 * i); };
    struct Case { const char* what; std::string mouse, keys; } cases[] = {
        {"menu title and item", title(2) + item(2, 2), "{Left}{Down}{Down}{Enter}"},
        {"menu wheel", title(1) + "{WheelDown}{WheelDown}{WheelDown}", "{Right}{Down}{Down}{Down}"},
        {"help pages", item(0, 0) + click(320, 240) + click(10, 470), "{Enter}{Enter}x"},
        {"calendar wheel", calendar + "{WheelUp}{WheelUp}{WheelDown}", calendar_keys + "{Left}"},
        {"calendar cell", calendar + cell(2, 2), calendar_keys + to_cell},
        {"calendar second click", calendar + cell(2, 2) + cell(2, 2), calendar_keys + to_cell + "{Enter}"},
        {"calendar double click", calendar + dcell(2, 2), calendar_keys + to_cell + "{Enter}"},
        {"calendar cell to cell", calendar + cell(6, 4) + cell(1, 0),
         calendar_keys + "{Enter}{Right}"},
        {"calendar wheel in the days", calendar + cell(3, 1) + "{WheelDown}", calendar_keys + "{Right}"},
        {"choice list", settings + setting(4), settings_keys + times("{Down}", 4) + "{Enter}"},
        {"colour table", settings + setting(1) + click(296, 228),
         settings_keys + "{Down}{Enter}" + times("{Up}", 53) + "{Enter}"},
        {"selector", settings + setting(3) + "{WheelDown}" + click(600, 20),
         settings_keys + times("{Down}", 3) + "{Enter}{Down}{Esc}"},  // a click outside: Esc
        {"pop-up list, a click outside", title(1) + item(1, 3) + click(600, 400), "{Right}{Down}{Down}{Down}{Enter}{Esc}"},
        {"any-key wait", title(2) + item(2, 2) + click(5, 5), "{Left}{Down}{Down}{Enter}{Enter}"},
    };
    const auto menu = screen_after("", "menu");
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto by_mouse = screen_after(c.mouse, "mouse");
        auto by_keys = screen_after(c.keys, "keys");
        ASSERT_FALSE(by_keys.empty());
        EXPECT_FALSE(by_keys == menu) << c.what;  // the keys lead somewhere
        EXPECT_TRUE(by_mouse == by_keys) << c.what;
    }
}

TEST(MouseFlows, FirstUseAnswersTheSoundCardQuestionByClick) {
    for (bool yes : {true, false}) {
        std::string base = testing_support::fresh_home(), home = base + "/h";
        // the question " 사운드카드 있나요? (Y/N) ->" at (120, 200): "(Y" from byte 20, "N)" from 23
        std::string answer = click(120 + 8 * (yes ? 21 : 23) + 3, 205);
        int rc = run_harness(home, "{Enter}1234{Enter}1234{Enter}rlaWkd{Enter}" + answer + "{Enter}1234{Enter}{Enter}{End}{Enter}",
                             "", "--date 2026-12-23");
        EXPECT_EQ(rc, 0) << yes;
        std::string cfg = testing_support::read_file(home + "/dalmuri.cfg");
        ASSERT_EQ(cfg.size(), 189u);
        EXPECT_EQ(cfg[187], yes ? 1 : 0);  // adlib_card
    }
}
