// The editor's ten status icons and the little singer above the menu bar.
#include "common.h"

#include <cmath>

namespace pic {
namespace {

const int kIconW = 104, kIconH = 28;

enum class Glyph { Text, Insert, Overwrite, Check, Cross };

// One of the editor's status icons: its file, its label and the glyph beside it.
struct StatusIcon {
    const char* file;
    const char* label;
    Glyph glyph;
    const char* text;     // for Glyph::Text
    const char* colour;   // glyph colour
};

void key_cap(Canvas& c, const Studio& s, int x0, int y0, int x1, int y1) {
    c.rect_fill(x0, y0, x1, y1, solid(s("key.1")));
    c.rect_fill(x0 + 1, y0, x1 - 1, y1 - 3, solid(s("key.0")));
    c.hline(x0 + 2, x1 - 2, y0 + 1, solid(s("white")));
    c.rect(x0 - 1, y0 - 1, x1 + 1, y1 + 1, s("night.ink"));
    c.put(x0 - 1, y0 - 1, s("icon.0")); c.put(x1 + 1, y0 - 1, s("icon.0"));
    c.put(x0 - 1, y1 + 1, s("icon.0")); c.put(x1 + 1, y1 + 1, s("icon.0"));
}

Canvas icon(const Studio& s, const StatusIcon& spec) {
    Canvas c(kIconW, kIconH, s("icon.0"));
    c.fill([&](int x, int y) { return ramp_at({s("icon.1"), s("icon.0")}, 0.9 - y / 40.0, x, y); });
    c.rect(0, 0, kIconW - 1, kIconH - 1, s("night.ink"));
    c.hline(1, kIconW - 2, 1, solid(s("board.grid")));
    c.vline(1, 1, kIconH - 2, solid(s("board.grid")));
    // Key cap with the glyph.
    const int kx0 = 5, ky0 = 4, kx1 = 28, ky1 = 23;
    key_cap(c, s, kx0, ky0, kx1, ky1);
    const int gcx = (kx0 + kx1) / 2 + 1, gtop = ky0 + 2;
    uint8_t g = s(spec.colour);
    switch (spec.glyph) {
    case Glyph::Text: {
        // The largest size that fits the key cap's face.
        int px = 15;
        while (px > 8 && text_width(s.gothic, spec.text, px) > kx1 - kx0 - 4) --px;
        centred_text(c, s.gothic, spec.text, px, gcx, gtop + 1 + (15 - px) / 2, solid(g));
        break;
    }
    case Glyph::Insert:
        // A text cursor between two letters, pushing the right one along.
        c.rect_fill(gcx - 7, gtop + 1, gcx - 6, gtop + 13, solid(g));
        c.hline(gcx - 9, gcx - 4, gtop + 1, solid(g));
        c.hline(gcx - 9, gcx - 4, gtop + 13, solid(g));
        c.line(gcx - 2, gtop + 7, gcx + 6, gtop + 7, solid(s("night.ink")), 2);
        c.poly({{gcx + 4.0, gtop + 3.0}, {gcx + 9.0, gtop + 7.5}, {gcx + 4.0, gtop + 12.0}}, solid(s("night.ink")));
        break;
    case Glyph::Overwrite: {
        // A block cursor standing on a letter.
        c.rect_fill(gcx - 6, gtop, gcx + 6, gtop + 14, solid(g));
        Mask m = s.gothic.render("A", 13, true);
        int x0, y0, x1, y1;
        mask_bounds(m, x0, y0, x1, y1);
        draw_mask(c, m, gcx - (x1 - x0 + 1) / 2 - x0, gtop + 1 - y0, solid(s("key.0")));
        break;
    }
    case Glyph::Check:
        c.line(gcx - 6, gtop + 7, gcx - 2, gtop + 12, solid(g), 2.6);
        c.line(gcx - 2, gtop + 12, gcx + 7, gtop + 1, solid(g), 2.6);
        break;
    case Glyph::Cross:
        c.line(gcx - 5, gtop + 1, gcx + 5, gtop + 12, solid(g), 2.6);
        c.line(gcx + 5, gtop + 1, gcx - 5, gtop + 12, solid(g), 2.6);
        break;
    }
    // Label with a shadow.
    Mask lab = s.gothic.render(spec.label, 15, true, 1);
    int x0, y0, x1, y1;
    mask_bounds(lab, x0, y0, x1, y1);
    int lx = 33 + (kIconW - 36 - (x1 - x0 + 1)) / 2 - x0, ly = 7 - y0;
    draw_mask(c, lab, lx + 1, ly + 1, solid(s("night.ink")));
    draw_mask(c, lab, lx, ly, solid(s("menu.item.text")));
    return c;
}

const StatusIcon kIcons[] = {
    {"PULLOK.ZIC", "풀어쓰기", Glyph::Text, "ㄱㅏ", "vermilion"},
    {"PULLNO.ZIC", "모아쓰기", Glyph::Text, "가", "vermilion"},
    {"KOREAN.ZIC", "한글", Glyph::Text, "한", "sky.day.2"},
    {"ENGLISH.ZIC", "영문", Glyph::Text, "A", "sky.day.2"},
    {"SOCKWRIT.ZIC", "삽입", Glyph::Insert, "", "night.ink"},
    {"BURIWRIT.ZIC", "수정", Glyph::Overwrite, "", "night.ink"},
    {"TWOBUL.ZIC", "두벌식", Glyph::Text, "2", "leaf.1"},
    {"SEBUL.ZIC", "세벌식", Glyph::Text, "3", "leaf.1"},
    {"FALSEOK.ZIC", "오자허용", Glyph::Check, "", "grass.2"},
    {"FALSENO.ZIC", "오자불허", Glyph::Cross, "", "heart.0"},
};

AddPicture icon_pictures[] = {
#define MB_ICON(i) AddPicture{{kIcons[i].file, kIconW, kIconH, true, false, "editor status strip", \
                               [](const Studio& s) { return icon(s, kIcons[i]); }}}
    MB_ICON(0), MB_ICON(1), MB_ICON(2), MB_ICON(3), MB_ICON(4),
    MB_ICON(5), MB_ICON(6), MB_ICON(7), MB_ICON(8), MB_ICON(9),
#undef MB_ICON
};

// --- the singer over the highlighted menu title --------------------------------

void note(Canvas& c, const Studio& s, int x, int y, bool pair, uint8_t col) {
    c.ellipse(x, y, 2.6, 2.0, solid(col));
    c.vline(x + 2, y - 9, y, solid(col));
    if (pair) {
        c.ellipse(x + 8, y - 2, 2.6, 2.0, solid(col));
        c.vline(x + 10, y - 11, y - 2, solid(col));
        c.line(x + 2, y - 9, x + 10, y - 11, solid(col), 2);
    } else {
        c.line(x + 2, y - 9, x + 6, y - 5, solid(col));
    }
}

Canvas singer(const Studio& s) {
    // As tall as the status icons, which the editor draws over the same strip.
    const int W = 104, H = 28;
    Canvas c(W, H, s("screen"));
    const uint8_t key = s("transparent");
    Canvas L(W, H, key);
    // A plump five-pointed star with a face.
    const double cx = 52, cy = 14.5, ro = 13, ri = 7.2;
    std::vector<Pt> pts;
    for (int k = 0; k < 10; ++k) {
        double a = -1.5708 + k * 3.14159265 / 5 + 0.12;
        double r = (k % 2) ? ri : ro;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    auto gold = s.ramp("logo");
    L.poly(pts, [&](int x, int y) {
        double v = 0.1 + (y - (cy - ro)) / (2.2 * ro) + (x - cx) / 70.0;
        return ramp_at({gold[0], gold[1], gold[2], gold[3]}, v, x, y);
    });
    // Face: eyes shut in song, an open mouth, cheeks.
    L.put(47, 13, s("logo.5")); L.put(48, 12, s("logo.5")); L.put(49, 13, s("logo.5"));
    L.put(55, 13, s("logo.5")); L.put(56, 12, s("logo.5")); L.put(57, 13, s("logo.5"));
    L.rect_fill(51, 16, 53, 18, solid(s("mouth")));
    L.hline(51, 53, 16, solid(s("logo.5")));
    L.put(45, 16, s("blush")); L.put(59, 16, s("blush"));
    L.put(48, 7, s("logo.white")); L.put(49, 6, s("logo.white"));
    L.outline(key, s("logo.5"));
    c.blit(L, 0, 0, key);
    note(c, s, 24, 22, false, s("lilac.2"));
    note(c, s, 71, 16, true, s("teal.2"));
    note(c, s, 10, 14, false, s("teal.1"));
    star(c, s, 92, 6, StarKind::Cross);
    star(c, s, 34, 4, StarKind::Small);
    star(c, s, 97, 22, StarKind::Small);
    star(c, s, 38, 24, StarKind::Dot);
    return c;
}

AddPicture sori{{"sori.spr", 106, 43, false, false, "above the highlighted menu title, at (title x - 8, 1)", singer}};

}  // namespace
}  // namespace pic
