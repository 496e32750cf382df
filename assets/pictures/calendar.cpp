// The calendar board with its weekday names and count legend, the holiday
// and today marks, the lens cursor and the choice marker.
#include "common.h"

#include <cmath>

namespace pic {
namespace {

// Board geometry the calendar relies on (board coordinates).
const int kW = 544, kH = 321;
const int kGridX = 83, kGridY = 78, kCellW = 60, kCellH = 40;
// The header text runs from x 169 to about 386 on the line y 14..29;
// its background is taken from the pixel (91, 14).
const int kPlaqueX0 = 78, kPlaqueY0 = 6, kPlaqueX1 = 466, kPlaqueY1 = 37;
const int kMarkW = 59, kMarkH = 38;

Canvas board(const Studio& s) {
    Canvas c(kW, kH, s("board.0"));
    // Board: a quiet night blue, darker towards the edges.
    c.fill([&](int x, int y) {
        double dx = (x - kW / 2.0) / (kW / 2.0), dy = (y - kH / 2.0) / (kH / 2.0);
        double v = 0.75 - 0.45 * (dx * dx + dy * dy);
        return ramp_at({s("board.deep"), s("board.0"), s("board.1")}, v, x, y);
    });
    starfield(c, s, 21, 4, 4, kW - 5, kH - 5, 140, [&](int x, int y) {
        bool grid = x >= kGridX - 6 && x <= kGridX + 7 * kCellW + 6 && y >= kGridY - 30 && y <= kGridY + 5 * kCellH + 6;
        bool plaque = x >= kPlaqueX0 - 4 && x <= kPlaqueX1 + 4 && y <= kPlaqueY1 + 4;
        bool legend = y >= 280;
        return !grid && !plaque && !legend;
    });

    // Frame: gold, bevelled.
    auto gold = s.ramp("gold");
    c.rect(0, 0, kW - 1, kH - 1, s("night.ink"));
    c.rect(1, 1, kW - 2, kH - 2, gold[3]);
    c.rect(2, 2, kW - 3, kH - 3, gold[2]);
    c.hline(2, kW - 3, kH - 3, solid(gold[0]));
    c.vline(kW - 3, 2, kH - 3, solid(gold[0]));
    c.rect(3, 3, kW - 4, kH - 4, s("night.ink"));

    // Header plaque: flat where the program writes the month.
    c.rect_fill(kPlaqueX0, kPlaqueY0, kPlaqueX1, kPlaqueY1, solid(s("board.plaque")));
    c.rect(kPlaqueX0 - 1, kPlaqueY0 - 1, kPlaqueX1 + 1, kPlaqueY1 + 1, gold[1]);
    c.rect(kPlaqueX0 - 2, kPlaqueY0 - 2, kPlaqueX1 + 2, kPlaqueY1 + 2, s("night.ink"));
    c.hline(kPlaqueX0 - 1, kPlaqueX1 + 1, kPlaqueY0 - 1, solid(gold[3]));
    // Ornaments at both ends of the plaque, clear of the text.
    // (91, 14) gives the header's background, so the left ornament stays left of x 91
    // and below the text line except at the plaque's very end.
    crescent(c, s, 98, 21, 9, 0.45, -0.3, s.ramp("moon"));
    star(c, s, 150, 33, StarKind::Small);
    star(c, s, 420, 21, StarKind::Sparkle);
    star(c, s, 404, 13, StarKind::Cross);
    star(c, s, 438, 28, StarKind::Small);

    // Weekday names on little tabs, Sunday first.
    const char* names[7] = {"일", "월", "화", "수", "목", "금", "토"};
    for (int d = 0; d < 7; ++d) {
        int cx = kGridX + d * kCellW + kCellW / 2 - 1;
        int x0 = kGridX + d * kCellW + 4, x1 = x0 + kCellW - 10;
        uint8_t tab = d == 0 ? s("board.sunday") : d == 6 ? s("board.saturday") : s("board.cell");
        panel(c, x0, 50, x1, 71, tab, s("board.grid"), s("night.ink"));
        uint8_t ink = d == 0 ? s("wday.sun") : d == 6 ? s("wday.sat") : s("wday.name");
        centred_text(c, s.gothic, names[d], 15, cx, 54, solid(s("night.ink")));
        centred_text(c, s.gothic, names[d], 15, cx - 1, 53, solid(ink));
    }

    // The grid: flat cells, Sunday and Saturday tinted, one-pixel lines on the
    // right and bottom of each cell plus the outer border.
    for (int r = 0; r < 5; ++r)
        for (int d = 0; d < 7; ++d) {
            uint8_t fill = d == 0 ? s("board.sunday") : d == 6 ? s("board.saturday") : s("board.cell");
            int x0 = kGridX + d * kCellW, y0 = kGridY + r * kCellH;
            c.rect_fill(x0, y0, x0 + kCellW - 2, y0 + kCellH - 2, solid(fill));
            c.vline(x0 + kCellW - 1, y0, y0 + kCellH - 1, solid(s("board.grid")));
            c.hline(x0, x0 + kCellW - 1, y0 + kCellH - 1, solid(s("board.grid")));
        }
    c.vline(kGridX - 1, kGridY - 1, kGridY + 5 * kCellH - 1, solid(s("board.grid")));
    c.hline(kGridX - 1, kGridX + 7 * kCellW - 1, kGridY - 1, solid(s("board.grid")));
    c.rect(kGridX - 2, kGridY - 2, kGridX + 7 * kCellW, kGridY + 5 * kCellH, s("night.ink"));
    c.hline(kGridX - 2, kGridX + 7 * kCellW, kGridY + 5 * kCellH + 1, solid(s("night.ink")));

    // Legend, two rows under the grid: what a day's colour and marks mean, and
    // below it the line the program writes for one day.
    const int ly = 282;
    c.rect_fill(14, ly, 529, ly + 33, solid(s("board.legend")));
    c.rect(13, ly - 1, 530, ly + 34, s("board.grid"));
    c.hline(18, 525, ly + 16, solid(s("board.0")));
    Mask lab = s.gothic.render("쓴 일기", 13, true);
    int x0, y0, x1, y1;
    mask_bounds(lab, x0, y0, x1, y1);
    draw_mask(c, lab, 24 - x0, ly + 2 - y0, solid(s("cal.none")));
    for (int n = 0; n <= 9; ++n) {
        int cx = 94 + n * 24;
        uint8_t col = n == 0 ? s("cal.none") : s("count." + std::to_string(n));
        c.disc(cx - 7, ly + 8, 2.5, solid(col));
        Mask digit = s.gothic.render(std::to_string(n), 15, true);
        mask_bounds(digit, x0, y0, x1, y1);
        draw_mask(c, digit, cx - x0, ly + 1 - y0, solid(col));
    }
    // the holiday's red bar, the anniversary's heart, a term's colour
    int lx = 348;
    c.rect_fill(lx, ly + 9, lx + 11, ly + 11, solid(s("lightred")));
    Mask hol = s.gothic.render("공휴일", 13, true);
    mask_bounds(hol, x0, y0, x1, y1);
    draw_mask(c, hol, lx + 15 - x0, ly + 2 - y0, solid(s("lightred")));
    lx += 15 + (x1 - x0) + 14;
    static const char* const heart[] = {".##.##.", "#######", "#######", ".#####.", "..###..", "...#..."};
    for (int r = 0; r < 6; ++r)
        for (int k = 0; k < 7; ++k)
            if (heart[r][k] == '#') c.put(lx + k, ly + 5 + r, s("pink"));
    Mask ann = s.gothic.render("기념일", 13, true);
    mask_bounds(ann, x0, y0, x1, y1);
    draw_mask(c, ann, lx + 11 - x0, ly + 2 - y0, solid(s("pink")));
    lx += 11 + (x1 - x0) + 14;
    Mask term = s.gothic.render("절기", 13, true);
    mask_bounds(term, x0, y0, x1, y1);
    draw_mask(c, term, lx - x0, ly + 2 - y0, solid(s("cyan")));
    return c;
}

// Marks fill a cell but its lines; the day number is drawn at (5, 5) and the
// label at (9, 18), both on the mark's flat colour, which (5, 15) gives.
Canvas mark(const Studio& s, bool today) {
    uint8_t fill = today ? s("mark.today") : s("mark.holiday");
    uint8_t lit = today ? s("mark.today.1") : s("mark.holiday.1");
    Canvas c(kMarkW, kMarkH, fill);
    // The top row lines up with the grid when the program draws the mark one pixel high.
    c.hline(0, kMarkW - 1, 0, solid(s("board.grid")));
    c.hline(0, kMarkW - 1, 1, solid(lit));
    c.vline(0, 1, kMarkH - 1, solid(lit));
    c.hline(1, kMarkW - 1, kMarkH - 1, solid(s("night.ink")));
    c.vline(kMarkW - 1, 1, kMarkH - 1, solid(s("night.ink")));
    if (today) {
        // A small moon and a star right of the day numbers: a day of a sixth
        // week is printed here as "23\30", up to x 45.
        crescent(c, s, 52.5, 8.5, 4.6, -0.45, -0.25, s.ramp("logo"));
        c.put(53, 24, s("star.1"));
    } else {
        // A flower of five petals and a little confetti.
        const int fx = 48, fy = 9;
        for (int k = 0; k < 5; ++k) {
            double a = k * 6.2831853 / 5 - 1.5708;
            c.disc(fx + 3.8 * std::cos(a), fy + 3.8 * std::sin(a), 2.3, solid(s("sparkle.0")));
        }
        c.disc(fx, fy, 2.2, solid(s("gold.3")));
        c.put(fx - 1, fy - 1, s("logo.white"));
    }
    return c;
}

// Magnifying glass round the day number; the glass itself is left clear.
Canvas lens(const Studio& s) {
    const uint8_t key = s("transparent");
    Canvas c(50, 50, key);
    const double cx = 12.5, cy = 13;
    auto gold = s.ramp("gold");
    // Handle.
    c.line(25, 25, 45, 45, solid(s("wood.1")), 6);
    c.line(26, 25, 45, 44, solid(s("wood.3")), 2.5);
    c.line(23, 23, 27, 27, solid(gold[1]), 6.5);
    // Rim.
    c.ring(cx, cy, 11.4, 14.0, [&](int x, int y) {
        double a = std::atan2(y + 0.5 - cy, x + 0.5 - cx);
        double v = 0.55 - 0.4 * std::sin(a + 0.8);
        return ramp_at(gold, v, x, y);
    });
    // A glint on the glass.
    c.put(18, 5, s("glass.1")); c.put(19, 6, s("glass.1")); c.put(20, 8, s("glass.0")); c.put(17, 4, s("glass.0"));
    c.outline(key, s("night.ink"));
    // Keep the inside of the rim clear of the outline.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) < 11.3 && c.at(x, y) == s("night.ink")) c.put(x, y, key);
    return c;
}

// A pointer that shows which day a command works on.
Canvas pointer(const Studio& s) {
    const uint8_t key = s("transparent");
    Canvas c(50, 50, key);
    c.poly({{1, 8.5}, {15, 1}, {15, 16}}, [&](int x, int y) {
        if (y < 6) return s("pointer.2");
        if (y > 12) return s("pointer.0");
        return s("pointer.1");
    });
    c.put(13, 4, s("sparkle.1"));
    c.outline(key, s("night.ink"));
    return c;
}

AddPicture calenda{{"calenda.ets", kW, kH, true, false, "calendar board at (81, 131)", board}};
AddPicture birth{{"birth.cus", kMarkW, kMarkH, true, false, "a 60 x 40 day cell", [](const Studio& s) { return mark(s, false); }}};
AddPicture today{{"today.cus", kMarkW, kMarkH, true, false, "a 60 x 40 day cell", [](const Studio& s) { return mark(s, true); }}};
AddPicture lens_sprite{{"lens.kva", 50, 50, true, true, "lens cursor at (60 column + 2, 40 row + 1)", lens}};
AddPicture triangle_sprite{{"triangle.kva", 50, 50, true, true, "choice marker at (60 column + 24, 40 row + 6)", pointer}};

}  // namespace
}  // namespace pic
