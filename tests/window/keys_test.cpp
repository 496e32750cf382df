// The window's key translation: SDL key events to the codes of a PC BIOS with a US layout.
#include <gtest/gtest.h>

#include <vector>

#include "host/sdl_keys.h"
#include "platform/keycodes.h"

namespace {
using sdlkeys::Action;

struct Case {
    const char* what;
    SDL_Scancode scan;
    Uint16 mod;
    Action action;
    int code;   // with Action::Key
    int ascii;
    int mods;
};

constexpr int S = host::kShift, C = host::kCtrl, A = host::kAlt, L = host::kCaps;

sdlkeys::Result press(SDL_Scancode sc, Uint16 mod, sdlkeys::State& st, bool down = true) {
    sdlkeys::Press p;
    p.down = down;
    p.scan = sc;
    p.mod = mod;
    return sdlkeys::translate(p, st);
}

void check(const Case& c) {
    SCOPED_TRACE(c.what);
    sdlkeys::State st;
    const sdlkeys::Result r = press(c.scan, c.mod, st);
    EXPECT_EQ(int(r.action), int(c.action));
    if (c.action != Action::Key) return;
    EXPECT_EQ(r.key.code, c.code);
    EXPECT_EQ(r.key.ascii, c.ascii);
    EXPECT_EQ(r.key.mods, c.mods);
    EXPECT_FALSE(r.key.hanyeong || r.key.close || r.key.end || r.key.pointer);
}

TEST(WindowKeys, CharactersShiftAndCapsLock) {
    const Case cases[] = {
        {"a", SDL_SCANCODE_A, KMOD_NONE, Action::Key, 'a', 'a', 0},
        {"Shift+a", SDL_SCANCODE_A, KMOD_LSHIFT, Action::Key, 'A', 'A', S},
        {"right Shift+2", SDL_SCANCODE_2, KMOD_RSHIFT, Action::Key, '@', '@', S},
        {"Caps a: code upper, position lower", SDL_SCANCODE_A, KMOD_CAPS, Action::Key, 'A', 'a', L},
        {"Caps Shift+a: code lower", SDL_SCANCODE_A, KMOD_CAPS | KMOD_LSHIFT, Action::Key, 'a', 'A', S | L},
        {"Caps 1 stays a digit", SDL_SCANCODE_1, KMOD_CAPS, Action::Key, '1', '1', L},
        {"Caps Shift+; ", SDL_SCANCODE_SEMICOLON, KMOD_CAPS | KMOD_LSHIFT, Action::Key, ':', ':', S | L},
        {"space", SDL_SCANCODE_SPACE, KMOD_NONE, Action::Key, ' ', ' ', 0},
        {"grave", SDL_SCANCODE_GRAVE, KMOD_NONE, Action::Key, '`', '`', 0},
        {"Shift+backslash", SDL_SCANCODE_BACKSLASH, KMOD_LSHIFT, Action::Key, '|', '|', S},
        {"Shift+/", SDL_SCANCODE_SLASH, KMOD_LSHIFT, Action::Key, '?', '?', S},
        {"NumLock leaves letters alone", SDL_SCANCODE_Q, KMOD_NUM, Action::Key, 'q', 'q', 0},
    };
    for (const Case& c : cases) check(c);
}

TEST(WindowKeys, ControlKeys) {
    const Case cases[] = {
        {"Enter", SDL_SCANCODE_RETURN, KMOD_NONE, Action::Key, 13, 0, 0},
        {"keypad Enter", SDL_SCANCODE_KP_ENTER, KMOD_NUM, Action::Key, 13, 0, 0},
        {"Esc", SDL_SCANCODE_ESCAPE, KMOD_NONE, Action::Key, 27, 0, 0},
        {"Backspace", SDL_SCANCODE_BACKSPACE, KMOD_NONE, Action::Key, 8, 0, 0},
        {"Tab", SDL_SCANCODE_TAB, KMOD_NONE, Action::Key, 9, 0, 0},
        {"Shift+Tab", SDL_SCANCODE_TAB, KMOD_LSHIFT, Action::Key, 0x0F00, 0, S},
        {"Ctrl+a", SDL_SCANCODE_A, KMOD_LCTRL, Action::Key, 1, 0, C},
        {"Ctrl+l", SDL_SCANCODE_L, KMOD_RCTRL, Action::Key, 12, 0, C},
        {"Ctrl+Shift+z", SDL_SCANCODE_Z, KMOD_LCTRL | KMOD_LSHIFT, Action::Key, 26, 0, C | S},
        {"Ctrl+Caps+y", SDL_SCANCODE_Y, KMOD_LCTRL | KMOD_CAPS, Action::Key, 25, 0, C | L},
        {"Ctrl+Enter: line feed", SDL_SCANCODE_RETURN, KMOD_LCTRL, Action::Key, 10, 0, C},
        {"Ctrl+1 has no code", SDL_SCANCODE_1, KMOD_LCTRL, Action::None, 0, 0, 0},
        {"Ctrl+[ has no code", SDL_SCANCODE_LEFTBRACKET, KMOD_LCTRL, Action::None, 0, 0, 0},
    };
    for (const Case& c : cases) check(c);
}

TEST(WindowKeys, AltCodes) {
    const Case cases[] = {
        {"Alt+x", SDL_SCANCODE_X, KMOD_LALT, Action::Key, 0x2D00, 0, A},
        {"Alt+q", SDL_SCANCODE_Q, KMOD_LALT, Action::Key, 0x1000, 0, A},
        {"Alt+l", SDL_SCANCODE_L, KMOD_LALT, Action::Key, 0x2600, 0, A},
        {"Alt+m", SDL_SCANCODE_M, KMOD_LALT, Action::Key, 0x3200, 0, A},
        {"Alt+Shift+r", SDL_SCANCODE_R, KMOD_LALT | KMOD_LSHIFT, Action::Key, 0x1300, 0, A | S},
        {"Alt+Caps+b", SDL_SCANCODE_B, KMOD_LALT | KMOD_CAPS, Action::Key, 0x3000, 0, A | L},
        {"Alt+1", SDL_SCANCODE_1, KMOD_LALT, Action::Key, 0x7800, 0, A},
        {"Alt+0", SDL_SCANCODE_0, KMOD_LALT, Action::Key, 0x8100, 0, A},
        {"Alt+=", SDL_SCANCODE_EQUALS, KMOD_LALT, Action::Key, 0x8300, 0, A},
        {"Ctrl+Alt+w: Alt wins", SDL_SCANCODE_W, KMOD_LCTRL | KMOD_LALT, Action::Key, 0x1100, 0, C | A},
        {"Alt+Enter: full screen", SDL_SCANCODE_RETURN, KMOD_LALT, Action::Fullscreen, 0, 0, 0},
        {"keypad Enter with Alt is Enter", SDL_SCANCODE_KP_ENTER, KMOD_LALT, Action::Key, 0x1C00, 0, A},
    };
    for (const Case& c : cases) check(c);
}

TEST(WindowKeys, FunctionKeysWithModifiers) {
    const Case cases[] = {
        {"F1", SDL_SCANCODE_F1, KMOD_NONE, Action::Key, 0x3B00, 0, 0},
        {"F10", SDL_SCANCODE_F10, KMOD_NONE, Action::Key, 0x4400, 0, 0},
        {"F11", SDL_SCANCODE_F11, KMOD_NONE, Action::Key, 0x8500, 0, 0},
        {"F12 takes a screenshot", SDL_SCANCODE_F12, KMOD_NONE, Action::Screenshot, 0, 0, 0},
        {"Shift+F12 is a key", SDL_SCANCODE_F12, KMOD_LSHIFT, Action::Key, 0x8600, 0, S},
        {"Shift+F1", SDL_SCANCODE_F1, KMOD_LSHIFT, Action::Key, 0x5400, 0, S},
        {"Shift+F10", SDL_SCANCODE_F10, KMOD_RSHIFT, Action::Key, 0x5D00, 0, S},
        {"Ctrl+F1", SDL_SCANCODE_F1, KMOD_LCTRL, Action::Key, 0x5E00, 0, C},
        {"Ctrl+F10", SDL_SCANCODE_F10, KMOD_LCTRL, Action::Key, 0x6700, 0, C},
        {"Alt+F1", SDL_SCANCODE_F1, KMOD_LALT, Action::Key, 0x6800, 0, A},
        {"Alt+F4", SDL_SCANCODE_F4, KMOD_LALT, Action::Key, 0x6B00, 0, A},
        {"Alt+F10", SDL_SCANCODE_F10, KMOD_LALT, Action::Key, 0x7100, 0, A},
        {"Shift+Ctrl+F2: Shift's", SDL_SCANCODE_F2, KMOD_LSHIFT | KMOD_LCTRL, Action::Key, 0x5500, 0, S | C},
        {"Shift+F11 has no variant", SDL_SCANCODE_F11, KMOD_LSHIFT, Action::Key, 0x8500, 0, S},
        {"Caps leaves F3 alone", SDL_SCANCODE_F3, KMOD_CAPS, Action::Key, 0x3D00, 0, L},
    };
    for (const Case& c : cases) check(c);
}

TEST(WindowKeys, CursorKeysAndTheKeypad) {
    const Case cases[] = {
        {"Up", SDL_SCANCODE_UP, KMOD_NONE, Action::Key, 0x4800, 0, 0},
        {"Down", SDL_SCANCODE_DOWN, KMOD_NONE, Action::Key, 0x5000, 0, 0},
        {"Left", SDL_SCANCODE_LEFT, KMOD_NONE, Action::Key, 0x4B00, 0, 0},
        {"Right", SDL_SCANCODE_RIGHT, KMOD_NONE, Action::Key, 0x4D00, 0, 0},
        {"Home", SDL_SCANCODE_HOME, KMOD_NONE, Action::Key, 0x4700, 0, 0},
        {"End", SDL_SCANCODE_END, KMOD_NONE, Action::Key, 0x4F00, 0, 0},
        {"PgUp", SDL_SCANCODE_PAGEUP, KMOD_NONE, Action::Key, 0x4900, 0, 0},
        {"PgDn", SDL_SCANCODE_PAGEDOWN, KMOD_NONE, Action::Key, 0x5100, 0, 0},
        {"Insert", SDL_SCANCODE_INSERT, KMOD_NONE, Action::Key, 0x5200, 0, 0},
        {"Delete", SDL_SCANCODE_DELETE, KMOD_NONE, Action::Key, 0x5300, 0, 0},
        {"Shift+Up stays Up", SDL_SCANCODE_UP, KMOD_LSHIFT, Action::Key, 0x4800, 0, S},
        {"Ctrl+Left", SDL_SCANCODE_LEFT, KMOD_LCTRL, Action::Key, 0x7300, 0, C},
        {"Ctrl+Right", SDL_SCANCODE_RIGHT, KMOD_LCTRL, Action::Key, 0x7400, 0, C},
        {"Ctrl+End", SDL_SCANCODE_END, KMOD_LCTRL, Action::Key, 0x7500, 0, C},
        {"Ctrl+PgDn", SDL_SCANCODE_PAGEDOWN, KMOD_LCTRL, Action::Key, 0x7600, 0, C},
        {"Ctrl+Home", SDL_SCANCODE_HOME, KMOD_LCTRL, Action::Key, 0x7700, 0, C},
        {"Ctrl+PgUp", SDL_SCANCODE_PAGEUP, KMOD_LCTRL, Action::Key, 0x8400, 0, C},
        {"Ctrl+Up has no variant", SDL_SCANCODE_UP, KMOD_LCTRL, Action::Key, 0x4800, 0, C},
        // the number pad: cursor keys without NumLock, digits and the point with it
        {"pad 7", SDL_SCANCODE_KP_7, KMOD_NONE, Action::Key, 0x4700, 0, 0},
        {"pad 8", SDL_SCANCODE_KP_8, KMOD_NONE, Action::Key, 0x4800, 0, 0},
        {"pad 3", SDL_SCANCODE_KP_3, KMOD_NONE, Action::Key, 0x5100, 0, 0},
        {"pad 0", SDL_SCANCODE_KP_0, KMOD_NONE, Action::Key, 0x5200, 0, 0},
        {"pad .", SDL_SCANCODE_KP_PERIOD, KMOD_NONE, Action::Key, 0x5300, 0, 0},
        {"pad 5 without NumLock", SDL_SCANCODE_KP_5, KMOD_NONE, Action::None, 0, 0, 0},
        {"NumLock pad 7", SDL_SCANCODE_KP_7, KMOD_NUM, Action::Key, '7', '7', 0},
        {"NumLock pad 5", SDL_SCANCODE_KP_5, KMOD_NUM, Action::Key, '5', '5', 0},
        {"NumLock pad 0", SDL_SCANCODE_KP_0, KMOD_NUM, Action::Key, '0', '0', 0},
        {"NumLock pad .", SDL_SCANCODE_KP_PERIOD, KMOD_NUM, Action::Key, '.', '.', 0},
        {"NumLock Shift pad 1", SDL_SCANCODE_KP_1, KMOD_NUM | KMOD_LSHIFT, Action::Key, '1', '1', S},
        {"NumLock Ctrl pad 7: Ctrl+Home", SDL_SCANCODE_KP_7, KMOD_NUM | KMOD_LCTRL, Action::Key, 0x7700, 0, C},
        {"NumLock Alt pad 9: PgUp", SDL_SCANCODE_KP_9, KMOD_NUM | KMOD_LALT, Action::Key, 0x4900, 0, A},
        {"NumLock leaves the cursor keys", SDL_SCANCODE_HOME, KMOD_NUM, Action::Key, 0x4700, 0, 0},
    };
    for (const Case& c : cases) check(c);
}

TEST(WindowKeys, WindowActionsAndKeysWithoutCode) {
    const Case cases[] = {
        {"Han/Yeong key", SDL_SCANCODE_LANG1, KMOD_NONE, Action::HanYeong, 0, 0, 0},
        {"Print Screen", SDL_SCANCODE_PRINTSCREEN, KMOD_NONE, Action::Screenshot, 0, 0, 0},
        {"Left Alt alone", SDL_SCANCODE_LALT, KMOD_LALT, Action::None, 0, 0, 0},
        {"Shift alone", SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, Action::None, 0, 0, 0},
        {"F13", SDL_SCANCODE_F13, KMOD_NONE, Action::None, 0, 0, 0},
        {"Menu key", SDL_SCANCODE_APPLICATION, KMOD_NONE, Action::None, 0, 0, 0},
    };
    for (const Case& c : cases) check(c);
    sdlkeys::State st;
    EXPECT_EQ(int(press(SDL_SCANCODE_A, KMOD_NONE, st, false).action), int(Action::None)) << "a release";
}

TEST(WindowKeys, RightAltAloneSwitchesOnItsRelease) {
    struct Step { SDL_Scancode scan; bool down; Uint16 mod; Action action; int code; };
    struct Seq { const char* what; std::vector<Step> steps; };
    const Seq seqs[] = {
        {"alone", {{SDL_SCANCODE_RALT, true, KMOD_RALT, Action::None, 0},
                   {SDL_SCANCODE_RALT, false, KMOD_NONE, Action::HanYeong, 0}}},
        {"twice", {{SDL_SCANCODE_RALT, true, KMOD_RALT, Action::None, 0},
                   {SDL_SCANCODE_RALT, false, KMOD_NONE, Action::HanYeong, 0},
                   {SDL_SCANCODE_RALT, false, KMOD_NONE, Action::None, 0},
                   {SDL_SCANCODE_RALT, true, KMOD_RALT, Action::None, 0},
                   {SDL_SCANCODE_RALT, false, KMOD_NONE, Action::HanYeong, 0}}},
        {"with a key: Alt+x and no switch",
         {{SDL_SCANCODE_RALT, true, KMOD_RALT, Action::None, 0},
          {SDL_SCANCODE_X, true, KMOD_RALT, Action::Key, 0x2D00},
          {SDL_SCANCODE_X, false, KMOD_RALT, Action::None, 0},
          {SDL_SCANCODE_RALT, false, KMOD_NONE, Action::None, 0}}},
        {"a key released meanwhile does not count",
         {{SDL_SCANCODE_A, true, KMOD_NONE, Action::Key, 'a'},
          {SDL_SCANCODE_RALT, true, KMOD_RALT, Action::None, 0},
          {SDL_SCANCODE_A, false, KMOD_RALT, Action::None, 0},
          {SDL_SCANCODE_RALT, false, KMOD_NONE, Action::HanYeong, 0}}},
        {"with Shift pressed after", {{SDL_SCANCODE_RALT, true, KMOD_RALT, Action::None, 0},
                                      {SDL_SCANCODE_LSHIFT, true, KMOD_RALT | KMOD_LSHIFT, Action::None, 0},
                                      {SDL_SCANCODE_RALT, false, KMOD_LSHIFT, Action::None, 0}}},
        {"Left Alt's release switches nothing", {{SDL_SCANCODE_LALT, true, KMOD_LALT, Action::None, 0},
                                                 {SDL_SCANCODE_LALT, false, KMOD_NONE, Action::None, 0}}},
    };
    for (const Seq& q : seqs) {
        SCOPED_TRACE(q.what);
        sdlkeys::State st;
        int i = 0;
        for (const Step& s : q.steps) {
            SCOPED_TRACE(i++);
            const sdlkeys::Result r = press(s.scan, s.mod, st, s.down);
            EXPECT_EQ(int(r.action), int(s.action));
            if (s.action == Action::Key) {
                EXPECT_EQ(r.key.code, s.code);
            }
        }
    }
}


TEST(WindowKeys, RightCtrlAloneTheHanjaKeyAndShiftInsert) {
    struct Step { SDL_Scancode scan; bool down; Uint16 mod; Action action; int code; };
    const std::vector<Step> alone = {{SDL_SCANCODE_RCTRL, true, KMOD_RCTRL, Action::None, 0},
                                     {SDL_SCANCODE_RCTRL, false, KMOD_NONE, Action::Key, keycode::Hanja}};
    const std::vector<Step> shortcut = {{SDL_SCANCODE_RCTRL, true, KMOD_RCTRL, Action::None, 0},
                                        {SDL_SCANCODE_V, true, KMOD_RCTRL, Action::Key, keycode::ctrl('V')},
                                        {SDL_SCANCODE_RCTRL, false, KMOD_NONE, Action::None, 0}};
    const std::vector<Step> left = {{SDL_SCANCODE_LCTRL, true, KMOD_LCTRL, Action::None, 0},
                                    {SDL_SCANCODE_LCTRL, false, KMOD_NONE, Action::None, 0}};
    for (const auto* seq : {&alone, &shortcut, &left}) {
        sdlkeys::State st;
        for (const Step& s : *seq) {
            const sdlkeys::Result r = press(s.scan, s.mod, st, s.down);
            EXPECT_EQ(int(r.action), int(s.action));
            if (s.action == Action::Key) {
                EXPECT_EQ(r.key.code, s.code);
            }
        }
    }
    const Case cases[] = {
        {"the Hanja key", SDL_SCANCODE_LANG2, KMOD_NONE, Action::Key, keycode::Hanja, 0, 0},
        {"F9", SDL_SCANCODE_F9, KMOD_NONE, Action::Key, keycode::F9, 0, 0},
        {"Shift+Insert", SDL_SCANCODE_INSERT, KMOD_LSHIFT, Action::Key, keycode::ShiftIns, 0, S},
        {"Shift+pad 0 without NumLock", SDL_SCANCODE_KP_0, KMOD_RSHIFT, Action::Key, keycode::ShiftIns, 0, S},
        {"Ctrl+v", SDL_SCANCODE_V, KMOD_LCTRL, Action::Key, keycode::ctrl('V'), 0, C},
        {"Ctrl+c", SDL_SCANCODE_C, KMOD_LCTRL, Action::Key, keycode::ctrl('C'), 0, C},
    };
    for (const Case& c : cases) check(c);
}

// The desktop's layout: the characters and shortcut letters it prints on a key,
// the key's US place beside them for Hangul and passwords.
TEST(WindowKeys, EnglishLettersByTheDesktopsLayout) {
    struct LayoutCase {
        const char* what;
        SDL_Scancode scan;
        SDL_Keycode sym;
        int shifted;
        Uint16 mod;
        int code, ascii;
    } cases[] = {
        {"QWERTZ z on the US y", SDL_SCANCODE_Y, 'z', 'Z', KMOD_NONE, 'z', 'y'},
        {"QWERTZ Shift+z", SDL_SCANCODE_Y, 'z', 'Z', KMOD_LSHIFT, 'Z', 'Y'},
        {"QWERTZ Caps z", SDL_SCANCODE_Y, 'z', 'Z', KMOD_CAPS, 'Z', 'y'},
        {"QWERTZ y on the US z", SDL_SCANCODE_Z, 'y', 'Y', KMOD_NONE, 'y', 'z'},
        {"QWERTZ Shift+2 is a quote", SDL_SCANCODE_2, '2', '"', KMOD_LSHIFT, '"', '@'},
        {"QWERTZ minus", SDL_SCANCODE_SLASH, '-', '_', KMOD_NONE, '-', '/'},
        {"QWERTZ sharp s falls back to the place", SDL_SCANCODE_MINUS, 0xDF, '?', KMOD_NONE, '-', '-'},
        {"QWERTZ < on the extra key", SDL_SCANCODE_NONUSBACKSLASH, '<', '>', KMOD_NONE, '<', 0},
        {"AZERTY a on the US q", SDL_SCANCODE_Q, 'a', 'A', KMOD_NONE, 'a', 'q'},
        {"AZERTY the 1 key", SDL_SCANCODE_1, '&', '1', KMOD_NONE, '&', '1'},
        {"AZERTY Shift on the 1 key", SDL_SCANCODE_1, '&', '1', KMOD_LSHIFT, '1', '!'},
        {"Dvorak o on the US s", SDL_SCANCODE_S, 'o', 'O', KMOD_NONE, 'o', 's'},
        {"a Shift form not known: the capital", SDL_SCANCODE_Y, 'z', 0, KMOD_LSHIFT, 'Z', 'Y'},
        // shortcuts by the printed letter
        {"QWERTZ Alt+z", SDL_SCANCODE_Y, 'z', 'Z', KMOD_LALT, keycode::alt(keycode::scan::Z), 0},
        {"QWERTZ Ctrl+z", SDL_SCANCODE_Y, 'z', 'Z', KMOD_LCTRL, keycode::ctrl('Z'), 0},
        {"AZERTY Ctrl+a", SDL_SCANCODE_Q, 'a', 'A', KMOD_LCTRL, keycode::ctrl('A'), 0},
        {"Dvorak Alt+x on the US b", SDL_SCANCODE_B, 'x', 'X', KMOD_LALT, keycode::alt(keycode::scan::X), 0},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        sdlkeys::State st;
        sdlkeys::Press p;
        p.scan = c.scan;
        p.sym = c.sym;
        p.shifted = c.shifted;
        p.mod = c.mod;
        const sdlkeys::Result r = sdlkeys::translate(p, st);
        ASSERT_EQ(int(r.action), int(Action::Key));
        EXPECT_EQ(r.key.code, c.code);
        EXPECT_EQ(r.key.ascii, c.ascii);
    }
}
}  // namespace
