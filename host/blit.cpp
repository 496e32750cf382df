#include "blit.h"

#include <bit>
#include <cstring>

namespace blit {
namespace {
static_assert(std::endian::native == std::endian::little, "the byte of a word is found from its low end");
static_assert(640 % 8 == 0);

uint64_t word(const uint8_t* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// Of two rows known to differ: the first column that differs, and one past the last;
// 8 bytes a step.
int first_difference(const uint8_t* a, const uint8_t* b) {
    int x = 0;
    while (word(a + x) == word(b + x)) x += 8;
    return x + std::countr_zero(word(a + x) ^ word(b + x)) / 8;
}

int end_of_difference(const uint8_t* a, const uint8_t* b) {
    int x = 640 - 8;
    while (word(a + x) == word(b + x)) x -= 8;
    return x + 8 - std::countl_zero(word(a + x) ^ word(b + x)) / 8;
}
}  // namespace

void scale32(const uint8_t (*src)[640], const uint32_t* lut, uint8_t* dst, int pitch, int scale) {
    scale32(src, lut, dst, pitch, scale, 0, 0, 640, 480);
}

void scale32(const uint8_t (*src)[640], const uint32_t* lut, uint8_t* dst, int pitch, int scale, int x0, int y0,
             int x1, int y1) {
    for (int y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(dst + size_t(y) * size_t(scale) * size_t(pitch)) + x0 * scale;
        const uint8_t* s = src[y] + x0;
        const int n = x1 - x0;
        if (scale == 2) {
            for (int x = 0; x < n; ++x) {
                uint32_t c = lut[s[x]];
                row[2 * x] = c;
                row[2 * x + 1] = c;
            }
        } else {
            for (int x = 0; x < n; ++x) {
                uint32_t c = lut[s[x]];
                for (int k = 0; k < scale; ++k) row[x * scale + k] = c;
            }
        }
        for (int k = 1; k < scale; ++k)
            std::memcpy(reinterpret_cast<uint8_t*>(row) + size_t(k) * size_t(pitch), row, size_t(n * scale) * 4);
    }
}

std::vector<Rect> changes(const uint8_t (*now)[640], const uint8_t (*shown)[640], int join, int y0, int y1) {
    std::vector<Rect> out;
    int last = -1;  // the last changed row of the open band
    for (int y = y0 < 0 ? 0 : y0; y < y1 && y < 480; ++y) {
        const uint8_t* a = now[y];
        const uint8_t* b = shown[y];
        if (std::memcmp(a, b, 640) == 0) continue;
        const int x0 = first_difference(a, b), x1 = end_of_difference(a, b);
        if (last >= 0 && y - last <= join) {
            Rect& r = out.back();
            r.x0 = x0 < r.x0 ? x0 : r.x0;
            r.x1 = x1 > r.x1 ? x1 : r.x1;
            r.y1 = y + 1;
        } else {
            out.push_back(Rect{x0, y, x1, y + 1});
        }
        last = y;
    }
    return out;
}
}  // namespace blit
