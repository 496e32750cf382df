#include "common.h"

#include <algorithm>
#include <cmath>

namespace pic {

void night_sky(Canvas& c, const Studio& s, int y0, int y1, double v0, double v1) {
    auto sky = s.ramp("sky");
    for (int y = y0; y <= y1; ++y) {
        double t = y1 > y0 ? double(y - y0) / double(y1 - y0) : 0;
        double v = v0 + (v1 - v0) * t * t * 0.35 + (v1 - v0) * t * 0.65;
        for (int x = 0; x < c.w; ++x) c.put(x, y, ramp_at(sky, v, x, y));
    }
}

void moon_halo(Canvas& c, const Studio& s, double cx, double cy, double r, double ring_r, double ring_w,
               double strength) {
    auto halo = s.ramp("halo");
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            double d = std::hypot(x - cx, y - cy);
            if (d <= r) continue;
            double glow = 0.95 * std::exp(-(d - r) / (r * 0.55));
            double ring = 0.5 * std::exp(-std::pow((d - ring_r) / ring_w, 2));
            // The sky between the glow and the ring is a little darker, as in a real halo.
            double t = std::max(glow, ring) * strength;
            if (t < 0.06) continue;
            std::vector<uint8_t> r5 = {c.at(x, y), halo[0], halo[1], halo[2], halo[3]};
            uint8_t v = ramp_at(r5, t, x, y);
            c.put(x, y, v);
        }
}

void full_moon(Canvas& c, const Studio& s, double cx, double cy, double r) {
    auto moon = s.ramp("moon");
    const double lx = -0.55, ly = -0.6, lz = 0.58;
    struct Mare { double x, y, rx, ry, depth; };
    const Mare maria[] = {{-0.25, -0.2, 0.28, 0.22, 0.22}, {0.2, -0.28, 0.2, 0.16, 0.18},
                          {0.12, 0.22, 0.3, 0.2, 0.2},    {-0.35, 0.3, 0.14, 0.12, 0.15},
                          {0.45, 0.05, 0.12, 0.2, 0.12}};
    for (int y = int(cy - r - 1); y <= int(cy + r + 1); ++y)
        for (int x = int(cx - r - 1); x <= int(cx + r + 1); ++x) {
            double nx = (x + 0.5 - cx) / r, ny = (y + 0.5 - cy) / r;
            double q = nx * nx + ny * ny;
            if (q > 1.0) continue;
            double nz = std::sqrt(1.0 - q);
            double lit = std::max(0.0, nx * lx + ny * ly + nz * lz);
            double v = 0.3 + 0.75 * lit;
            for (const Mare& m : maria) {
                double u = (nx - m.x) / m.rx, w = (ny - m.y) / m.ry;
                double k = u * u + w * w;
                if (k < 1.0) v -= m.depth * (1.0 - k * 0.6);
            }
            if (q > 0.86) v -= 0.12;  // limb
            c.put(x, y, ramp_at(moon, v, x, y));
        }
}

void crescent(Canvas& c, const Studio&, double cx, double cy, double r, double ox, double oy,
              const std::vector<uint8_t>& ramp) {
    for (int y = int(cy - r - 1); y <= int(cy + r + 1); ++y)
        for (int x = int(cx - r - 1); x <= int(cx + r + 1); ++x) {
            double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            if (dx * dx + dy * dy > r * r) continue;
            double ex = dx - ox * r, ey = dy - oy * r;
            if (ex * ex + ey * ey < r * r * 0.92) continue;
            // Brighter on the outer edge.
            double v = 0.45 + 0.55 * std::min(1.0, std::sqrt(ex * ex + ey * ey) / r - 0.9);
            v = std::clamp(0.55 + 0.45 * (-(dx * ox + dy * oy) / r), 0.0, 1.0) * 0.6 + v * 0.4;
            c.put(x, y, ramp_at(ramp, v, x, y));
        }
}

void star(Canvas& c, const Studio& s, int x, int y, StarKind k) {
    uint8_t faint = s("star.0"), mid = s("star.1"), bright = s("star.2");
    switch (k) {
    case StarKind::Dot:
        c.put(x, y, faint);
        break;
    case StarKind::Small:
        c.put(x, y, mid);
        break;
    case StarKind::Cross:
        c.put(x, y, bright);
        c.put(x - 1, y, faint); c.put(x + 1, y, faint);
        c.put(x, y - 1, faint); c.put(x, y + 1, faint);
        break;
    case StarKind::Sparkle:
        c.put(x, y, s("white"));
        for (int d = 1; d <= 3; ++d) {
            uint8_t col = d == 1 ? bright : d == 2 ? mid : faint;
            c.put(x - d, y, col); c.put(x + d, y, col);
            c.put(x, y - d, col); c.put(x, y + d, col);
        }
        c.put(x - 1, y - 1, faint); c.put(x + 1, y - 1, faint);
        c.put(x - 1, y + 1, faint); c.put(x + 1, y + 1, faint);
        break;
    }
}

void starfield(Canvas& c, const Studio& s, uint32_t seed, int x0, int y0, int x1, int y1, int count,
               const std::function<bool(int, int)>& keep) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        int x = rng.range(x0, x1);
        // Denser towards the top.
        double t = rng.uni();
        int y = y0 + int((y1 - y0) * t * t);
        if (!keep(x, y)) continue;
        double r = rng.uni();
        StarKind k = r < 0.55 ? StarKind::Dot : r < 0.85 ? StarKind::Small : r < 0.97 ? StarKind::Cross
                                                                                     : StarKind::Sparkle;
        star(c, s, x, y, k);
    }
}

std::vector<double> ridge_line(int w, double base, std::vector<std::pair<double, double>> waves, double phase) {
    std::vector<double> top(static_cast<size_t>(w), 0.0);
    for (int x = 0; x < w; ++x) {
        double y = base;
        for (auto& [amp, len] : waves) y -= amp * std::sin(x / len * 6.2831853 + phase * len);
        top[size_t(x)] = y;
    }
    return top;
}

void ridge(Canvas& c, const std::vector<double>& top, int bottom, const std::vector<uint8_t>& body, uint8_t rim,
           double rim_light_x) {
    for (int x = 0; x < c.w && x < int(top.size()); ++x) {
        int t = int(std::lround(top[size_t(x)]));
        // The rim is lit where the slope faces the light.
        double slope = (x + 1 < int(top.size())) ? top[size_t(x) + 1] - top[size_t(x)] : 0;
        bool lit = rim_light_x < 0 || (x < rim_light_x ? slope < 0.15 : slope > -0.15);
        for (int y = std::max(0, t); y <= bottom && y < c.h; ++y) {
            double depth = std::min(1.0, (y - t) / 40.0);
            uint8_t col = ramp_at(body, 1.0 - depth, x, y);
            if (y == t && lit) col = rim;
            c.put(x, y, col);
        }
    }
}

void panel(Canvas& c, int x0, int y0, int x1, int y1, uint8_t fill, uint8_t lit, uint8_t dark) {
    c.rect_fill(x0, y0, x1, y1, solid(fill));
    c.bevel(x0, y0, x1, y1, lit, dark);
}

void outlined_text(Canvas& c, const Mask& m, int x, int y, const Ink& fill, uint8_t outline, int ow) {
    Mask big = dilate(pad(m, ow), ow);
    draw_mask(c, big, x - ow, y - ow, solid(outline));
    draw_mask(c, m, x, y, fill);
}

int text_width(const Font& f, const std::string& utf8, int px, int tracking) {
    Mask m = f.render(utf8, px, true, tracking);
    int x0, y0, x1, y1;
    if (!mask_bounds(m, x0, y0, x1, y1)) return 0;
    return x1 - x0 + 1;
}

int centred_text(Canvas& c, const Font& f, const std::string& utf8, int px, int cx, int y, const Ink& ink,
                 int tracking) {
    Mask m = f.render(utf8, px, true, tracking);
    int x0, y0, x1, y1;
    if (!mask_bounds(m, x0, y0, x1, y1)) return cx;
    int left = cx - (x1 - x0 + 1) / 2 - x0;
    draw_mask(c, m, left, y - y0, ink);
    return left + x0;
}

// ---- the helper -------------------------------------------------------------

static double face_half_width(double dy, double rx, double ry) {
    // An egg: full width at the cheeks, narrower towards the chin.
    double t = dy / ry;
    if (t < -1 || t > 1) return -1;
    double w = rx * std::sqrt(std::max(0.0, 1 - t * t));
    if (t > 0.2) w *= 1.0 - 0.3 * (t - 0.2);
    return w;
}

// Eye grids of the helper, left eye as seen (outer corner on the left); the right
// eye is the mirror image. L lash, D dark iris, B light iris, W glint, s lower lid.
static const char* const kEyeOpen[] = {
    "..LLLLL.",
    "LLLDDDLL",
    ".LDWWDDD",
    ".DDWWDDD",
    ".DDDDDDD",
    ".DBBBBBD",
    ".DBBBWBD",
    "..DBBBD.",
    "...sss..",
};
// Shut: a soft downward curve. Smiling: an arch.
static const char* const kEyeShut[] = {
    "........", "........", "........", "........",
    "L.......", ".LL..LL.", "...LL...", "........", "........",
};
static const char* const kEyeSmile[] = {
    "........", "........", "........", "...LL...",
    "..L..L..", ".L....L.", "L......L", "........", "........",
};

void helper_bust(Canvas& c, const Studio& s, int cx, int cy, int eyes) {
    const uint8_t key = s("transparent");
    Canvas L(c.w, c.h, key);
    auto hair = s.ramp("hair");
    auto skin = s.ramp("skin");
    auto rose = s.ramp("rose");
    const double rx = 17.5, ry = 19;

    // Shoulders and jacket, cel-shaded.
    L.shape([&](int x, int y) {
        double u = (x - cx) / 33.0, v = (y - (cy + 45)) / 21.0;
        return u * u + v * v <= 1.0 && y >= cy + 22;
    }, [&](int x, int y) {
        double u = (x - cx) / 33.0, v = (y - (cy + 45)) / 21.0;
        if (u * u + v * v > 0.86 && x < cx) return rose[3];
        if (x > cx + 15) return rose[0];
        return rose[1];
    });
    for (int y = cy + 30; y < c.h; ++y) L.put(cx - 14 + (y - cy - 30) / 3, y, rose[0]);
    for (int y = cy + 30; y < c.h; ++y) L.put(cx + 14 - (y - cy - 30) / 3, y, rose[0]);
    // Back hair, falling to the shoulders.
    L.shape([&](int x, int y) {
        double u = (x - cx) / 23.5, v = (y - (cy - 5)) / 24.0;
        bool head = u * u + v * v <= 1.0;
        int ax = std::abs(x - cx);
        bool locks = ax >= 13 && ax <= 24 - (y - cy) / 6 && y >= cy - 5 && y <= cy + 27;
        return head || locks;
    }, [&](int x, int y) {
        int ax = std::abs(x - cx);
        if (y > cy + 2 && ax < 16) return hair[0];
        return (x > cx + 17) ? hair[0] : hair[1];
    });
    // Neck with the chin's shadow.
    L.rect_fill(cx - 4, cy + 15, cx + 4, cy + 26, solid(skin[2]));
    L.rect_fill(cx - 4, cy + 15, cx + 4, cy + 18, solid(skin[1]));
    // White collar and a teal brooch.
    L.poly({{cx - 12.0, cy + 24.0}, {cx - 1.0, cy + 35.0}, {cx - 5.0, cy + 24.0}}, solid(s("cloth.0")));
    L.poly({{cx + 12.0, cy + 24.0}, {cx + 1.0, cy + 35.0}, {cx + 5.0, cy + 24.0}}, solid(s("cloth.1")));
    L.rect_fill(cx - 1, cy + 30, cx + 1, cy + 31, solid(s("teal.1")));
    L.put(cx - 1, cy + 30, s("teal.2"));
    // Face: flat skin, a shade down the right side, a lit left cheek.
    L.shape([&](int x, int y) {
        double hw = face_half_width(y + 0.5 - cy, rx, ry);
        return hw >= 0 && std::abs(x + 0.5 - cx) <= hw;
    }, [&](int x, int y) {
        double hw = face_half_width(y + 0.5 - cy, rx, ry);
        if (x + 0.5 - cx > hw - 2.5) return skin[1];
        double u = (x - (cx - 10)) / 4.0, v = (y - (cy + 8)) / 3.0;
        if (u * u + v * v < 1.0) return skin[3];
        return skin[2];
    });
    // Fringe in soft scallops with a few strands, and its shadow on the forehead.
    auto fringe_edge = [&](int x) {
        double dx = x - (cx + 2);
        return cy - 5 + 3.2 * std::abs(std::sin(dx / 4.3)) - std::abs(dx) / 7.0;
    };
    L.shape([&](int x, int y) {
        double u = (x - cx) / 21.5, v = (y - (cy - 5)) / 23.0;
        return u * u + v * v <= 1.0 && y < fringe_edge(x);
    }, [&](int x, int y) { return (x > cx + 12) ? hair[0] : hair[1]; });
    for (int x = cx - 17; x <= cx + 17; ++x) {
        int e = int(std::ceil(fringe_edge(x)));
        if (L.get(x, e, key) == skin[2] || L.get(x, e, key) == skin[1]) L.put(x, e, skin[1]);
    }
    for (int k : {-11, -5, 3, 9, 14}) {
        for (int y = cy - 16; y < fringe_edge(cx + k) - 1; ++y) L.put(cx + k + (y - cy + 16) / 5, y, hair[0]);
    }
    // Shine across the crown.
    for (int x = cx - 15; x <= cx + 10; ++x) {
        double a = (x - (cx - 3)) / 14.0;
        int y = int(std::lround(cy - 18 + 5 * a * a));
        L.put(x, y, hair[2]);
        if (std::abs(x - (cx - 5)) < 6) L.put(x, y - 1, hair[3]);
    }
    // Ribbon.
    int bx = cx + 16, by = cy - 21;
    L.poly({{bx - 8.0, by - 6.0}, {bx + 0.0, by + 0.0}, {bx - 8.0, by + 5.0}}, solid(s("teal.1")));
    L.poly({{bx + 8.0, by - 5.0}, {bx + 0.0, by + 0.0}, {bx + 7.0, by + 6.0}}, solid(s("teal.0")));
    L.put(bx - 6, by - 3, s("teal.2"));
    L.put(bx - 6, by - 2, s("teal.2"));
    L.rect_fill(bx - 1, by - 1, bx + 1, by + 1, solid(s("teal.2")));

    // Cheeks.
    for (int side : {-1, 1}) {
        int bxs = cx + side * 11;
        L.hline(bxs - 2, bxs + 2, cy + 9, checker(s("blush"), skin[3]));
        L.hline(bxs - 1, bxs + 1, cy + 10, solid(s("blush")));
    }

    // Eyes: lids come down over the open eye row by row.
    static const int lid_rows[] = {0, 2, 4, 6, 7};
    for (int side : {-1, 1}) {
        int ex0 = side < 0 ? cx - 13 : cx + 6;  // left column of the 8-wide grid
        int ey0 = cy - 3;
        for (int row = 0; row < 9; ++row)
            for (int col = 0; col < 8; ++col) {
                int gx = side < 0 ? col : 7 - col;  // mirror for the right eye
                char ch;
                if (eyes <= 5) {
                    int lid = lid_rows[eyes - 1];
                    ch = kEyeOpen[row][gx];
                    if (row < lid) ch = ch == '.' ? '.' : 'k';
                    if (lid > 0 && row == lid && ch != '.') ch = 'L';
                    if (lid > 0 && row == lid && (gx == 0 || gx == 7)) ch = 'L';
                    if (eyes == 5 && row == 8) ch = 's';
                } else {
                    ch = (eyes == 6 ? kEyeShut : kEyeSmile)[row][gx];
                }
                uint8_t col8;
                switch (ch) {
                case 'L': col8 = hair[0]; break;
                case 'D': col8 = s("blue.0"); break;
                case 'B': col8 = s("blue.2"); break;
                case 'W': col8 = s("eyewhite"); break;
                case 's': col8 = skin[1]; break;
                case 'k': col8 = skin[2]; break;
                default: continue;
                }
                L.put(ex0 + col, ey0 + row, col8);
            }
    }
    // Nose and mouth.
    L.put(cx + 1, cy + 8, skin[1]);
    if (eyes == 7) {
        L.hline(cx - 3, cx + 3, cy + 12, solid(s("mouth")));
        L.hline(cx - 2, cx + 2, cy + 13, solid(s("mouth")));
        L.hline(cx - 1, cx + 1, cy + 14, solid(s("blush")));
    } else {
        L.put(cx - 3, cy + 12, s("mouth"));
        L.hline(cx - 2, cx + 2, cy + 13, solid(s("mouth")));
        L.put(cx + 3, cy + 12, s("mouth"));
    }
    L.outline(key, s("deep"));
    c.blit(L, 0, 0, key);
}

// ---- the maker ----------------------------------------------------------------

void maker_bust(Canvas& c, const Studio& s, int cx, int cy, bool wink) {
    const uint8_t key = s("transparent");
    Canvas L(c.w, c.h, key);
    auto hair = s.ramp("hair");
    auto skin = s.ramp("skin");
    auto blue = s.ramp("blue");
    const double rx = 15, ry = 16;

    // Sweater.
    L.shape([&](int x, int y) {
        double u = (x - cx) / 27.0, v = (y - (cy + 40)) / 20.0;
        return u * u + v * v <= 1.0 && y >= cy + 20;
    }, [&](int x, int y) {
        double u = (x - cx) / 27.0, v = (y - (cy + 40)) / 20.0;
        uint8_t col = x > cx + 10 ? blue[1] : blue[2];
        if (u * u + v * v > 0.82 && x < cx) col = blue[3];
        if ((y - cy) % 5 == 0 && y > cy + 26) col = x > cx + 10 ? blue[0] : blue[1];  // knitted rows
        return col;
    });
    // Shirt collar and neck.
    L.rect_fill(cx - 4, cy + 14, cx + 4, cy + 23, solid(skin[1]));
    L.poly({{cx - 9.0, cy + 21.0}, {cx + 0.0, cy + 28.0}, {cx - 2.0, cy + 20.0}}, solid(s("cloth.0")));
    L.poly({{cx + 9.0, cy + 21.0}, {cx + 0.0, cy + 28.0}, {cx + 2.0, cy + 20.0}}, solid(s("cloth.1")));
    // Short hair behind the ears.
    L.ellipse(cx, cy - 4, rx + 2.5, ry + 1.5, [&](int x, int y) { return ramp_at(hair, 0.35 - (y - cy) / 70.0, x, y); });
    // Face.
    L.shape([&](int x, int y) {
        double hw = face_half_width(y + 0.5 - cy, rx, ry);
        return hw >= 0 && std::abs(x + 0.5 - cx) <= hw && y > cy - ry + 3;
    }, [&](int x, int y) {
        double hw = face_half_width(y + 0.5 - cy, rx, ry);
        if (x + 0.5 - cx > hw - 2.5) return skin[1];
        double u = (x - (cx - 8)) / 3.5, v = (y - (cy + 6)) / 2.5;
        if (u * u + v * v < 1.0) return skin[3];
        return skin[2];
    });
    // Ears.
    for (int side : {-1, 1}) L.ellipse(cx + side * (rx + 0.5), cy + 2, 2.5, 4, solid(skin[1]));
    // Knitted cap with a turned-up brim and a bobble.
    L.shape([&](int x, int y) {
        double u = (x - cx) / (rx + 3.5), v = (y - (cy - 6)) / (ry + 2.0);
        return u * u + v * v <= 1.0 && y <= cy - 7;
    }, [&](int x, int y) {
        double v = 0.6 - (x - cx) / 34.0 - (y - cy + 16) / 40.0;
        uint8_t col = ramp_at({s("sky.day.2"), s("sky.day.1"), s("sky.day")}, v, x, y);
        if ((x - cx + 40) % 3 == 0 && v < 0.7) col = s("sky.day.2");  // knitted ribs
        return col;
    });
    L.rect_fill(cx - int(rx) - 3, cy - 9, cx + int(rx) + 3, cy - 6, [&](int x, int y) {
        return ((x + y) & 1) ? s("cream") : s("cloth.1");
    });
    L.disc(cx + 1, cy - ry - 7, 3.2, [&](int x, int y) { return (x + y) & 1 ? s("cream") : s("cloth.0"); });
    // A little hair under the brim.
    for (int x = cx - 12; x <= cx - 4; ++x) L.put(x, cy - 5 + ((x & 1) ? 1 : 0), hair[1]);
    // Glasses and eyes.
    uint8_t frame = s("glasses");
    for (int side : {-1, 1}) {
        int ex = cx + side * 6, ey = cy + 1;
        L.ellipse_ring(ex, ey, 4.6, 4.1, 1.1, solid(frame));
        L.put(ex - 2, ey - 2, s("eyewhite"));
        if (wink && side == 1) {
            L.hline(ex - 2, ex + 2, ey + 1, solid(hair[0]));
            L.put(ex - 2, ey, hair[0]);
            L.put(ex + 2, ey, hair[0]);
        } else {
            L.rect_fill(ex - 1, ey - 1, ex + 1, ey + 1, solid(hair[0]));
            L.put(ex - 1, ey - 1, s("eyewhite"));
        }
    }
    L.hline(cx - 1, cx + 1, cy, solid(frame));
    // Nose, smile, cheeks.
    L.put(cx, cy + 6, skin[1]);
    L.put(cx + 1, cy + 7, skin[0]);
    L.put(cx - 4, cy + 10, s("mouth"));
    L.hline(cx - 3, cx + 3, cy + 11, solid(s("mouth")));
    L.put(cx + 4, cy + 10, s("mouth"));
    for (int side : {-1, 1}) L.ellipse(cx + side * 9.5, cy + 7, 2.2, 1.4, checker(skin[3], s("blush")));
    L.outline(key, s("deep"));
    c.blit(L, 0, 0, key);
}

}  // namespace pic
