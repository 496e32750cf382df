#include "x11_put.h"

#include "x11_window.h"

#include <X11/Xutil.h>

namespace x11put {
namespace {
Display* g_display = nullptr;
Window g_window = 0;
Visual* g_visual = nullptr;
int g_depth = 0;
GC g_gc = nullptr;
// Above this many bytes a frame goes through SDL's shared memory, cheaper for big areas.
constexpr long kMaxBytes = 128 * 1024;

// The server keeps pixels of this depth in 32 bits.
bool depth_is_32_bits(Display* d, int depth) {
    int n = 0;
    XPixmapFormatValues* f = XListPixmapFormats(d, &n);
    bool ok = false;
    for (int i = 0; i < n; ++i) ok = ok || (f[i].depth == depth && f[i].bits_per_pixel == 32);
    if (f) XFree(f);
    return ok;
}
}  // namespace

bool open(SDL_Window* win) {
    Display* d = nullptr;
    Window w = 0;
    if (!x11_window_of(win, d, w)) return false;
    XWindowAttributes at;
    if (!XGetWindowAttributes(d, w, &at) || !depth_is_32_bits(d, at.depth)) return false;
    g_display = d;
    g_window = w;
    g_visual = at.visual;
    g_depth = at.depth;
    g_gc = XCreateGC(g_display, g_window, 0, nullptr);
    return g_gc != nullptr;
}

bool send(SDL_Surface* s, const SDL_Rect* rects, int n) {
    if (!g_gc || s->format->BytesPerPixel != 4) return false;
    // the surface is in the visual's masks, as SDL made it for this window
    if (s->format->Rmask != g_visual->red_mask || s->format->Gmask != g_visual->green_mask ||
        s->format->Bmask != g_visual->blue_mask)
        return false;
    long bytes = 0;
    for (int i = 0; i < n; ++i) bytes += long(rects[i].w) * long(rects[i].h) * 4;
    if (bytes > kMaxBytes) return false;
    XImage* img = XCreateImage(g_display, g_visual, unsigned(g_depth), ZPixmap, 0, static_cast<char*>(s->pixels),
                               unsigned(s->w), unsigned(s->h), 32, s->pitch);
    if (!img) return false;
    img->byte_order = SDL_BYTEORDER == SDL_BIG_ENDIAN ? MSBFirst : LSBFirst;  // the surface's, Xlib turns it
    for (int i = 0; i < n; ++i)
        XPutImage(g_display, g_window, g_gc, img, rects[i].x, rects[i].y, rects[i].x, rects[i].y, unsigned(rects[i].w),
                  unsigned(rects[i].h));
    img->data = nullptr;  // the surface's own
    XDestroyImage(img);
    XFlush(g_display);
    return true;
}

}  // namespace x11put
