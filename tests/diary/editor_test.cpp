// The line-table editor: the pass rules, the control keys, the cancel key.
#include <gtest/gtest.h>

#include "common.h"
#include "diary/editor.h"
#include "platform/dos.h"
#include "platform/screen.h"
#include "diary/today.h"

#include <set>

// GCC 12 warns falsely on "text" + std::string at -O2 (GCC bug 105329)
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

using namespace diarytest;
using testing_support::keys;

namespace {
// Runs the editor on the current entry with the keys; the title prompt is left with ESC.
void edit(const std::string& script) {
    keys("{Esc}" + script);
    newedit();
    EXPECT_FALSE(testing_support::host().pending()) << "keys left over";
}

std::string enters(int n, const std::string& prefix) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += prefix + std::to_string(i) + "{Enter}";
    return s;
}

std::string repeat(const std::string& k, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += k;
    return s;
}
}  // namespace

TEST(Editor, EnterPastRow20ScrollsAndEscKeepsTheFreshEmptyLine) {
    setup();
    init_title();
    edit(enters(22, "l") + "{shot editor-scrolled}{Esc}");
    std::vector<std::string> want;
    for (int i = 1; i <= 22; ++i) want.push_back("l" + std::to_string(i));
    want.push_back("");  // ESC on the fresh line 23 leaves it in the text
    EXPECT_EQ(text(), want);
    EXPECT_EQ(editor::state().yCaret, 20);
    EXPECT_EQ(editor::state().cIndex, 23);
    EXPECT_EQ(editor::state().END_EDIT, 1);
}

TEST(Editor, UpAndDownMoveOnlyOverExistingLines) {
    setup();
    std::vector<std::string> lines;
    for (int i = 1; i <= 30; ++i) lines.push_back("t" + std::to_string(i));
    set_text(lines);
    // Up on the first line does nothing; Down 21 times scrolls twice; Up 20 times
    // comes back to line 2 on row 1, scrolling down once; ESC then moves as Enter does.
    edit("{Up}" + repeat("{Down}", 21) + "{shot editor-down}" + repeat("{Up}", 20) + "{Esc}");
    EXPECT_EQ(text(), lines);
    EXPECT_EQ(editor::state().cIndex, 2);
    EXPECT_EQ(editor::state().yCaret, 2);
    // Scrolling both ways leaves the paper strip under the last row blank.
    std::set<uint8_t> strip;
    for (int y = kTextY1 + 20 * 16; y <= kTextY2; ++y)
        for (int x = kTextX1 + 1; x < kTextX2; ++x) strip.insert(screen::pixels[y][x]);
    EXPECT_EQ(strip.size(), 1u) << "a piece of a line is left under the text rows";

    // Down on the last line does nothing and creates no line.
    edit(repeat("{Down}", 29) + "{Down}x{Esc}");
    lines[29] += "x";
    EXPECT_EQ(text(), lines);
    EXPECT_EQ(editor::state().cIndex, 30);
}

TEST(Editor, TheTableStopsAt501Lines) {
    setup();
    std::vector<std::string> lines(500, "a");
    set_text(lines);
    edit(repeat("{Down}", 499) + "{Enter}z{Enter}y{Enter}{Esc}");
    ASSERT_EQ(line_count(), kMaxLines);
    EXPECT_EQ(std::string(QD_Line[500]), "zy");
    EXPECT_EQ(editor::state().cIndex, 500);
}

TEST(Editor, AltXStoresAndMovesUpExceptOnTheFirstLine) {
    setup();
    set_text({"1", "2", "3", "4", "5"});
    edit(repeat("{Down}", 4) + "{Alt+X}!{Esc}");
    std::string first = testing_support::read_file("DATA/19970330");
    EXPECT_EQ(first.size(), kEntryBody + 5 * 3);
    EXPECT_EQ(text(), (std::vector<std::string>{"1", "2", "3", "4!", "5"}));

    edit("{Alt+X}?{Esc}");
    EXPECT_EQ(testing_support::read_file("DATA/29970330").size(), kEntryBody + 5 * 3 + 1);
    EXPECT_EQ(text()[0], "1?");
    EXPECT_EQ(_hookhgetln, &ctrlkey_proc);
    EXPECT_EQ(_key.cancel, 12);
}

TEST(Editor, CancelKeyPutsTheLineBackAndStaysOnIt) {
    setup();
    set_text({"abc"});
    edit("{Bksp}x{Ctrl+L}{Enter}new{Ctrl+L}q{Enter}{Esc}");
    EXPECT_EQ(text(), (std::vector<std::string>{"abc", "q", ""}));
    EXPECT_EQ(editor::state().cIndex, 3);
    EXPECT_EQ(editor::state().yCaret, 4);
}

TEST(Editor, LayoutAndDecomposedWritingKeys) {
    setup();
    set_text({});
    _alpha2hantbl = _alpha2hantbl389;
    apply_keyboard_flags(false, false);
    _alpha2hantbl = _alpha2hantbl389;
    edit("{Alt+B}{Alt+B}{Esc}");
    EXPECT_EQ(_alpha2hantbl, _alpha2hantbl390);

    edit("{Alt+B}{Alt+W}{Alt+M}{shot editor-icons}{Esc}");
    EXPECT_EQ(_alpha2hantbl, _alpha2hantbl2);
    EXPECT_EQ(_issplitmode, 1);
    int flags[5] = {_initial2final, _splitinitialdouble, _splitmedialcomplex, _splitfinaldouble, _splitfinalcomplex};
    int want[5] = {1, 1, 1, 0, 1};
    EXPECT_TRUE(std::equal(flags, flags + 5, want));
    EXPECT_EQ(_allowmistyping, 1);
    edit("{Alt+B}{Alt+W}{Alt+M}{Esc}");
    int flags3[5] = {_initial2final, _splitinitialdouble, _splitmedialcomplex, _splitfinaldouble, _splitfinalcomplex};
    int want3[5] = {0, 1, 0, 0, 0};
    EXPECT_TRUE(std::equal(flags3, flags3 + 5, want3));
    EXPECT_EQ(_issplitmode, 0);
    EXPECT_EQ(_allowmistyping, 0);
}
