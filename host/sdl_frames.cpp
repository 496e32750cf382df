#include "sdl_frames.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "../platform/screen.h"
#include "blit.h"
#include "x11_put.h"

namespace sdlframes {

bool Frames::draw(SDL_Window* win, bool x11_put) {
    SDL_Surface* s = SDL_GetWindowSurface(win);
    if (!s) return false;
    int rows0 = 0, rows1 = 0;
    screen::dirty_rows(rows0, rows1);
    screen::clear_dirty();
    if (s->w < 640 || s->h < 480) return false;  // too small to show the screen whole
    if (s != shown_surface_ || s->w != shown_w_ || s->h != shown_h_ ||
        std::memcmp(shown_palette_, screen::palette, sizeof shown_palette_) != 0)
        whole_ = true;
    int scale = std::max(1, std::min(s->w / 640, s->h / 480));
    int ox = (s->w - 640 * scale) / 2, oy = (s->h - 480 * scale) / 2;
    if (s->format->BytesPerPixel != 4) whole_ = true;
    std::vector<blit::Rect> parts;
    if (!whole_) {
        parts = blit::changes(screen::pixels, shown_, 16, rows0, rows1);
        if (parts.empty()) return false;
        if (parts.size() > kMaxRects) whole_ = true;
    }
    SDL_Surface* target = s->format->BytesPerPixel == 4 ? s : converter(scale);
    if (!target) {
        whole_ = true;
        return false;
    }
    // the colours change only with the palette or the surface, and both redraw it whole
    if (whole_)
        for (int i = 0; i < 256; ++i)
            lut_[i] = SDL_MapRGB(target->format, screen::palette[i * 3], screen::palette[i * 3 + 1], screen::palette[i * 3 + 2]);
    const uint32_t* lut = lut_;
    SDL_LockSurface(target);
    if (target == s) {
        uint8_t* at = static_cast<uint8_t*>(s->pixels) + size_t(oy) * size_t(s->pitch) + size_t(ox) * 4;
        if (whole_) {
            if (ox > 0 || oy > 0) std::memset(s->pixels, 0, size_t(s->pitch) * size_t(s->h));
            blit::scale32(screen::pixels, lut, at, s->pitch, scale);
        } else {
            for (const blit::Rect& r : parts) blit::scale32(screen::pixels, lut, at, s->pitch, scale, r.x0, r.y0, r.x1, r.y1);
        }
    } else {
        // other window formats: draw in 32 bits and let SDL convert
        blit::scale32(screen::pixels, lut, static_cast<uint8_t*>(target->pixels), target->pitch, scale);
    }
    SDL_UnlockSurface(target);
    if (target != s) {
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
        SDL_Rect at{ox, oy, 640 * scale, 480 * scale};
        SDL_BlitSurface(target, nullptr, s, &at);
    }
    if (whole_) {
        SDL_UpdateWindowSurface(win);
    } else {
        SDL_Rect rects[kMaxRects];
        int n = 0;
        for (const blit::Rect& r : parts)
            rects[n++] = SDL_Rect{ox + r.x0 * scale, oy + r.y0 * scale, (r.x1 - r.x0) * scale, (r.y1 - r.y0) * scale};
        // small areas go with the request, without waiting for the X server
        if (!(x11_put && x11put::send(s, rects, n))) SDL_UpdateWindowSurfaceRects(win, rects, n);
    }
    if (whole_) std::memcpy(shown_, screen::pixels, sizeof shown_);
    for (const blit::Rect& r : parts)
        std::memcpy(shown_[r.y0], screen::pixels[r.y0], size_t(r.y1 - r.y0) * sizeof shown_[0]);
    std::memcpy(shown_palette_, screen::palette, sizeof shown_palette_);
    shown_surface_ = s;
    shown_w_ = s->w;
    shown_h_ = s->h;
    whole_ = false;
    return true;
}

// The 32-bit surface that other window formats are drawn through.
SDL_Surface* Frames::converter(int scale) {
    if (!conv_ || conv_->w != 640 * scale) {
        if (conv_) SDL_FreeSurface(conv_);
        conv_ = SDL_CreateRGBSurfaceWithFormat(0, 640 * scale, 480 * scale, 32, SDL_PIXELFORMAT_ARGB8888);
    }
    return conv_;
}

}  // namespace sdlframes
