#include "blit.h"

#include <cstring>

namespace blit {
void scale32(const uint8_t (*src)[640], const uint32_t* lut, uint8_t* dst, int pitch, int scale) {
    for (int y = 0; y < 480; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(dst + size_t(y) * size_t(scale) * size_t(pitch));
        const uint8_t* s = src[y];
        if (scale == 2) {
            for (int x = 0; x < 640; ++x) {
                uint32_t c = lut[s[x]];
                row[2 * x] = c;
                row[2 * x + 1] = c;
            }
        } else {
            for (int x = 0; x < 640; ++x) {
                uint32_t c = lut[s[x]];
                for (int k = 0; k < scale; ++k) row[x * scale + k] = c;
            }
        }
        for (int k = 1; k < scale; ++k)
            std::memcpy(reinterpret_cast<uint8_t*>(row) + size_t(k) * size_t(pitch), row, size_t(640 * scale) * 4);
    }
}
}  // namespace blit
