// The Hangul automaton through hgetln, the flags, the line-editing keys, max and the hooks.
#include <vector>

#include "common.h"
#include "platform/dos.h"

using namespace input_test;
using testing_support::keys;

namespace {

TEST_F(InputTest, WordsInTheThreeLayouts) {
    struct Case { Layout layout; const char* keys; const char* text; };
    const Case cases[] = {
        {k2, "dkssudgktpdy", "안녕하세요"},
        {k2, "rkskekfk", "가나다라"},
        {k2, "ekfr", "닭"},
        {k2, "rhkdlf", "과일"},
        {k2, "dlfrdjTek", "읽었다"},
        {k2, "qnpfr", "뷁"},
        {k2, "Rkc", "깣"},
        {k2, "dkssud, gktpdy!1", "안녕, 하세요!1"},
        {k390, "jfsheamfncj4", "안녕하세요"},
        {k390, "kfhfufyf", "가나다라"},
        {k390, "ufwx", "닭"},
        {k390, "ufD", "닭"},
        {k390, "kvfjdw", "과일"},
        {k390, "JKL!", "456ㅈ"},
        {k389, "jfsheamfncj3", "안녕하세요"},
        {k389, "kfhfufyf", "가나다라"},
        {k389, "ufwx", "닭"},
        {k389, "ufD", "닭"},
        {k389, "kvfjdw", "과일"},
        {k389, "kkf", "까"},
        {k389, "kfxx", "갂"},
        {k389, "JKL!\"", "123ㅎ#"},
        {k389, "yfEkfW", "랁같"},
    };
    for (const Case& c : cases) {
        use_layout(c.layout);
        EXPECT_EQ(type(std::string(c.keys) + "{Enter}"), c.text) << c.layout << " " << c.keys;
        EXPECT_EQ(result_, keycode::Enter);
    }
}

TEST_F(InputTest, CapsLockDoesNotShiftHangulKeys) {
    host::KeyEvent ev;
    ev.code = 'R';  // Caps Lock on: the BIOS code is upper case
    ev.ascii = 'r';
    ev.mods = host::kCaps;
    testing_support::host().push_key(ev);
    EXPECT_EQ(type("k{Enter}"), "가");
    _hangulmode = 0;
    testing_support::host().push_key(ev);
    EXPECT_EQ(type("{Enter}"), "R");
}

TEST_F(InputTest, DecomposedWritingAndTheSplitFlags) {
    struct Case { Layout layout; bool decomposed; int* flag; int value; const char* keys; const char* text; };
    const Case cases[] = {
        {k2, true, nullptr, 0, "rhk{Bksp}", "고"},
        {k2, true, nullptr, 0, "rhk{Bksp}{Bksp}", "ㄱ"},
        {k2, true, nullptr, 0, "rhk{Bksp}{Bksp}{Bksp}", ""},
        {k2, false, nullptr, 0, "rhk{Bksp}", ""},
        {k2, false, nullptr, 0, "rkrk{Bksp}", "가"},
        {k2, true, &_splitmedialcomplex, 0, "rhk{Bksp}", "ㄱ"},
        {k2, true, &_splitfinalcomplex, 1, "ekfr{Bksp}", "달"},
        {k2, true, &_splitfinalcomplex, 0, "ekfr{Bksp}", "다"},
        {k389, true, &_splitfinaldouble, 1, "kfxx{Bksp}", "각"},
        {k389, true, &_splitfinaldouble, 0, "kfxx{Bksp}", "가"},
        {k389, true, &_splitinitialdouble, 1, "kkf{Bksp}{Bksp}", "ㄱ"},
        {k389, true, &_splitinitialdouble, 0, "kkf{Bksp}{Bksp}", ""},
        {k389, true, &_splitfinalcomplex, 0, "ufwx{Bksp}", "다"},
        {k389, true, nullptr, 0, "ufD{Bksp}", "다"},  // one key, one jamo
        {k2, true, nullptr, 0, "rk {Bksp}{Bksp}", ""},   // a finished syllable goes whole
    };
    for (const Case& c : cases) {
        use_layout(c.layout, c.decomposed);
        if (c.flag) *c.flag = c.value;
        EXPECT_EQ(type(std::string(c.keys) + "{Enter}"), c.text) << c.keys << " decomposed " << c.decomposed;
    }
}

TEST_F(InputTest, FinalMovesOnOnlyWithInitialToFinal) {
    EXPECT_EQ(type("dksu{Enter}"), "아녀");
    _initial2final = 0;
    EXPECT_EQ(type("dksu{Enter}"), "안ㅕ");
    EXPECT_EQ(type("dkssud{Enter}"), "안녕");
}

TEST_F(InputTest, TypoToleranceReordersJamo) {
    EXPECT_EQ(type("kr{Enter}"), "ㅏㄱ");
    _allowmistyping = 1;
    EXPECT_EQ(type("kr{Enter}"), "가");
    use_layout(k390);
    EXPECT_EQ(type("fk{Enter}"), "가");
    _allowmistyping = 0;
    EXPECT_EQ(type("fk{Enter}"), "ㅏㄱ");
}

TEST_F(InputTest, TypoToleranceJoinsAVowelTypedAfterTheConsonant) {
    // With tolerance on, and its Backspace in decomposed writing; with it off.
    struct Case { Layout layout; const char* keys; const char* on; const char* back; const char* off; };
    const Case cases[] = {
        {k2, "hrk", "과", "고", "ㅗ가"},
        {k2, "njr", "궈", "ㅝ", "ㅝㄱ"},
        {k2, "hrkdlf", "과일", "과이", "ㅗ가일"},
        {k2, "dkssud", "안녕", "안녀", "안녕"},
        {k2, "dhrk", "오가", "오ㄱ", "오가"},
        {k390, "vkf", "과", "고", "ㅗ가"},
        {k390, "vkfjdw", "과일", "과이", "ㅗ가일"},
        {k390, "kfsk", "간ㄱ", "간", "간ㄱ"},
        {k389, "vkf", "과", "고", "ㅗ가"},
    };
    for (const Case& c : cases) {
        use_layout(c.layout);
        _allowmistyping = 1;
        EXPECT_EQ(type(std::string(c.keys) + "{Enter}"), c.on) << c.layout << " " << c.keys;
        EXPECT_EQ(type(std::string(c.keys) + "{Bksp}{Enter}"), c.back) << c.layout << " " << c.keys;
        _allowmistyping = 0;
        EXPECT_EQ(type(std::string(c.keys) + "{Enter}"), c.off) << c.layout << " " << c.keys;
    }
}

TEST_F(InputTest, EnglishInputAndTheSwitchKeys) {
    EXPECT_EQ(type("rk{Shift+Space}rk {HanYeong}rk{Enter}"), "가rk 가");
    EXPECT_EQ(_hangulmode, 1);
    _hangulmode = 0;
    EXPECT_EQ(type("Hi 1!{Enter}"), "Hi 1!");
}

// Keys handed to the key hook, and a key that switches the layout mid-line.
std::vector<std::string> g_calls;
void ins_hook(bool on) { g_calls.push_back(std::string("ins ") + (on ? "1" : "0")); }
void han_hook(bool on) { g_calls.push_back(std::string("han ") + (on ? "1" : "0")); }
void key_hook(int* k) {
    if (!k) { g_calls.push_back("key null"); return; }
    char s[32];
    std::snprintf(s, sizeof s, "key %X", *k);
    g_calls.push_back(s);
    if (*k == keycode::Esc) *k = keycode::Enter;              // as the diary editor does with ESC
    if (*k == keycode::F2) _alpha2hantbl = _alpha2hantbl390;
}

TEST_F(InputTest, HooksAreCalledInOrderAndEndTheLine) {
    _hookinsertmodetoggle = ins_hook;
    _hookhangulmodetoggle = han_hook;
    _hookhgetln = key_hook;
    g_calls.clear();
    EXPECT_EQ(type("rk{F1}{Ins}{Shift+Space}a{Alt+X}{Esc}"), "가a");
    EXPECT_EQ(result_, keycode::Enter);
    const std::vector<std::string> want = {"ins 1", "han 1", "key null", "key 3B00", "ins 0",
                                           "han 0", "key 2D00", "key 1B"};
    EXPECT_EQ(g_calls, want);

    // The layout switched by the hook is used from the next key on.
    g_calls.clear();
    _allowinitialcall = 0;
    _hangulmode = 1;
    _insertmode = 1;
    EXPECT_EQ(type("rk{F2}kf{Enter}"), "가가");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"key 3C00", "key D"}));
}

TEST_F(InputTest, CancelPutsBackTheLine) {
    EXPECT_EQ(type("{Bksp}{Bksp}rk{Esc}", 20, "old text"), "old text");
    EXPECT_EQ(result_, keycode::Esc);
    _key.cancel = keycode::ctrl('L');
    EXPECT_EQ(type("{Ctrl+Y}rk{Ctrl+L}", 20, "가나"), "가나");
    EXPECT_EQ(result_, keycode::ctrl('L'));
    _hangulmode = 0;
    EXPECT_EQ(type("x{Esc}{Enter}", 20, "ab"), "abx");  // ESC is no longer cancel: ignored
    EXPECT_EQ(result_, keycode::Enter);
}

TEST_F(InputTest, LineEditingKeys) {
    // Letters are typed in English input, except in the cases that type "rk" (가).
    struct Case { const char* start; int max; const char* keys; const char* text; };
    const Case cases[] = {
        {"abc", 20, "{Left}{Left}X", "aXbc"},
        {"abc", 20, "{Home}X{Right}Y", "XaYbc"},
        {"abc", 20, "{Home}{Left}X{End}{Right}Y", "XabcY"},
        {"ab cd ef", 20, "{Ctrl+Left}X", "ab cd Xef"},
        {"ab cd ef", 20, "{Ctrl+Left}{Ctrl+Left}{Ctrl+Left}{Ctrl+Left}X", "Xab cd ef"},
        {"ab cd ef", 20, "{Home}{Ctrl+Right}X", "ab Xcd ef"},
        {"abc", 20, "{Home}{Del}", "bc"},
        {"abc", 20, "{Bksp}", "ab"},
        {"abc", 20, "{Home}{Bksp}", "abc"},
        {"ab cd ef", 20, "{Home}{Ctrl+T}", "cd ef"},
        {"ab cd ef", 20, "{Home}{Right}{Ctrl+K}", "a"},
        {"ab cd", 20, "{Ctrl+Y}x", "x"},
        {"ab   ", 5, "{Home}{End}X", "abX  "},
        {"ab  ", 10, "{Ctrl+Home}X{Ctrl+End}Y", "Xab  Y"},
        {"abc", 20, "{Ins}{Home}XY", "XYc"},
        {"abc", 20, "{Ins}XY", "abcXY"},
        {"가나", 20, "{Left}a", "가a나"},
        {"가나", 20, "{Left}{Bksp}", "나"},
        {"가나", 20, "{Home}{Del}", "나"},
        {"가a나", 20, "{Home}{Right}{Right}{Del}", "가a"},
        {"가나", 20, "{Ins}{Home}a", "a 나"},
        {"abcd", 20, "{Ins}{Home}rk", "가cd"},
        {"abcd", 20, "{Ins}{Home}rk{Bksp}{Bksp}", "abcd"},
        {"가나", 20, "{Home}rkr", "각가나"},
        {"가나", 20, "{Home}rkr{Left}", "각가나"},
    };
    for (const Case& c : cases) {
        _insertmode = 1;
        _hangulmode = std::strstr(c.keys, "rk") != nullptr;
        EXPECT_EQ(type(std::string(c.keys) + "{Enter}", c.max, c.start), c.text) << c.start << " " << c.keys;
    }
}

TEST_F(InputTest, MaxIsNeverExceededNorACharacterSplit) {
    EXPECT_EQ(type("rkrk{Enter}", 3), "각");           // the second syllable has no room
    EXPECT_EQ(type("rkrk1{Enter}", 3), "각1");
    EXPECT_EQ(type("rkrk{Enter}", 4), "가가");
    EXPECT_EQ(type("{Shift+Space}abc{Shift+Space}rk{Enter}", 4), "abc");        // a syllable never gets half a place
    EXPECT_EQ(type("rk{Enter}", 4, "abcd"), "abcd");
    EXPECT_EQ(type("{Home}rk{Enter}", 4, "ab c"), "ab c");
    EXPECT_EQ(type("{Ins}{Home}rk{Enter}", 4, "abcd"), "가cd");
    EXPECT_EQ(type("{Ins}{End}rk{Enter}", 4, "abc"), "abc");
    EXPECT_EQ(type("{Ins}{End}{Left}rk{Enter}", 4, "abc"), "ab가");  // over the last byte
    EXPECT_EQ(type("rk{Enter}", 0), "");
    // A full field takes no more keys: the last syllable's final does not grow into a
    // double final (칠 + ㄱ would be 칡), while a syllable without a final still takes one.
    EXPECT_EQ(type("rlaclfrlaclfrlaclfrlaclfr{Enter}", 16), "김칠김칠김칠김칠");
    EXPECT_EQ(type("rlaclfrlaclfrlaclfrlacl{Enter}", 16), "김칠김칠김칠김치");
    EXPECT_EQ(type("rlaclfrlaclfrlaclfrlaclf{Enter}", 16), "김칠김칠김칠김칠");
    EXPECT_EQ(type("ekfr{Enter}", 4), "닭");  // with room after it, the double final stays
    // A lone lead byte at the end becomes a blank.
    std::memcpy(buf_, "ab\x88\0", 4);
    testing_support::keys("{Enter}");
    hgetln(buf_, 3);
    EXPECT_STREQ(buf_, "ab ");
    EXPECT_EQ(hgetln(nullptr, 10), -1);
}

TEST_F(InputTest, TypingIntoABlankField) {
    std::string title(34, ' ');
    EXPECT_EQ(type("dkssud{Enter}", 34, title), "안녕" + std::string(30, ' '));
    EXPECT_EQ(type("{Ins}dkssud{Enter}", 34, title), "안녕" + std::string(30, ' '));
    _insertmode = 1;
    _hangulmode = 0;
    std::string full = type(std::string(40, 'a') + "{Enter}", 34, title);
    EXPECT_EQ(full, std::string(34, 'a'));
    _hangulmode = 1;
    EXPECT_EQ(type("{Home}rk{Enter}", 34, "abc" + std::string(31, ' ')), "가abc" + std::string(29, ' '));
}

TEST_F(InputTest, PercentIsShownAsItIs) {
    EXPECT_EQ(type("{Enter}", 20, "100%s %d"), "100%s %d");
    hputspxy(16, 100, "100%s %d");
    int same = 0, lit = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8 * 8; ++x) {
            same += hgetpixel(16 + x, 16 + y) == hgetpixel(16 + x, 100 + y);
            lit += hgetpixel(16 + x, 16 + y) == 15;
        }
    EXPECT_EQ(same, 16 * 64);
    EXPECT_GT(lit, 40);
}

TEST_F(InputTest, HgetchGivesBytesAndScanCodes) {
    testing_support::keys("rk{Left}a{Shift+Space}rk ");
    _hangulmode = 1;
    uint16_t ga = johab::from_unicode(0xAC00);
    EXPECT_EQ(hgetch(), ga >> 8);
    EXPECT_EQ(hgetch(), ga & 0xFF);
    EXPECT_EQ(hgetch(), 0);
    EXPECT_EQ(hgetch(), keycode::scan::Left);
    EXPECT_EQ(hgetch(), johab::from_unicode(0x3141) >> 8);  // ㅁ, finished by the switch
    EXPECT_EQ(hgetch(), johab::from_unicode(0x3141) & 0xFF);
    EXPECT_EQ(hgetch(), 'r');
    EXPECT_EQ(hgetch(), 'k');
    EXPECT_EQ(hgetch(), ' ');
}

}  // namespace
