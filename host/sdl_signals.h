// The signals that ask the program to end (SIGTERM, SIGHUP, SIGINT). Blocked in every
// thread (before any starts) and taken by one thread, which hands the first to the event
// loop as an event; the program then leaves without asking, unsaved text kept in its
// copy. Another one, or one before the window is up, ends it the default way.
#pragma once

#include <SDL.h>

namespace ending {
// Blocks the signals and starts the thread that takes them: before any other thread.
void listen();
// The SDL event type the signals come as, once the window is up (0: none yet).
void set_event(Uint32 type);
Uint32 event();
}  // namespace ending
