// The frame buffer behind the screen library, for the hosts and for tests.
#pragma once

#include <cstdint>

namespace screen {
extern uint8_t pixels[480][640];
extern uint8_t palette[768];  // R, G, B, 0..255
void set_palette(const uint8_t* rgb768);
void touch();                     // something changed, anywhere
void touch_rows(int y0, int y1);  // something changed in rows y0 <= y < y1
bool dirty();
// The rows that may have changed since clear_dirty(), y0 <= y < y1: all of them after
// touch() or a palette change, none (y0 == y1) when nothing changed.
void dirty_rows(int& y0, int& y1);
void clear_dirty();
// Loads the default palette from the data folder (marubyeol.pal); a grey ramp if missing.
void load_default_palette();
// Writes the screen as a PNG; returns false on failure.
bool save_png(const char* path);
}  // namespace screen
