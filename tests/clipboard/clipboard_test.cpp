// The clipboard: what a pasted text makes of the line it goes into, and the whole
// road through the harness: paste in the title and the text, copy from a view.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "diary/clipboard.h"
#include "diary/entry.h"
#include "platform/johab.h"
#include "tests/support/harness.h"

namespace {
std::string jb(const char* utf8) { return johab::from_utf8(utf8); }
std::vector<std::string> u8(const std::vector<std::string>& lines) {
    std::vector<std::string> v;
    for (auto& l : lines) v.push_back(johab::to_utf8(l));
    return v;
}
}  // namespace

TEST(Paste, LinesCursorAndWhatDoesNotFit) {
    struct Case {
        const char* line;
        size_t at;  // bytes of Johab
        const char* text;
        size_t room;
        std::vector<std::string> lines;
        size_t cursor_line, cursor, unheld, dropped;
    } cases[] = {
        // in the middle of a line: the rest follows the text
        {"가나", 2, "abc", 5, {"가abc나"}, 0, 5, 0, 0},
        // lines (CR LF, CR, LF), an emoji as '?', the rest of the line after the last
        {"안녕", 4, "하나\r\n셋 🎉 넷\r다섯\n", 10, {"안녕하나", "셋 ? 넷", "다섯", ""}, 3, 0, 1, 0},
        {"앞뒤", 2, "x\ny", 10, {"앞x", "y뒤"}, 1, 1, 0, 0},
        // a long pasted line is cut between words, as import cuts
        {"", 0, "aaaaaaaaaa bbbbbbbbbb cccccccccc dddddddddd eeeeeeeeee ffffffffff gg", 10,
         {"aaaaaaaaaa bbbbbbbbbb cccccccccc dddddddddd eeeeeeeeee ", "ffffffffff gg"}, 1, 13, 0, 0},
        // room for two lines: the third and fourth pasted lines are left out
        {"끝", 0, "1\n2\n3\n4", 2, {"1", "2끝"}, 1, 1, 0, 2},
        // no room for any line more: what fits goes into the line itself
        {"끝", 2, "one\ntwo", 1, {"끝one"}, 0, 5, 0, 1},
    };
    for (const Case& c : cases) {
        Pasted p = paste_into(jb(c.line), c.at, c.text, c.room);
        EXPECT_EQ(u8(p.lines), c.lines) << c.text;
        EXPECT_EQ(p.cursor_line, c.cursor_line) << c.text;
        EXPECT_EQ(p.cursor, c.cursor) << c.text;
        EXPECT_EQ(p.unheld, c.unheld) << c.text;
        EXPECT_EQ(p.dropped, c.dropped) << c.text;
        for (auto& l : p.lines) EXPECT_LE(l.size(), size_t(kLineMax));
    }
    // a rest too long for the last pasted line goes on lines of its own
    std::string full = jb("가나다라마바사아자차카타파하가나다라마바사아자차카타파하가나다");  // 62 bytes
    Pasted p = paste_into(full, 30, "0123456789", 10);
    ASSERT_EQ(p.lines.size(), 2u);
    EXPECT_EQ(p.lines[0].size() + p.lines[1].size(), 72u);
    EXPECT_EQ(p.lines[0].substr(30, 10), "0123456789");
}

namespace {
std::string ready_home() { return testing_support::new_ready_home(); }
}  // namespace

// A multi-line UTF-8 text with an emoji pasted into the title (its first line) and
// into the text (all of it, the emoji as '?', told in a box); the stored entry
// viewed from the calendar's search and copied comes back in the clipboard file.
TEST(Clipboard, PasteStoreViewAndCopy) {
    std::string home = ready_home();
    std::string clip = home + "-clip.txt";
    testing_support::write_file(clip, "하나 둘\r\n셋 🎉 넷\n다섯");
    std::string script =
        "{Enter}{Right}{Enter}{Ctrl+V}{Enter}"            // the title: 하나 둘
        "dkssud{Ctrl+V}{shot paste-box}{Enter}"            // 안녕 and the text; the box about the emoji
        "{Shift+Space}end{Esc}"                            // typed after the pasted text
        "{Down}{Down}{Down}{Down}{Enter}"                   // store
        "{Up}{Up}{Up}{Enter}{F3}gksk{Enter}{Enter}{Ctrl+C}{Enter}{Esc}{Esc}";  // find 하나, view, copy
    std::string shots = testing_support::shot_path("x");
    shots.resize(shots.rfind('/'));
    testing_support::run_harness(home, script, shots, "--date 1997-03-30 --clipboard " + clip);
    EntryFile e;
    ASSERT_EQ(entry_read_path(home + "/DATA/19970330", e), kEntryOk);
    EXPECT_EQ(u8(e.lines), (std::vector<std::string>{"안녕하나 둘", "셋 ? 넷", "다섯end"}));
    EXPECT_EQ(testing_support::read_file(clip), "하나 둘\n안녕하나 둘\n셋 ? 넷\n다섯end\n");
}

// Shift+Insert and the middle button paste too; Ctrl+C in the editor copies the page.
TEST(Clipboard, ShiftInsertMiddleButtonAndCopyInTheEditor) {
    std::string home = ready_home();
    std::string clip = home + "-clip.txt";
    testing_support::write_file(clip, "abc");
    std::string script = "{Enter}{Right}{Enter}{Enter}{Shift+Space}1{Shift+Ins}2{MiddleClick 300 300}3{Ctrl+C}{Esc}";
    testing_support::run_harness(home, script, home + "-shots", "--date 1997-03-30 --clipboard " + clip);
    EXPECT_EQ(testing_support::read_file(clip), "\n1abc2abc3\n");
}

// Pasted into a middle line: the later lines move down, the editing goes on after
// the pasted text on its last line, and the page is stored as it shows.
TEST(Clipboard, LaterLinesMoveDown) {
    std::string home = ready_home();
    std::string clip = home + "-clip.txt";
    testing_support::write_file(clip, "x\ny\n");
    std::string script = "{Enter}{Right}{Enter}{Enter}{Shift+Space}a{Enter}b{Enter}c{Up}{Ctrl+V}z{Down}w{Ctrl+C}{Esc}";
    testing_support::run_harness(home, script, home + "-shots", "--date 1997-03-30 --clipboard " + clip);
    EXPECT_EQ(testing_support::read_file(clip), "\na\nbx\ny\nz\ncw\n");
}
