// The text cursor: nine attributes drawn over one character cell.
#include <algorithm>

#include "hangul.h"
#include "hinput.h"
#include "screen.h"

namespace {
cursorattr_t g_on_char = hsetblock;
cursorattr_t g_on_blank = hsetblock;
int g_color = 15;

// One cell of the screen: its glyph mask (pixels in the fore colour) and plotting.
struct Cell {
    int x, y, w;
    bool glyph[16][16] = {};
    bool any = false;
    Cell(int x_, int y_, int w_) : x(x_), y(y_), w(std::clamp(w_, 1, 16)) {
        const uint8_t fc = uint8_t(_CW->forecolor);
        for (int r = 0; r < 16; ++r)
            for (int c = 0; c < w; ++c)
                if (inside(c, r) && screen::pixels[y + r][x + c] == fc) glyph[r][c] = any = true;
        screen::touch_rows(y, y + 16);
    }
    bool inside(int c, int r) const {
        int sx = x + c, sy = y + r;
        return sx >= 0 && sy >= 0 && sx < kScreenW && sy < kScreenH;
    }
    bool at(int c, int r) const { return c >= 0 && r >= 0 && c < w && r < 16 && glyph[r][c]; }
    void put(int c, int r, int color) const {
        if (c >= 0 && r >= 0 && c < w && r < 16 && inside(c, r)) screen::pixels[y + r][x + c] = uint8_t(color);
    }
    void reverse(int from_row, int color) const {
        for (int r = from_row; r < 16; ++r)
            for (int c = 0; c < w; ++c) put(c, r, glyph[r][c] ? _CW->backcolor : color);
    }
    void underline(int color) const {
        for (int r = 14; r < 16; ++r)
            for (int c = 0; c < w; ++c) put(c, r, color);
    }
};
}  // namespace

void hsetblock(int x, int y, int width, int color) { Cell(x, y, width).reverse(8, color); }

void hsetreverse(int x, int y, int width, int color) { Cell(x, y, width).reverse(0, color); }

void hsetunder(int x, int y, int width, int color) { Cell(x, y, width).underline(color); }

void hsetbold(int x, int y, int width, int color) {
    Cell k(x, y, width);
    if (!k.any) return k.underline(color);
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < k.w; ++c)
            if (k.at(c, r) || k.at(c - 1, r)) k.put(c, r, color);
}

void hsetfaint(int x, int y, int width, int color) {
    Cell k(x, y, width);
    if (!k.any) return k.underline(color);
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < k.w; ++c)
            if (k.at(c, r)) k.put(c, r, (r + c) % 2 ? _CW->backcolor : color);
}

// Corner brackets: the cell's edges stay clear, so a stroke at the edge of a
// syllable (the ㅏ of 가) never reads as part of another letter (개).
void hsetframe(int x, int y, int width, int color) {
    Cell k(x, y, width);
    const int arm = k.w >= 16 ? 4 : 3;
    for (int i = 0; i < arm; ++i) {
        k.put(i, 0, color); k.put(k.w - 1 - i, 0, color);
        k.put(i, 15, color); k.put(k.w - 1 - i, 15, color);
        k.put(0, i, color); k.put(k.w - 1, i, color);
        k.put(0, 15 - i, color); k.put(k.w - 1, 15 - i, color);
    }
}

void hsetoutline(int x, int y, int width, int color) {
    Cell k(x, y, width);
    if (!k.any) return k.underline(color);
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < k.w; ++c) {
            if (k.at(c, r)) { k.put(c, r, _CW->backcolor); continue; }
            if (k.at(c - 1, r) || k.at(c + 1, r) || k.at(c, r - 1) || k.at(c, r + 1)) k.put(c, r, color);
        }
}

void hsetshadow(int x, int y, int width, int color) {
    Cell k(x, y, width);
    if (!k.any) return k.underline(color);
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < k.w; ++c)
            if (!k.at(c, r) && k.at(c - 1, r - 1)) k.put(c, r, color);
}

void hsetthreed(int x, int y, int width, int color) {
    Cell k(x, y, width);
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < k.w; ++c)
            if (k.at(c, r)) k.put(c, r, color);
    for (int c = 0; c < k.w; ++c) { k.put(c, 0, 15); k.put(c, 15, 8); }
    for (int r = 0; r < 16; ++r) { k.put(0, r, 15); k.put(k.w - 1, r, 8); }
}

void hsetbufcursor(cursorattr_t on_char, cursorattr_t on_blank, int color) {
    if (on_char) g_on_char = on_char;
    if (on_blank) g_on_blank = on_blank;
    g_color = color;
}

void hdrawcursor(int x, int y, int width, bool blank) { (blank ? g_on_blank : g_on_char)(x, y, width, g_color); }
