// The window's host: the SDL window with its frames, keys, mouse and audio.
#pragma once

#include <string>

#include "options.h"

namespace sdlhost {
// Opens the window and makes it the program's host. False when there is no window (the
// reason in SDL_GetError()): a host that has no display is set instead.
bool start(const options::Window& opt, const std::string& data_dir);
}  // namespace sdlhost
