// The key queue between the host and the program's key reads.
#pragma once

#include "host.h"

namespace keys {
// Waits for the next key event and returns it, a window close or an end signal
// included. Presents the screen before waiting.
void read(host::KeyEvent& ev);
// True when a key is waiting.
bool waiting();
}  // namespace keys
