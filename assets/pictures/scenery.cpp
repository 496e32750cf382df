// The main screen picture, the helper window with the blinking face, and the
// start-up logo: a moonlit night with a halo round the moon.
#include "common.h"

#include <cmath>

namespace pic {
namespace {

// A small hanok-style house with lit paper doors; (x, ground) is its left foot.
void house(Canvas& c, const Studio& s, int x, int ground) {
    const int w = 84;
    // Stone base with the wooden floor (the maru) along the front.
    c.rect_fill(x + 6, ground - 3, x + w - 6, ground, [&](int px, int py) {
        return ((px / 5 + py / 2) & 1) ? s("stone") : s("stone.1");
    });
    c.rect_fill(x + 4, ground - 6, x + w - 4, ground - 4, [&](int px, int py) {
        if (py == ground - 6) return s("wood.4");
        return (px % 7 == 0) ? s("wood.1") : s("wood.3");
    });
    for (int px = x + 6; px <= x + w - 6; px += 13) c.vline(px, ground - 3, ground, solid(s("wood.1")));
    // Walls and posts.
    c.rect_fill(x + 10, ground - 30, x + w - 10, ground - 7, solid(s("wall.0")));
    for (int px = x + 10; px <= x + w - 10; px += 16) c.vline(px, ground - 30, ground - 7, solid(s("wood.1")));
    c.hline(x + 10, x + w - 10, ground - 30, solid(s("wood.1")));
    c.hline(x + 10, x + w - 10, ground - 8, solid(s("wood.0")));
    // Lit paper doors with lattice.
    for (int d = 0; d < 3; ++d) {
        int dx = x + 13 + d * 20;
        if (d == 1) dx = x + 34;
        int x0 = dx, x1 = dx + 13;
        c.rect_fill(x0, ground - 27, x1, ground - 10, [&](int px, int py) {
            double t = 1.0 - std::abs(py - (ground - 19)) / 12.0;
            return ramp_at(s.ramp("glow"), 0.55 + 0.45 * t, px, py);
        });
        for (int ly = ground - 24; ly <= ground - 11; ly += 4) c.hline(x0, x1, ly, solid(s("glow.0")));
        c.vline((x0 + x1) / 2, ground - 27, ground - 10, solid(s("glow.0")));
        c.rect(x0 - 1, ground - 28, x1 + 1, ground - 9, s("wood.0"));
    }
    // Roof of dark tiles: a gently sagging ridge, wide eaves that lift at the corners.
    auto roof = s.ramp("roof");
    const double mid = x + w / 2.0, half = w / 2.0 + 12;
    auto eave = [&](double u) { return ground - 31 - 7 * std::pow(std::abs(u), 4); };
    auto top = [&](double u) {
        double a = std::abs(u);
        if (a <= 0.62) return ground - 48 + 1.5 * (1 - a * a / 0.38);  // the ridge sags a little
        double t = (a - 0.62) / 0.38;                                   // hip down to the corner
        return (ground - 48) * (1 - t) + eave(u) * t - 3 * std::sin(t * 3.14159);
    };
    c.shape([&](int px, int py) {
        double u = (px + 0.5 - mid) / half;
        return std::abs(u) <= 1 && py <= eave(u) && py >= top(u);
    }, [&](int px, int py) {
        double u = (px + 0.5 - mid) / half;
        double depth = (py - top(u)) / std::max(1.0, eave(u) - top(u));
        uint8_t col = ramp_at(roof, 0.75 - depth * 0.5 + u * 0.15, px, py);
        if ((px - x) % 4 == 0) col = roof[0];                // tile rows
        if (py >= eave(u) - 1.5) col = ((px - x) % 4 == 2) ? roof[2] : roof[1];  // tile ends
        return col;
    });
    // Shadow under the eaves.
    for (int px = int(mid - half * 0.85); px <= int(mid + half * 0.85); ++px) {
        double u = (px + 0.5 - mid) / half;
        int ey = int(std::floor(eave(u))) + 1;
        if (ey <= ground - 30) c.put(px, ey, s("night.ink"));
    }
    // Ridge beam with raised ends, lit by the moon.
    for (int px = int(mid - half * 0.62); px <= int(mid + half * 0.62); ++px) {
        double u = (px + 0.5 - mid) / half;
        int ry = int(std::lround(top(u)));
        c.put(px, ry - 1, s("roof.2"));
        c.put(px, ry - 2, s("night.ink"));
    }
    for (int side : {-1, 1}) {
        int ex = int(mid + side * half * 0.62);
        c.rect_fill(ex - 1, int(top(0.62)) - 5, ex + 1, int(top(0.62)) - 1, solid(s("roof.2")));
        c.put(ex, int(top(0.62)) - 6, s("night.ink"));
    }
    // A little warm light on the ground in front of the doors.
    for (int py = ground + 1; py <= ground + 8; ++py)
        for (int px = x + 10; px <= x + w - 10; ++px) {
            double t = 1.0 - (py - ground) / 9.0 - std::abs(px - (x + w / 2.0)) / 50.0;
            if (t > 0 && bayer4(px, py) < t * 5) c.put(px, py, s("glow.0"));
        }
}

void pine(Canvas& c, const Studio& s, int x, int base, int height, bool lit_right) {
    const uint8_t key = s("transparent");
    Canvas L(c.w, c.h, key);
    L.rect_fill(x - 1, base - height / 5, x + 1, base, solid(s("trunk")));
    const int tiers = 5;
    for (int t = 0; t < tiers; ++t) {
        double top = base - height + t * height * 0.17;
        double bottom = top + height * 0.32;
        double half = 4 + t * height * 0.07;
        L.poly({{x + 0.5, top}, {x - half, bottom}, {x + half + 1, bottom}}, [&](int px, int py) {
            bool rim = lit_right ? (px > x + (py - top) * half / (bottom - top) * 0.5) : (px < x - (py - top) * half / (bottom - top) * 0.5);
            return rim && bayer4(px, py) < 7 ? s("pine.0") : s("pine.1");
        });
    }
    L.outline(key, s("hill.0"));
    c.blit(L, 0, 0, key);
}

void firefly(Canvas& c, const Studio& s, int x, int y) {
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            int d = std::abs(dx) + std::abs(dy);
            if (d == 0) c.put(x, y, s("firefly"));
            else if (d == 1) c.put(x + dx, y + dy, s("firefly.0"));
            else if (d == 2 && ((x + dx + y + dy) & 1)) c.put(x + dx, y + dy, s("grass.3"));
        }
}

// --- main screen -------------------------------------------------------------

Canvas main_screen(const Studio& s) {
    const int W = 614, H = 404;
    Canvas c(W, H, s("sky.0"));
    night_sky(c, s, 0, 300, 0.05, 1.0);
    const double mx = 476, my = 150, mr = 28;
    moon_halo(c, s, mx, my, mr, 80, 7);
    starfield(c, s, 7, 0, 0, W - 1, 270, 420, [&](int x, int y) {
        double d = std::hypot(x - mx, y - my);
        return d > 95 || (d > 44 && d < 62);
    });
    // The ridge star the program is named after.
    star(c, s, 262, 196, StarKind::Sparkle);
    for (int d = 4; d <= 6; ++d) {
        c.put(262 - d, 196, s("star.0"));
        c.put(262 + d, 196, s("star.0"));
    }
    c.put(262, 196 - 4, s("star.1"));
    c.put(262, 196 + 4, s("star.1"));
    // A shooting star.
    for (int i = 0; i < 26; ++i) {
        int x = 586 - i * 2, y = 214 + i;
        c.put(x, y, i < 3 ? s("white") : i < 10 ? s("star.2") : i < 18 ? s("star.1") : s("star.0"));
        if (i < 14) c.put(x + 1, y, s("star.0"));
    }
    full_moon(c, s, mx, my, mr);

    // Far ridges, then the near ridge with a flat spot for the house.
    auto far = ridge_line(W, 262, {{16, 230}, {9, 97}, {4, 41}}, 0.7);
    ridge(c, far, H - 1, s.ramp("hillfar"), s("hillfar.2"), mx);
    auto near = ridge_line(W, 312, {{14, 340}, {7, 120}, {2.5, 37}}, 2.1);
    for (int x = 460; x < 590; ++x) {
        double t = std::clamp((x - 460) / 20.0, 0.0, 1.0) * std::clamp((590 - x) / 20.0, 0.0, 1.0);
        near[size_t(x)] = near[size_t(x)] * (1 - t) + 322 * t;
    }
    ridge(c, near, H - 1, s.ramp("hill"), s("hill.3"), mx);
    pine(c, s, 86, int(near[86]) + 2, 64, true);
    pine(c, s, 112, int(near[112]) + 2, 44, true);
    pine(c, s, 392, int(near[392]) + 2, 38, false);
    house(c, s, 480, 322);

    // Meadow in front, with a path from the house.
    auto grass = s.ramp("grass");
    for (int y = 340; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double v = 0.15 + (y - 340) / 110.0 + 0.12 * std::sin(x / 23.0 + y / 9.0);
            c.put(x, y, ramp_at({grass[0], grass[1], grass[2]}, v, x, y));
        }
    for (int y = 336; y < 342; ++y)
        for (int x = 0; x < W; ++x)
            if (bayer4(x, y) < (y - 335) * 2) c.put(x, y, grass[0]);
    for (int y = 323; y < H; ++y) {
        double t = (y - 323) / double(H - 323);
        double cxp = 522 - 90 * t * t + 14 * std::sin(t * 5);
        double half = 3 + 24 * t;
        for (int x = int(cxp - half); x <= int(cxp + half); ++x) {
            bool edge = std::abs(x - cxp) > half - 2;
            c.put(x, y, edge ? s("path.1") : ramp_at({s("path.1"), s("path.0")}, 0.4 + 0.3 * (x < cxp), x, y));
        }
    }
    // Grass blades and flowers along the bottom.
    Rng rng(31);
    for (int i = 0; i < 260; ++i) {
        int x = rng.range(0, W - 1), y = rng.range(352, H - 1);
        if (c.at(x, y) == s("path.0") || c.at(x, y) == s("path.1")) continue;
        int len = 2 + int((y - 340) / 18);
        for (int k = 0; k < len; ++k) c.put(x + (k > len / 2 ? 1 : 0), y - k, k == len - 1 ? grass[3] : grass[2]);
    }
    for (int i = 0; i < 40; ++i) {
        int x = rng.range(0, W - 1), y = rng.range(360, H - 4);
        if (c.at(x, y) == s("path.0") || c.at(x, y) == s("path.1")) continue;
        uint8_t f = rng.uni() < 0.5 ? s("lilac.1") : s("lilac.2");
        c.put(x, y, f); c.put(x - 1, y, s("lilac.0")); c.put(x + 1, y, s("lilac.0")); c.put(x, y - 1, f);
        c.put(x, y + 1, grass[0]);
    }
    // A small pond that holds the ridge star.
    const double pcx = 262, pcy = 374, prx = 52, pry = 11;
    c.ellipse(pcx, pcy + 1, prx + 4, pry + 3, [&](int x, int y) { return ((x / 3 + y) & 1) ? s("stone") : s("stone.1"); });
    c.ellipse(pcx, pcy, prx, pry, [&](int x, int y) {
        double v = 0.3 + (y - (pcy - pry)) / (2.5 * pry) + 0.1 * std::sin(x / 5.0);
        return ramp_at(s.ramp("water"), 1.0 - v, x, y);
    });
    // The star's reflection: a few broken glints.
    for (int y = int(pcy - pry + 3); y < pcy + pry - 1; y += 3) {
        int len = 4 - int(std::abs(y - pcy) / 3);
        for (int x = int(pcx) - len; x <= int(pcx) + len; ++x)
            if ((x * 3 + y) % 4) c.put(x, y, std::abs(x - pcx) < 2 ? s("moonbeam") : s("water.2"));
    }
    c.put(int(pcx), int(pcy - pry + 4), s("white"));
    const int flies[][2] = {{60, 362}, {150, 378}, {200, 352}, {340, 388}, {420, 364}, {600, 372}, {360, 344}};
    for (auto& f : flies) firefly(c, s, f[0], f[1]);
    return c;
}

// --- helper window -----------------------------------------------------------

// The whole helper window with the face in a given blink stage.
Canvas helper_field(const Studio& s, int eyes) {
    const int W = 225, H = 100;
    Canvas c(W, H, s("sky.0"));
    night_sky(c, s, 0, H - 1, 0.1, 0.95);
    // No moon here: the main screen's moon shows beside this window.
    starfield(c, s, 11, 0, 0, W - 1, 70, 120, [&](int x, int y) { return !(x > 130 && y > 20); });
    star(c, s, 34, 26, StarKind::Sparkle);
    star(c, s, 92, 18, StarKind::Sparkle);
    star(c, s, 60, 44, StarKind::Cross);
    auto far = ridge_line(W, 84, {{6, 150}, {3, 47}}, 1.3);
    ridge(c, far, H - 1, s.ramp("hillfar"), s("hillfar.2"), 38);
    auto near = ridge_line(W, 93, {{4, 260}, {2, 61}}, 0.2);
    ridge(c, near, H - 1, s.ramp("hill"), s("hill.3"), 38);
    helper_bust(c, s, 166, 62, eyes);
    return c;
}

// The faces are cut from the helper window where the program draws them.
const int kFaceX = 493 - 388, kFaceY = 59 - 19, kFaceW = 120, kFaceH = 60;

Canvas face(const Studio& s, int eyes) { return helper_field(s, eyes).crop(kFaceX, kFaceY, kFaceW, kFaceH); }

AddPicture screen00{{"screen00.pcx", 614, 404, true, false, "main screen inside its frame at (11, 61)", main_screen}};
AddPicture field{{"field.pcx", 225, 100, true, false, "helper window at (388, 19)",
                  [](const Studio& s) { return helper_field(s, 1); }}};
AddPicture piro1{{"piro1.^^", kFaceW, kFaceH, true, false, "helper face at (493, 59)", [](const Studio& s) { return face(s, 1); }}};
AddPicture piro2{{"piro2.^^", kFaceW, kFaceH, true, false, "helper face at (493, 59)", [](const Studio& s) { return face(s, 2); }}};
AddPicture piro3{{"piro3.^^", kFaceW, kFaceH, true, false, "helper face at (493, 59)", [](const Studio& s) { return face(s, 3); }}};
AddPicture piro4{{"piro4.^^", kFaceW, kFaceH, true, false, "helper face at (493, 59)", [](const Studio& s) { return face(s, 4); }}};
AddPicture piro5{{"piro5.^^", kFaceW, kFaceH, true, false, "helper face at (493, 59)", [](const Studio& s) { return face(s, 5); }}};
AddPicture piro6{{"piro6.^^", kFaceW, kFaceH, true, false, "helper face at (493, 59)", [](const Studio& s) { return face(s, 6); }}};
AddPicture piro7{{"piro7.^^", kFaceW, kFaceH, true, false, "helper face at (493, 59)", [](const Studio& s) { return face(s, 7); }}};

// --- start-up logo -----------------------------------------------------------

Canvas logo(const Studio& s) {
    const int W = 468, H = 420;
    Canvas c(W, H, s("sky.0"));
    night_sky(c, s, 0, H - 1, 0.0, 1.0);
    const double mx = W / 2.0, my = 104, mr = 34;
    moon_halo(c, s, mx, my, mr, 96, 8);
    starfield(c, s, 3, 0, 0, W - 1, 330, 330, [&](int x, int y) {
        double d = std::hypot(x - mx, y - my);
        return (d > 110 || (d > 52 && d < 80)) && !(y > 176 && y < 300 && x > 60 && x < 410);
    });
    full_moon(c, s, mx, my, mr);
    auto far = ridge_line(W, 352, {{14, 300}, {6, 90}, {2, 33}}, 0.4);
    ridge(c, far, H - 1, s.ramp("hillfar"), s("hillfar.2"), mx);
    auto near = ridge_line(W, 384, {{9, 210}, {4, 70}}, 1.9);
    ridge(c, near, H - 1, s.ramp("hill"), s("hill.3"), mx);
    // A small lit window on the far ridge.
    int hx = 330, hy = int(far[330]) + 6;
    c.rect_fill(hx, hy, hx + 2, hy + 1, solid(s("glow.2")));
    c.put(hx + 1, hy - 1, s("glow.0"));

    // Title: 마루별 in gold with a dark outline and a drop shadow.
    Mask title = s.round.render("마루별", 104, true, 6);
    int x0, y0, x1, y1;
    mask_bounds(title, x0, y0, x1, y1);
    int tw = x1 - x0 + 1, th = y1 - y0 + 1;
    int tx = (W - tw) / 2 - x0, ty = 182 - y0;
    Mask shadow = dilate(pad(title, 4), 4);
    draw_mask(c, shadow, tx - 4 + 4, ty - 4 + 5, solid(s("sky.0")));
    Mask rim = dilate(pad(title, 3), 3);
    draw_mask(c, rim, tx - 3, ty - 3, solid(s("logo.5")));
    auto gold = s.ramp("logo");
    draw_mask(c, title, tx, ty, [&](int x, int y) {
        double v = (y - (ty + y0)) / double(th);
        // Light band near the top, deepening gold towards the bottom.
        return ramp_at({gold[0], gold[1], gold[2], gold[3]}, v * 1.1, x, y);
    });
    // Bevel: a lit line on top edges, a shade on bottom edges.
    for (int y = 0; y < title.h; ++y)
        for (int x = 0; x < title.w; ++x) {
            if (!title.on(x, y)) continue;
            if (!title.on(x, y - 2)) c.put(tx + x, ty + y, s("logo.white"));
            else if (!title.on(x, y + 2)) c.put(tx + x, ty + y, s("logo.4"));
        }
    // The star over the title.
    int sx = tx + x1 - 8, sy = ty + y0 - 10;
    star(c, s, sx, sy, StarKind::Sparkle);
    for (int d = 4; d <= 7; ++d) {
        c.put(sx - d, sy, s("star.1"));
        c.put(sx + d, sy, s("star.1"));
        c.put(sx, sy - d, d < 6 ? s("star.2") : s("star.1"));
        c.put(sx, sy + d, d < 6 ? s("star.2") : s("star.1"));
    }
    // Subtitle and the key hint.
    int sub_y = ty + y1 + 16;
    Mask sub = s.gothic.render("나의 밤하늘 일기장", 20, true, 2);
    int sx0, sy0, sx1, sy1;
    mask_bounds(sub, sx0, sy0, sx1, sy1);
    outlined_text(c, sub, (W - (sx1 - sx0 + 1)) / 2 - sx0, sub_y - sy0, solid(s("moon.3")), s("sky.0"), 1);
    Mask hint = s.gothic.render("아무 키나 누르세요", 14, true, 1);
    mask_bounds(hint, sx0, sy0, sx1, sy1);
    outlined_text(c, hint, (W - (sx1 - sx0 + 1)) / 2 - sx0, 396 - sy0, solid(s("star.1")), s("hill.0"), 1);

    // Gold frame with a bevel.
    auto g = s.ramp("gold");
    for (int i = 0; i < 6; ++i) {
        uint8_t col = i == 0 ? s("logo.5") : i == 1 ? g[3] : i == 4 ? g[0] : i == 5 ? s("logo.5") : g[2];
        c.rect(i, i, W - 1 - i, H - 1 - i, col);
    }
    for (int i = 1; i < 5; ++i) {
        c.hline(i, W - 1 - i, H - 1 - i, solid(g[0]));
        c.vline(W - 1 - i, i, H - 1 - i, solid(g[0]));
    }
    for (auto [x, y] : std::initializer_list<std::pair<int, int>>{{3, 3}, {W - 4, 3}, {3, H - 4}, {W - 4, H - 4}}) {
        c.rect_fill(x - 2, y - 2, x + 2, y + 2, solid(g[3]));
        c.put(x, y, s("logo.white"));
    }
    return c;
}

AddPicture qdlogoex{{"qdlogoex.ets", 554, 450, false, false, "start-up logo at (86, 30)", logo}};

}  // namespace
}  // namespace pic
