// Turns the 640 x 480 palette indices into 32-bit window pixels, scaled by a whole factor.
#pragma once

#include <cstdint>
#include <vector>

namespace blit {
// lut: 256 pixel values in the window's format; dst: the top-left pixel of the
// 640*scale x 480*scale area; pitch: bytes per destination row.
void scale32(const uint8_t (*src)[640], const uint32_t* lut, uint8_t* dst, int pitch, int scale);
// The same for the screen rectangle x0 <= x < x1, y0 <= y < y1 only; dst is still the
// top-left pixel of the whole area.
void scale32(const uint8_t (*src)[640], const uint32_t* lut, uint8_t* dst, int pitch, int scale, int x0, int y0,
             int x1, int y1);

// A screen rectangle x0 <= x < x1, y0 <= y < y1.
struct Rect {
    int x0, y0, x1, y1;
};
// Where `now` differs from `shown` in rows y0 <= y < y1: bands of changed rows, each
// narrowed to the columns that changed in it. Bands fewer than `join` rows apart are
// taken as one.
std::vector<Rect> changes(const uint8_t (*now)[640], const uint8_t (*shown)[640], int join = 16, int y0 = 0,
                          int y1 = 480);
}
