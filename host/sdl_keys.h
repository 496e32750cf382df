// The window's keys: an SDL key event made the key the program reads (the BIOS code of
// a PC keyboard with a US layout, taken by the key's place) or an action of the window.
#pragma once

#include <SDL.h>

#include "../platform/host.h"

namespace sdlkeys {

// One key event of the window.
struct Press {
    bool down = true;                              // pressed (false: released)
    SDL_Scancode scan = SDL_SCANCODE_UNKNOWN;      // the key's place
    SDL_Keycode sym = SDLK_UNKNOWN;                // what the desktop's layout makes of it
    Uint16 mod = KMOD_NONE;                        // the modifiers and locks held
};

// What the keys leave for the next event: Right Alt pressed with no key since, so that
// its release alone switches Hangul and English.
struct State {
    bool ralt_alone = false;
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
