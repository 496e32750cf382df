// The window's keys: an SDL key event made the key the program reads (the BIOS code of
// a PC keyboard, taken by the key's place) or an action of the window. The character a
// key types, and the letter of an Alt or Ctrl shortcut, follow the desktop's layout
// where it puts printable ASCII there (QWERTZ, AZERTY, Dvorak); the key's place on a US
// keyboard goes along in `ascii`, for Hangul and passwords, and stands in for the rest.
#pragma once

#include <SDL.h>

#include "../platform/host.h"

namespace sdlkeys {

// One key event of the window.
struct Press {
    bool down = true;                              // pressed (false: released)
    SDL_Scancode scan = SDL_SCANCODE_UNKNOWN;      // the key's place
    SDL_Keycode sym = SDLK_UNKNOWN;                // what the desktop's layout makes of it
    int shifted = 0;                               // the layout's symbol with Shift (0: not known)
    Uint16 mod = KMOD_NONE;                        // the modifiers and locks held
};

// What the keys leave for the next event: Right Alt or Right Ctrl pressed with no key
// since, so that its release alone switches Hangul and English, or asks for Hanja.
struct State {
    bool ralt_alone = false;
    bool rctrl_alone = false;
};

enum class Action {
    None,        // nothing for the program (a release, a modifier, a key with no code)
    Key,         // `key` goes to the program
    HanYeong,    // switch Hangul and English
    Fullscreen,  // Alt+Enter: full screen on or off
    Screenshot,  // Print Screen
};

struct Result {
    Action action = Action::None;
    host::KeyEvent key;  // with Action::Key
};

// The meaning of one key event; `state` is read and updated. Depends on nothing else.
Result translate(const Press& press, State& state);

}  // namespace sdlkeys
