// The X connection and window behind an SDL window, for the window's own X11 paths.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

// False when the window is not on X11.
inline bool x11_window_of(SDL_Window* win, Display*& display, Window& window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(win, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display) return false;
    display = info.info.x11.display;
    window = info.info.x11.window;
    return true;
}
