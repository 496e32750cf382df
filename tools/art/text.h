// Text drawn into pictures from TrueType fonts (FreeType), as pixel masks.
#pragma once

#include "canvas.h"

#include <cstdint>
#include <string>
#include <vector>

namespace art {

// Coverage 0..255 per pixel; `baseline` is the row of the text's baseline.
struct Mask {
    int w = 0, h = 0, baseline = 0;
    std::vector<uint8_t> a;
    uint8_t at(int x, int y) const { return (x >= 0 && y >= 0 && x < w && y < h) ? a[size_t(y) * size_t(w) + size_t(x)] : 0; }
    bool on(int x, int y) const { return at(x, y) >= 128; }
};

class Font {
public:
    explicit Font(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The UTF-8 text at `px` pixels; mono gives hard pixel edges. `tracking` adds
    // pixels between characters.
    Mask render(const std::string& utf8, int px, bool mono = true, int tracking = 0) const;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    void* face_ = nullptr;
};

// Grows the set pixels by r (round pen).
Mask dilate(const Mask& m, int r);
// Adds a margin of `pad` empty pixels on every side.
Mask pad(const Mask& m, int p);
// Pixels whose coverage is at least `threshold` get the ink; (x, y) is the mask's top-left.
void draw_mask(Canvas& c, const Mask& m, int x, int y, const Ink& ink, int threshold = 128);
// Tight box of the set pixels.
bool mask_bounds(const Mask& m, int& x0, int& y0, int& x1, int& y1);

}  // namespace art
