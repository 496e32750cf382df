// The frame buffer behind the screen library, for the hosts and for tests.
#pragma once

#include <cstdint>

namespace screen {
extern uint8_t pixels[480][640];
extern uint8_t palette[768];  // R, G, B, 0..255
void set_palette(const uint8_t* rgb768);
void touch();            // something changed
bool dirty();
void clear_dirty();
// Loads the default palette from the data folder (marubyeol.pal); a grey ramp if missing.
void load_default_palette();
// Writes the screen as a PNG; returns false on failure.
bool save_png(const char* path);
}  // namespace screen
