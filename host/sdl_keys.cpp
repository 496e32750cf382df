#include "sdl_keys.h"

#include <cctype>

#include "../platform/keycodes.h"
#include "uskeys.h"

namespace sdlkeys {
namespace {
namespace scan = keycode::scan;

int scan_of(SDL_Scancode s) {
    switch (s) {
    case SDL_SCANCODE_ESCAPE: return scan::Esc;
    case SDL_SCANCODE_1: return 0x02; case SDL_SCANCODE_2: return 0x03; case SDL_SCANCODE_3: return 0x04;
    case SDL_SCANCODE_4: return 0x05; case SDL_SCANCODE_5: return 0x06; case SDL_SCANCODE_6: return 0x07;
    case SDL_SCANCODE_7: return 0x08; case SDL_SCANCODE_8: return 0x09; case SDL_SCANCODE_9: return 0x0A;
    case SDL_SCANCODE_0: return 0x0B; case SDL_SCANCODE_MINUS: return 0x0C; case SDL_SCANCODE_EQUALS: return 0x0D;
    case SDL_SCANCODE_BACKSPACE: return scan::Backspace; case SDL_SCANCODE_TAB: return scan::Tab;
    case SDL_SCANCODE_Q: return scan::Q; case SDL_SCANCODE_W: return scan::W; case SDL_SCANCODE_E: return scan::E;
    case SDL_SCANCODE_R: return scan::R; case SDL_SCANCODE_T: return scan::T; case SDL_SCANCODE_Y: return scan::Y;
    case SDL_SCANCODE_U: return scan::U; case SDL_SCANCODE_I: return scan::I; case SDL_SCANCODE_O: return scan::O;
    case SDL_SCANCODE_P: return scan::P; case SDL_SCANCODE_LEFTBRACKET: return 0x1A; case SDL_SCANCODE_RIGHTBRACKET: return 0x1B;
    case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: return scan::Enter;
    case SDL_SCANCODE_A: return scan::A; case SDL_SCANCODE_S: return scan::S; case SDL_SCANCODE_D: return scan::D;
    case SDL_SCANCODE_F: return scan::F; case SDL_SCANCODE_G: return scan::G; case SDL_SCANCODE_H: return scan::H;
    case SDL_SCANCODE_J: return scan::J; case SDL_SCANCODE_K: return scan::K; case SDL_SCANCODE_L: return scan::L;
    case SDL_SCANCODE_SEMICOLON: return 0x27; case SDL_SCANCODE_APOSTROPHE: return 0x28; case SDL_SCANCODE_GRAVE: return 0x29;
    case SDL_SCANCODE_BACKSLASH: return 0x2B; case SDL_SCANCODE_Z: return scan::Z; case SDL_SCANCODE_X: return scan::X;
    case SDL_SCANCODE_C: return scan::C; case SDL_SCANCODE_V: return scan::V; case SDL_SCANCODE_B: return scan::B;
    case SDL_SCANCODE_N: return scan::N; case SDL_SCANCODE_M: return scan::M; case SDL_SCANCODE_COMMA: return 0x33;
    case SDL_SCANCODE_PERIOD: return 0x34; case SDL_SCANCODE_SLASH: return 0x35; case SDL_SCANCODE_SPACE: return scan::Space;
    case SDL_SCANCODE_F1: return scan::F1; case SDL_SCANCODE_F2: return scan::F2; case SDL_SCANCODE_F3: return scan::F3;
    case SDL_SCANCODE_F4: return scan::F4; case SDL_SCANCODE_F5: return scan::F5; case SDL_SCANCODE_F6: return scan::F6;
    case SDL_SCANCODE_F7: return scan::F7; case SDL_SCANCODE_F8: return scan::F8; case SDL_SCANCODE_F9: return scan::F9;
    case SDL_SCANCODE_F10: return scan::F10; case SDL_SCANCODE_F11: return scan::F11; case SDL_SCANCODE_F12: return scan::F12;
    case SDL_SCANCODE_HOME: case SDL_SCANCODE_KP_7: return scan::Home;
    case SDL_SCANCODE_UP: case SDL_SCANCODE_KP_8: return scan::Up;
    case SDL_SCANCODE_PAGEUP: case SDL_SCANCODE_KP_9: return scan::PgUp;
    case SDL_SCANCODE_LEFT: case SDL_SCANCODE_KP_4: return scan::Left;
    case SDL_SCANCODE_RIGHT: case SDL_SCANCODE_KP_6: return scan::Right;
    case SDL_SCANCODE_END: case SDL_SCANCODE_KP_1: return scan::End;
    case SDL_SCANCODE_DOWN: case SDL_SCANCODE_KP_2: return scan::Down;
    case SDL_SCANCODE_PAGEDOWN: case SDL_SCANCODE_KP_3: return scan::PgDn;
    case SDL_SCANCODE_INSERT: case SDL_SCANCODE_KP_0: return scan::Ins;
    case SDL_SCANCODE_DELETE: case SDL_SCANCODE_KP_PERIOD: return scan::Del;
    default: return 0;
    }
}

// Extended keys: scan code x 256, with the Ctrl variants of the PC BIOS.
int extended(int scan, int mods) {
    if (mods & host::kCtrl) {
        switch (scan) {
        case scan::Left: return keycode::CtrlLeft; case scan::Right: return keycode::CtrlRight;
        case scan::Home: return keycode::CtrlHome; case scan::End: return keycode::CtrlEnd;
        case scan::PgUp: return keycode::CtrlPgUp; case scan::PgDn: return keycode::CtrlPgDn;
        default: break;
        }
    }
    const bool fkey = scan >= scan::F1 && scan <= scan::F10;
    if ((mods & host::kShift) && fkey) return keycode::shift_f(scan - scan::F1 + 1);
    if ((mods & host::kCtrl) && fkey) return keycode::ctrl_f(scan - scan::F1 + 1);
    if ((mods & host::kAlt) && fkey) return keycode::alt_f(scan - scan::F1 + 1);
    return keycode::extended(scan);
}

// The number pad with NumLock on types digits and the point, as on a PC; 0 for others.
int keypad_char(SDL_Scancode sc) {
    switch (sc) {
    case SDL_SCANCODE_KP_0: return '0';
    case SDL_SCANCODE_KP_1: return '1';
    case SDL_SCANCODE_KP_2: return '2';
    case SDL_SCANCODE_KP_3: return '3';
    case SDL_SCANCODE_KP_4: return '4';
    case SDL_SCANCODE_KP_5: return '5';
    case SDL_SCANCODE_KP_6: return '6';
    case SDL_SCANCODE_KP_7: return '7';
    case SDL_SCANCODE_KP_8: return '8';
    case SDL_SCANCODE_KP_9: return '9';
    case SDL_SCANCODE_KP_PERIOD: return '.';
    default: return 0;
    }
}

Result key(const host::KeyEvent& ev) {
    Result r;
    r.action = Action::Key;
    r.key = ev;
    return r;
}

Result action(Action a) {
    Result r;
    r.action = a;
    return r;
}

bool printable(int c) { return c >= 32 && c < 127; }

// The character the desktop's layout puts on the key (with Shift when `shift`), when it
// is printable ASCII; else 0. A letter's Shift form is its capital when not known.
int layout_char(const Press& p, bool shift) {
    const int base = int(p.sym);
    if (!printable(base)) return 0;
    if (!shift) return base;
    if (printable(p.shifted)) return p.shifted;
    return std::isalpha(base) ? std::toupper(base) : 0;
}

// The letter printed on the key by the layout, else by its US place; 0 for none.
int shortcut_letter(const Press& p, int us_char) {
    const int base = int(p.sym);
    if (base >= 'a' && base <= 'z') return base;
    return us_char && std::isalpha(us_char) ? std::tolower(us_char) : 0;
}
}  // namespace

Result translate(const Press& press, State& state) {
    const SDL_Scancode sc = press.scan;
    const Uint16 km = press.mod;
    if (!press.down) {
        if (sc == SDL_SCANCODE_RALT && state.ralt_alone) {
            state.ralt_alone = false;
            return action(Action::HanYeong);
        }
        if (sc == SDL_SCANCODE_RCTRL && state.rctrl_alone) {
            state.rctrl_alone = false;
            host::KeyEvent ev;
            ev.code = keycode::Hanja;
            return key(ev);
        }
        return {};
    }
    if (sc == SDL_SCANCODE_RALT || sc == SDL_SCANCODE_RCTRL) {
        state.ralt_alone = sc == SDL_SCANCODE_RALT;
        state.rctrl_alone = sc == SDL_SCANCODE_RCTRL;
        return {};
    }
    state.ralt_alone = false;
    state.rctrl_alone = false;
    if (sc == SDL_SCANCODE_LANG1) return action(Action::HanYeong);
    if (sc == SDL_SCANCODE_LANG2) {
        host::KeyEvent ev;
        ev.code = keycode::Hanja;
        return key(ev);
    }
    if (sc == SDL_SCANCODE_RETURN && (km & KMOD_ALT)) return action(Action::Fullscreen);
    // Print Screen is often the desktop's own screenshot key: F12 as well
    if (sc == SDL_SCANCODE_PRINTSCREEN || (sc == SDL_SCANCODE_F12 && !(km & (KMOD_SHIFT | KMOD_CTRL | KMOD_ALT))))
        return action(Action::Screenshot);

    host::KeyEvent ev;
    if (km & KMOD_SHIFT) ev.mods |= host::kShift;
    if (km & KMOD_CTRL) ev.mods |= host::kCtrl;
    if (km & KMOD_ALT) ev.mods |= host::kAlt;
    if (km & KMOD_CAPS) ev.mods |= host::kCaps;
    if ((km & KMOD_NUM) && !(km & (KMOD_CTRL | KMOD_ALT))) {
        if (int digit = keypad_char(sc)) {
            ev.code = digit;
            ev.ascii = digit;
            return key(ev);
        }
    }
    int scan = scan_of(sc);
    bool shift = ev.mods & host::kShift;
    // a key with no place on a US keyboard types what the layout puts there, if anything
    const int typed = scan ? 0 : layout_char(press, shift);
    if (scan == 0 && (!typed || (ev.mods & (host::kAlt | host::kCtrl)))) return {};
    int ch = scan ? uskeys::char_of(scan, shift) : 0;
    if (ev.mods & host::kAlt) {
        int letter = shortcut_letter(press, ch);
        ev.code = uskeys::alt_code(letter ? uskeys::of_char(letter).scan : scan);
        if (!ev.code) ev.code = extended(scan, ev.mods);
    } else if (ev.mods & host::kCtrl) {
        int letter = ch ? shortcut_letter(press, ch) : 0;
        if (letter) ev.code = letter - 'a' + 1;
        else if (scan == scan::Enter) ev.code = 10;
        else if (!ch) ev.code = extended(scan, ev.mods);
        else return {};
    } else if (ch || typed) {
        // the layout's character where it is printable ASCII, else the US one
        int c = layout_char(press, shift);
        if (!c) c = ch;
        ev.ascii = ch;
        ev.code = c;
        if ((ev.mods & host::kCaps) && std::isalpha(c))
            ev.code = shift ? std::tolower(c) : std::toupper(c);
    } else if (scan == scan::Ins && shift) ev.code = keycode::ShiftIns;
    else if (scan == scan::Esc) ev.code = keycode::Esc;
    else if (scan == scan::Backspace) ev.code = keycode::Backspace;
    else if (scan == scan::Tab) ev.code = shift ? keycode::ShiftTab : keycode::Tab;
    else if (scan == scan::Enter) ev.code = keycode::Enter;
    else ev.code = extended(scan, ev.mods);
    return key(ev);
}

}  // namespace sdlkeys
