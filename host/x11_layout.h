// The desktop's keyboard layout on X11: what a key gives with Shift, by what it gives
// without (SDL tells the latter alone).
#pragma once

#include <SDL.h>

#include <array>

namespace x11layout {
class Shifted {
public:
    // Reads the layout of the window's X server; false when the window is not on X11.
    bool open(SDL_Window* win);
    // Reads it again (after the desktop's layout changed).
    void reload();
    // The printable ASCII the key whose plain symbol is `sym` gives with Shift, or 0.
    int of(int sym) const { return sym >= 32 && sym < 127 ? table_[size_t(sym)] : 0; }

private:
    void* display_ = nullptr;
    std::array<char, 128> table_{};
};
}  // namespace x11layout
