// Waiting for window events on X11 without SDL's event wait. SDL's wait sends itself a
// message through the X server for every event it queues while waiting (a second round
// trip and wake-up for each key press and release); this waits on the X connection and on
// a wake-up of our own instead.
#pragma once

#include <SDL.h>

namespace x11wait {
// Takes the X connection of the window; false when the window is not on X11.
bool open(SDL_Window* win);
// True when events have come: queued by Xlib, or readable on the connection. Sends what
// is still to send first.
bool pending();
// Sleeps until the connection is readable, wake() is called or timeout_ms passes (< 0:
// no time-out).
void block(int timeout_ms);
// From any thread: ends the present or the next block().
void wake();
// The X server went away (the session ended, the server failed): Xlib cannot go on, and
// its own handler ends the process at once. `end` is called instead, to end as at any
// other exit (Xlib still ends the process if it returns).
void on_display_lost(void (*end)());
}  // namespace x11wait
