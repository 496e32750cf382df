#include "x11_layout.h"

#include <X11/XKBlib.h>

#include "x11_window.h"

namespace x11layout {
bool Shifted::open(SDL_Window* win) {
    Display* d = nullptr;
    Window w = 0;
    if (!x11_window_of(win, d, w)) return false;
    display_ = d;
    reload();
    return true;
}

void Shifted::reload() {
    table_.fill(0);
    auto* d = static_cast<Display*>(display_);
    if (!d) return;
    XkbStateRec state{};
    int group = XkbGetState(d, XkbUseCoreKbd, &state) == Success ? state.group : 0;
    int min = 0, max = 0;
    XDisplayKeycodes(d, &min, &max);
    for (int kc = min; kc <= max; ++kc) {
        // Latin-1 keysyms below 0x7F are their ASCII codes
        KeySym plain = XkbKeycodeToKeysym(d, KeyCode(kc), group, 0);
        KeySym shifted = XkbKeycodeToKeysym(d, KeyCode(kc), group, 1);
        if (plain < 32 || plain >= 127 || shifted < 32 || shifted >= 127) continue;
        if (!table_[plain]) table_[plain] = char(shifted);
    }
}
}  // namespace x11layout
