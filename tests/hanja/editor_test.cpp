// Hanja through the whole program: the Hanja key in the title and the editor, the
// list, what is stored, and what the cursor and deletion do with a Hanja.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "config/records.h"
#include "diary/entry.h"
#include "platform/hanja.h"
#include "platform/johab.h"
#include "tests/support/harness.h"

using testing_support::run_harness;

namespace {
std::string jb(const char* utf8) { return johab::from_utf8(utf8); }

std::string ready_home(int font_figure = -1) {
    std::string home = testing_support::new_ready_home();
    if (font_figure >= 0) {
        config_data.font_figure = int16_t(font_figure);
        testing_support::write_settings(home);
    }
    return home;
}

// Opens today's page, types the title and the keys, stores and quits.
std::string write_and_store(const std::string& title, const std::string& keys) {
    return "{Enter}{Right}{Enter}" + title + "{Enter}" + keys +
           "{Esc}{Down}{Down}{Down}{Down}{Enter}{Left}{Up}{Enter}";
}

EntryFile stored(const std::string& home, const char* name) {
    EntryFile e;
    EXPECT_EQ(entry_read_path(home + "/DATA/" + name, e), kEntryOk) << name;
    return e;
}

uint16_t code_at(const std::string& s, size_t i) {
    return uint16_t(static_cast<unsigned char>(s[i]) << 8 | static_cast<unsigned char>(s[i + 1]));
}
}  // namespace

// The shots land where the tests' shots go, to be looked at.
std::string shots_dir() {
    std::string p = testing_support::shot_path("x");
    return p.substr(0, p.rfind('/'));
}

// 한 typed and converted is stored as a Johab Hanja read 한; the longest word goes
// first (대한민국 to 大韓民國), digits choose on a page, Esc leaves the text, and
// the title converts too. In two fonts: the bitmap one and a Myeongjo.
TEST(HanjaEditor, ConvertStoreAndLeave) {
    for (auto [figure, tag] : {std::pair{2, "gd1"}, std::pair{4, "md1"}}) {
        std::string home = ready_home(figure);
        std::string t = std::string("-") + tag + "}";
        std::string keys =
            "gks{Hanja}{shot hanja-list" + t + "{Enter}{Enter}"          // 한 -> 韓 (the first of the list)
            "eogksalsrnr{Hanja}{shot hanja-word" + t + "{Enter}{Enter}"  // 대한민국 -> 大韓民國
            "gks{F9}2{Enter}"                                           // the second: 漢
            "dlf{Hanja}{Esc}{Enter}"                                    // 일, left as it was
            "rlfdl{Hanja}{PgDn}{PgUp}{Down}{Enter}{shot hanja-editor" + t;  // 길이: the second candidate
        ASSERT_EQ(run_harness(home, write_and_store("dlfrl{Hanja}{Enter}", keys), shots_dir(), "--date 1997-03-30"), 0);
        EntryFile e = stored(home, "19970330");
        ASSERT_GE(e.lines.size(), 5u);
        ASSERT_EQ(e.lines[0].size(), 2u);
        uint16_t h = code_at(e.lines[0], 0);
        EXPECT_GE(johab::hanja_index(h), 0);
        EXPECT_EQ(hanja::reading(h), code_at(jb("한"), 0));
        EXPECT_EQ(johab::to_utf8(e.lines[0]), "韓");
        EXPECT_EQ(johab::to_utf8(e.lines[1]), "大韓民國");
        EXPECT_EQ(johab::to_utf8(e.lines[2]), "漢");
        EXPECT_EQ(johab::to_utf8(e.lines[3]), "일");
        EXPECT_TRUE(hanja::has_hanja(e.lines[4]));
        EXPECT_EQ(hanja::readings_of(e.lines[4]), jb("길이"));
        std::string title = entry_title(e.head);
        EXPECT_EQ(johab::to_utf8(title.substr(0, title.find_last_not_of(' ') + 1)), "日記");
    }
}

// The calendar's search list marks a word found written in Hanja and says so.
TEST(HanjaEditor, CalendarSearchMarksWordsFoundInHanja) {
    std::string home = ready_home(2);
    EntryFile e;
    std::string t = jb("三一節");
    std::memcpy(e.head.title, t.data(), t.size());
    e.lines = {jb("大韓民國 萬歲"), jb("태극기를 달았다")};
    ASSERT_EQ(::mkdir((home + "/DATA").c_str(), 0700), 0);
    testing_support::write_file(home + "/DATA/19970301", entry_image(e));
    std::string script = "{Enter}{Right}{Down}{Enter}{F3}eogksalsrnr{Enter}{shot hanja-search}{Enter}{shot hanja-view}";
    run_harness(home, script, shots_dir(), "--date 1997-03-30");
    std::string shot = testing_support::shot_path("hanja-search");
    // the found word on its own mark colour, where a Hangul word has the usual one
    int read_mark = 0, plain_mark = 0;
    for (int x = 52; x < 52 + 8 * 8; ++x) {
        read_mark += testing_support::png_index(shot, x, 66 + 18 + 8) == 82;
        plain_mark += testing_support::png_index(shot, x, 66 + 18 + 8) == 128;
    }
    EXPECT_GT(read_mark, 20);
    EXPECT_EQ(plain_mark, 0);
}

// The list by the mouse: a click on a button chooses it, the wheel walks the list,
// a click outside leaves the text as it was.
TEST(HanjaEditor, TheMouseChoosesToo) {
    std::string home = ready_home();
    // the list opens under the line's first cell (83, 125): its buttons from y 173, 22 apart
    std::string keys = "gks{Hanja}{Click 133 205}{Enter}"        // the second: 漢
                       "gks{Hanja}{WheelDown}{WheelDown}{Enter}{Enter}"  // the third: 寒
                       "gks{Hanja}{Click 600 470}";              // outside: 한 stays
    run_harness(home, write_and_store("", keys), shots_dir(), "--date 1997-03-30");
    EntryFile e = stored(home, "19970330");
    ASSERT_GE(e.lines.size(), 3u);
    EXPECT_EQ(johab::to_utf8(e.lines[0]), "漢");
    EXPECT_EQ(johab::to_utf8(e.lines[1]), "寒");
    EXPECT_EQ(johab::to_utf8(e.lines[2]), "한");
}
