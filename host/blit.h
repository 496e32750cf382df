// Turns the 640 x 480 palette indices into 32-bit window pixels, scaled by a whole factor.
#pragma once

#include <cstdint>

namespace blit {
// lut: 256 pixel values in the window's format; dst: the top-left pixel of the
// 640*scale x 480*scale area; pitch: bytes per destination row.
void scale32(const uint8_t (*src)[640], const uint32_t* lut, uint8_t* dst, int pitch, int scale);
}
