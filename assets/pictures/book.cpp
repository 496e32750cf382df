// The open diary: a leather-bound book with gold corners, the page stack on
// the right, ring holes on the left, a plate for the date on the top edge;
// and the binder ring drawn through each hole.
#include "common.h"

#include <cmath>

namespace pic {
namespace {

// Screen places the program uses, in book coordinates (the book is drawn at (32, 90)).
const int kBookX = 32, kBookY = 90;
const int kPageX0 = 73 - kBookX, kPageY0 = 111 - kBookY, kPageX1 = 597 - kBookX, kPageY1 = 457 - kBookY;
const int kRingY[] = {138, 226, 319, 407};  // ring sprites, 50 pixels high
const int kHoleX = 46 - kBookX;              // the ring enters the cover here

Canvas book(const Studio& s) {
    const int W = 584, H = 375;
    Canvas c(W, H, s("leather.2"));
    auto leather = s.ramp("leather");
    auto gold = s.ramp("gold");
    Rng rng(5);
    // Leather, lit from the upper left, with a fine grain.
    c.fill([&](int x, int y) {
        double v = 0.62 - x / 2600.0 - y / 1400.0 + (rng.uni() - 0.5) * 0.18;
        return ramp_at({leather[1], leather[2], leather[3]}, v, x, y);
    });
    // The spine: a darker band with two stitched seams.
    c.rect_fill(0, 0, 30, H - 1, [&](int x, int y) { return ramp_at({leather[0], leather[1], leather[2]}, 0.45 + x / 80.0, x, y); });
    c.vline(31, 0, H - 1, solid(leather[0]));
    c.vline(32, 0, H - 1, solid(leather[3]));
    for (int y = 3; y < H - 3; y += 6) {
        c.vline(5, y, y + 2, solid(gold[1]));
        c.vline(26, y, y + 2, solid(gold[1]));
    }
    // Edges of the cover.
    c.rect(0, 0, W - 1, H - 1, leather[0]);
    c.hline(1, W - 2, 1, solid(leather[3]));
    // Stitching round the cover, seen in the margins.
    for (int x = 36; x < W - 6; x += 6) c.hline(x, x + 2, 5, solid(gold[1]));
    for (int y = 8; y < H - 6; y += 6) c.vline(W - 6, y, y + 2, solid(gold[1]));
    for (int x = 36; x < W - 6; x += 6) c.hline(x, x + 2, H - 3, solid(gold[0]));

    // Pages under the program's page: a stack of edges to the right and below.
    c.rect_fill(kPageX0 - 2, kPageY0 - 1, W - 9, H - 4, solid(s("paper.1")));
    for (int x = kPageX1 + 1; x <= W - 9; ++x)
        for (int y = kPageY0 + (x - kPageX1) / 2; y <= H - 4; ++y)
            c.put(x, y, ((x - kPageX1) % 2) ? s("paper.2") : s("paper.0"));
    for (int y = kPageY1 + 1; y <= H - 4; ++y)
        for (int x = kPageX0 + (y - kPageY1); x <= W - 9; ++x)
            c.put(x, y, ((y - kPageY1) % 2) ? s("paper.2") : s("paper.0"));
    c.rect_fill(kPageX0, kPageY0, kPageX1, kPageY1, solid(s("paper.3")));
    for (int y = kPageY0 + 22; y < kPageY1; y += 16) c.hline(kPageX0 + 8, kPageX1 - 8, y, solid(s("paper.1")));

    // Ring holes with gold grommets.
    for (int ry : kRingY) {
        int hy = ry + 25 - kBookY;
        c.ellipse(kHoleX, hy, 4.5, 5.5, solid(gold[2]));
        c.ellipse(kHoleX, hy, 3.5, 4.5, solid(gold[1]));
        c.ellipse(kHoleX, hy, 2.5, 3.5, solid(s("night.ink")));
        c.put(kHoleX - 3, hy - 3, gold[3]);
    }

    // Gold corner guards (the page covers their inner parts).
    auto corner = [&](int x, int y, int dx, int dy) {
        for (int i = 0; i < 26; ++i)
            for (int j = 0; j < 26 - i; ++j) {
                int px = x + dx * i, py = y + dy * j;
                double v = 0.75 - (i + j) / 60.0;
                uint8_t col = ramp_at(gold, v, px, py);
                if (i + j == 25) col = gold[0];
                if (i == 0 || j == 0) col = gold[3];
                c.put(px, py, col);
            }
        c.put(x + dx * 4, y + dy * 4, s("logo.white"));
    };
    corner(33, 0, 1, 1);
    corner(W - 1, 0, -1, 1);
    corner(33, H - 1, 1, -1);
    corner(W - 1, H - 1, -1, -1);

    // A gold title on the top edge and a small moon with a star.
    Mask title = s.gothic.render("나의 일기장", 14, true, 1);
    int x0, y0, x1, y1;
    mask_bounds(title, x0, y0, x1, y1);
    draw_mask(c, title, 70 - x0 + 1, 3 - y0 + 1, solid(leather[0]));
    draw_mask(c, title, 70 - x0, 3 - y0, [&](int x, int y) { return y < 9 ? gold[3] : gold[2]; });
    crescent(c, s, 58, 10, 6, 0.45, -0.25, {gold[1], gold[2], gold[3]});
    star(c, s, 166, 9, StarKind::Cross);

    // The date plate, where the editor prints today's date.
    const int px0 = 505 - kBookX - 7, py0 = 2, px1 = 590 - kBookX + 5, py1 = 20;
    c.rect_fill(px0, py0, px1, py1, solid(leather[0]));
    c.hline(px0, px1, py0, solid(gold[0]));
    c.vline(px0, py0, py1, solid(gold[0]));
    c.hline(px0, px1, py1, solid(gold[3]));
    c.vline(px1, py0, py1, solid(gold[3]));
    c.rect(px0 - 1, py0 - 1, px1 + 1, py1 + 1, leather[0]);
    return c;
}

Canvas ring(const Studio& s) {
    const uint8_t key = s("transparent");
    Canvas c(50, 50, key);
    auto metal = s.ramp("silver");
    // A wire loop from the hole in the cover out past the book's edge and back,
    // seen a little from above: a thick tube, lit along its top.
    const double cx = 26, cy = 25, rx = 20.5, ry = 11, t = 5.0;
    // Its shadow on the cover, right of the book's edge (x 32 here).
    for (int y = 0; y < 50; ++y)
        for (int x = 33; x < 50; ++x) {
            double u = (x + 0.5 - cx + 2) / rx, v = (y + 0.5 - cy - 3) / ry;
            double q = u * u + v * v;
            if (q <= 1 && q > 0.55 && y > cy && ((x + y) & 1)) c.put(x, y, s("leather.0"));
        }
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) {
            double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
            double outer = u * u + v * v;
            double iu = (x + 0.5 - cx) / (rx - t), iv = (y + 0.5 - cy) / (ry - t * 0.6);
            if (outer > 1 || iu * iu + iv * iv <= 1) continue;
            // The lower arc goes into the hole, behind the cover.
            if (y + 0.5 > cy && x > 39) continue;
            // Across the tube: 0 at its outer edge, 1 at its inner edge.
            double across = (1 - std::sqrt(outer)) / (1 - std::sqrt((rx - t) / rx));
            double v0 = y < cy ? 0.75 : 0.35;
            double shade = v0 + 0.35 * std::sin(std::clamp(across, 0.0, 1.0) * 3.14159) - 0.25 * std::clamp(across - 0.6, 0.0, 1.0);
            shade -= (x - 8) / 160.0;
            c.put(x, y, ramp_at(metal, shade, x, y));
        }
    // Where the wire enters the hole.
    c.put(40, 31, s("night.ink")); c.put(41, 31, s("night.ink")); c.put(41, 32, s("night.ink"));
    c.outline(key, s("night.ink"));
    return c;
}

AddPicture book_picture{{"book.ets", 593, 375, false, false, "diary book at (32, 90) inside the main frame", book}};
AddPicture ring_sprite{{"ring.kva", 50, 50, true, true, "binder rings at x 0 beside the book", ring}};

}  // namespace
}  // namespace pic
