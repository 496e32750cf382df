#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace art {

static const int kBayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

int bayer4(int x, int y) { return kBayer4[y & 3][x & 3]; }

int bayer8(int x, int y) {
    // 8x8 from the 4x4 matrix by the usual recursion.
    int q = ((y >> 2) & 1) * 2 + ((x >> 2) & 1);
    static const int k2[4] = {0, 2, 3, 1};
    return 4 * kBayer4[y & 3][x & 3] + k2[q];
}

Ink solid(uint8_t c) {
    return [c](int, int) { return c; };
}

Ink mix(uint8_t a, uint8_t b, double t) {
    int level = int(std::lround(std::clamp(t, 0.0, 1.0) * 64));
    return [a, b, level](int x, int y) { return bayer8(x, y) < level ? b : a; };
}

Ink checker(uint8_t a, uint8_t b) {
    return [a, b](int x, int y) { return ((x + y) & 1) ? b : a; };
}

uint8_t ramp_at(const std::vector<uint8_t>& ramp, double v, int x, int y) {
    if (ramp.size() == 1) return ramp[0];
    double t = std::clamp(v, 0.0, 1.0) * double(ramp.size() - 1);
    int i = int(std::floor(t));
    if (i >= int(ramp.size()) - 1) return ramp.back();
    double f = t - i;
    return (f * 64.0 > bayer8(x, y) + 0.5) ? ramp[size_t(i) + 1] : ramp[size_t(i)];
}

Canvas::Canvas(int width, int height, uint8_t fill) : w(width), h(height), px(size_t(width) * size_t(height), fill) {}

void Canvas::fill(const Ink& ink) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[size_t(y) * size_t(w) + size_t(x)] = ink(x, y);
}

void Canvas::rect_fill(int x0, int y0, int x1, int y1, const Ink& ink) {
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    for (int y = std::max(0, y0); y <= std::min(h - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(w - 1, x1); ++x) px[size_t(y) * size_t(w) + size_t(x)] = ink(x, y);
}

void Canvas::rect(int x0, int y0, int x1, int y1, uint8_t c) {
    hline(x0, x1, y0, solid(c));
    hline(x0, x1, y1, solid(c));
    vline(x0, y0, y1, solid(c));
    vline(x1, y0, y1, solid(c));
}

void Canvas::hline(int x0, int x1, int y, const Ink& ink) {
    if (x0 > x1) std::swap(x0, x1);
    for (int x = x0; x <= x1; ++x) plot(x, y, ink);
}

void Canvas::vline(int x, int y0, int y1, const Ink& ink) {
    if (y0 > y1) std::swap(y0, y1);
    for (int y = y0; y <= y1; ++y) plot(x, y, ink);
}

void Canvas::bevel(int x0, int y0, int x1, int y1, uint8_t lit, uint8_t dark) {
    vline(x0, y0, y1, solid(lit));
    hline(x0, x1, y0, solid(lit));
    vline(x1, y0, y1, solid(dark));
    hline(x0, x1, y1, solid(dark));
}

void Canvas::line(double x0, double y0, double x1, double y1, const Ink& ink, double thick) {
    double dx = x1 - x0, dy = y1 - y0;
    double len2 = dx * dx + dy * dy;
    double r = thick / 2.0;
    int bx0 = int(std::floor(std::min(x0, x1) - r - 1)), bx1 = int(std::ceil(std::max(x0, x1) + r + 1));
    int by0 = int(std::floor(std::min(y0, y1) - r - 1)), by1 = int(std::ceil(std::max(y0, y1) + r + 1));
    if (thick <= 1.0) {
        // Plain Bresenham-like stepping for one-pixel lines.
        int steps = int(std::max(std::fabs(dx), std::fabs(dy)));
        if (steps == 0) { plot(int(std::lround(x0)), int(std::lround(y0)), ink); return; }
        for (int i = 0; i <= steps; ++i) {
            double t = double(i) / steps;
            plot(int(std::lround(x0 + dx * t)), int(std::lround(y0 + dy * t)), ink);
        }
        return;
    }
    for (int y = by0; y <= by1; ++y)
        for (int x = bx0; x <= bx1; ++x) {
            double t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0;
            t = std::clamp(t, 0.0, 1.0);
            double ex = x0 + t * dx - x, ey = y0 + t * dy - y;
            if (ex * ex + ey * ey <= r * r) plot(x, y, ink);
        }
}

void Canvas::disc(double cx, double cy, double r, const Ink& ink) { ellipse(cx, cy, r, r, ink); }

void Canvas::ring(double cx, double cy, double r0, double r1, const Ink& ink) {
    shape([&](int x, int y) {
        double d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return d2 >= r0 * r0 && d2 <= r1 * r1;
    }, ink);
}

void Canvas::ellipse(double cx, double cy, double rx, double ry, const Ink& ink) {
    int x0 = int(std::floor(cx - rx)), x1 = int(std::ceil(cx + rx));
    int y0 = int(std::floor(cy - ry)), y1 = int(std::ceil(cy + ry));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            double u = (x - cx) / rx, v = (y - cy) / ry;
            if (u * u + v * v <= 1.0) plot(x, y, ink);
        }
}

void Canvas::ellipse_ring(double cx, double cy, double rx, double ry, double thick, const Ink& ink) {
    int x0 = int(std::floor(cx - rx - 1)), x1 = int(std::ceil(cx + rx + 1));
    int y0 = int(std::floor(cy - ry - 1)), y1 = int(std::ceil(cy + ry + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            double u = (x - cx) / rx, v = (y - cy) / ry;
            double iu = (x - cx) / std::max(0.5, rx - thick), iv = (y - cy) / std::max(0.5, ry - thick);
            if (u * u + v * v <= 1.0 && iu * iu + iv * iv > 1.0) plot(x, y, ink);
        }
}

void Canvas::poly(const std::vector<Pt>& pts, const Ink& ink) {
    if (pts.size() < 3) return;
    double miny = pts[0].y, maxy = pts[0].y;
    for (auto& p : pts) { miny = std::min(miny, p.y); maxy = std::max(maxy, p.y); }
    for (int y = int(std::floor(miny)); y <= int(std::ceil(maxy)); ++y) {
        double sy = y + 0.5;
        std::vector<double> xs;
        for (size_t i = 0; i < pts.size(); ++i) {
            const Pt& a = pts[i];
            const Pt& b = pts[(i + 1) % pts.size()];
            if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy))
                xs.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            for (int x = int(std::ceil(xs[i] - 0.5)); x <= int(std::floor(xs[i + 1] - 0.5)); ++x) plot(x, y, ink);
    }
}

void Canvas::shape(const std::function<bool(int, int)>& inside, const Ink& ink) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (inside(x, y)) px[size_t(y) * size_t(w) + size_t(x)] = ink(x, y);
}

void Canvas::blit(const Canvas& src, int x, int y, int key) {
    for (int sy = 0; sy < src.h; ++sy)
        for (int sx = 0; sx < src.w; ++sx) {
            uint8_t c = src.at(sx, sy);
            if (key >= 0 && c == key) continue;
            put(x + sx, y + sy, c);
        }
}

Canvas Canvas::crop(int x, int y, int cw, int ch) const {
    Canvas c(cw, ch, 0);
    for (int yy = 0; yy < ch; ++yy)
        for (int xx = 0; xx < cw; ++xx) c.put(xx, yy, get(x + xx, y + yy, 0));
    return c;
}

void Canvas::outline(uint8_t key, uint8_t c, bool diagonal) {
    std::vector<uint8_t> out = px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (at(x, y) != key) continue;
            bool edge = false;
            for (int dy = -1; dy <= 1 && !edge; ++dy)
                for (int dx = -1; dx <= 1 && !edge; ++dx) {
                    if (!dx && !dy) continue;
                    if (!diagonal && dx && dy) continue;
                    int nx = x + dx, ny = y + dy;
                    if (in(nx, ny) && at(nx, ny) != key && at(nx, ny) != c) edge = true;
                }
            if (edge) out[size_t(y) * size_t(w) + size_t(x)] = c;
        }
    px = out;
}

void Canvas::replace(uint8_t from, uint8_t to) {
    for (auto& p : px)
        if (p == from) p = to;
}

bool Canvas::bounds(uint8_t key, int& x0, int& y0, int& x1, int& y1) const {
    x0 = w; y0 = h; x1 = -1; y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (at(x, y) != key) {
                x0 = std::min(x0, x); y0 = std::min(y0, y);
                x1 = std::max(x1, x); y1 = std::max(y1, y);
            }
    return x1 >= 0;
}

}  // namespace art
