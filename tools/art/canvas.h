// An 8-bit indexed drawing surface with the few shapes pixel art needs:
// solid and dithered fills, lines, discs, polygons, outlines.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace art {

// A colour source: which palette index a pixel at (x, y) gets.
using Ink = std::function<uint8_t(int x, int y)>;

Ink solid(uint8_t c);
// Ordered (Bayer) dither: the fraction t (0..1) of pixels take b, the rest a.
Ink mix(uint8_t a, uint8_t b, double t);
// Checkerboard of a and b.
Ink checker(uint8_t a, uint8_t b);

int bayer4(int x, int y);  // 0..15
int bayer8(int x, int y);  // 0..63
// A value v in 0..1 along a ramp, dithered between its two nearest steps.
uint8_t ramp_at(const std::vector<uint8_t>& ramp, double v, int x, int y);

struct Pt { double x, y; };

class Canvas {
public:
    int w = 0, h = 0;
    std::vector<uint8_t> px;

    Canvas() = default;
    Canvas(int width, int height, uint8_t fill = 0);

    bool in(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    uint8_t at(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
    uint8_t get(int x, int y, uint8_t outside) const { return in(x, y) ? at(x, y) : outside; }
    void put(int x, int y, uint8_t c) { if (in(x, y)) px[size_t(y) * size_t(w) + size_t(x)] = c; }
    void plot(int x, int y, const Ink& ink) { if (in(x, y)) px[size_t(y) * size_t(w) + size_t(x)] = ink(x, y); }

    void fill(const Ink& ink);
    // Corners inclusive.
    void rect_fill(int x0, int y0, int x1, int y1, const Ink& ink);
    void rect(int x0, int y0, int x1, int y1, uint8_t c);
    void hline(int x0, int x1, int y, const Ink& ink);
    void vline(int x, int y0, int y1, const Ink& ink);
    // Raised (lit top-left) or sunken bevel edges on a rectangle.
    void bevel(int x0, int y0, int x1, int y1, uint8_t lit, uint8_t dark);

    void line(double x0, double y0, double x1, double y1, const Ink& ink, double thick = 1);
    void disc(double cx, double cy, double r, const Ink& ink);
    void ring(double cx, double cy, double r0, double r1, const Ink& ink);
    void ellipse(double cx, double cy, double rx, double ry, const Ink& ink);
    void ellipse_ring(double cx, double cy, double rx, double ry, double thick, const Ink& ink);
    void poly(const std::vector<Pt>& pts, const Ink& ink);
    // Every pixel for which inside(x, y) holds.
    void shape(const std::function<bool(int, int)>& inside, const Ink& ink);

    // Copies src with its top-left at (x, y); pixels equal to key are skipped.
    void blit(const Canvas& src, int x, int y, int key = -1);
    Canvas crop(int x, int y, int cw, int ch) const;
    // Pixels equal to key that touch a non-key pixel become c (4- or 8-neighbourhood).
    void outline(uint8_t key, uint8_t c, bool diagonal = false);
    void replace(uint8_t from, uint8_t to);
    // Bounding box of pixels not equal to key; false when there are none.
    bool bounds(uint8_t key, int& x0, int& y0, int& x1, int& y1) const;
};

}  // namespace art
