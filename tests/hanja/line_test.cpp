// A Hanja in the line editor: one two-byte character for the cursor, deletion and
// the byte limit, like a syllable; the Hanja key hands the line and the cursor to
// the hook.
#include "tests/input/common.h"

using input_test::InputTest;

namespace {
std::string g_seen_line;
size_t g_seen_cursor = 0;
bool to_hanja(std::string& line, size_t& cursor, size_t) {
    g_seen_line = line;
    g_seen_cursor = cursor;
    line.replace(cursor - 2, 2, johab::from_utf8("韓"));
    return true;
}
}  // namespace

TEST_F(InputTest, HanjaIsOneCharacterOfTwoBytes) {
    _hangulmode = 0;
    EXPECT_EQ(type("{Left}{Left}{Left}{Bksp}{Enter}", 62, "韓國 a"), "國 a");
    EXPECT_EQ(type("{Home}{Del}{Right}x{Enter}", 62, "大韓民國"), "韓x民國");
    // 31 Hanja fill the 62 bytes: nothing more goes in; 30 and a letter leave no room for two bytes
    std::string full;
    for (int i = 0; i < 31; ++i) full += "韓";
    EXPECT_EQ(type("x{Enter}", 62, full), full);
    _hangulmode = 1;
    std::string almost = full.substr(0, 30 * 3) + "a";
    EXPECT_EQ(type("gks{Enter}", 62, almost), almost);
    EXPECT_EQ(type("{Bksp}{Bksp}{Enter}", 62, "가韓"), "");
}

TEST_F(InputTest, TheHanjaKeyHandsTheLineAndCursorToTheHook) {
    _hookhanja = to_hanja;
    // the syllable under composition is finished first; F9 does the same
    EXPECT_EQ(type("dkssud gks{Hanja}{Enter}"), "안녕 韓");
    EXPECT_EQ(g_seen_line, johab::from_utf8("안녕 한"));
    EXPECT_EQ(g_seen_cursor, 7u);
    EXPECT_EQ(type("gks{Left}{F9}{Enter}", 62, "국"), "韓한");
    EXPECT_EQ(g_seen_cursor, 2u);
    _hookhanja = nullptr;
    // without the hook the key goes to the key hook and changes nothing
    EXPECT_EQ(type("gks{Hanja}{Enter}"), "한");
}
