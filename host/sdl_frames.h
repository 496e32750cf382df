// The window's frames: the 640 x 480 screen scaled by a whole factor onto the window's
// surface, sending only the rows that changed since the frame before where it can.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

namespace sdlframes {

class Frames {
public:
    // Converts and sends what changed since the last frame: the rows that changed, or the
    // whole screen after a palette change, a new window surface or whole(). Small areas
    // go with XPutImage when `x11_put` (x11put::open succeeded). True when a frame was
    // sent.
    bool draw(SDL_Window* win, bool x11_put);
    // The next frame sends the whole screen (the window was uncovered or resized).
    void whole() { whole_ = true; }

private:
    SDL_Surface* converter(int scale);

    static constexpr size_t kMaxRects = 16;
    SDL_Surface* conv_ = nullptr;       // for window formats other than 32 bits
    uint8_t shown_[480][640] = {};      // the screen as the window shows it
    uint8_t shown_palette_[768] = {};
    uint32_t lut_[256] = {};            // the palette in the window's pixel format
    SDL_Surface* shown_surface_ = nullptr;
    int shown_w_ = 0, shown_h_ = 0;
    bool whole_ = true;                 // the next frame sends the whole screen
};

}  // namespace sdlframes
