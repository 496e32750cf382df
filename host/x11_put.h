// Sending small changed areas of the window surface to an X11 window with XPutImage: the
// pixels go with the request, so nothing waits for the X server, where SDL's update of
// the surface (shared memory) waits for a reply to every update.
#pragma once

#include <SDL.h>

namespace x11put {
// Takes the window's X connection, window and visual; false when not on X11.
bool open(SDL_Window* win);
// Sends the rectangles of `surface` (the window's surface, 32 bits a pixel); false when
// it could not, and nothing was sent.
bool send(SDL_Surface* surface, const SDL_Rect* rects, int n);
}  // namespace x11put
