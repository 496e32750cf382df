#include "boxes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/dos.h"
#include "platform/hangul.h"
#include "platform/hinput.h"
#include "platform/johab.h"
#include "platform/mouse.h"
#include "platform/palette.h"
#include "platform/screen.h"
#include "platform/xms.h"

namespace {
void edges(int px1, int py1, int px2, int py2, int a, int b) {
    hvline(px1, py1, py2 - py1 + 1, a);
    hhline(px1, py1, px2 - px1 + 1, a);
    hvline(px2, py1, py2 - py1 + 1, b);
    hhline(px1, py2, px2 - px1 + 1, b);
}
}  // namespace

void* farmalloc(uint32_t size) { return std::malloc(size ? size : 1); }
void farfree(void* p) { std::free(p); }

void qdbar1(int px1, int py1, int px2, int py2, int w, int color) {
    hsolidbarpxy(px1, py1, px2, py1 + w, color);
    hsolidbarpxy(px1, py1, px1 + w, py2, color);
    hsolidbarpxy(px2 - w, py1, px2, py2, color);
    hsolidbarpxy(px1, py2 - w, px2, py2, color);
    edges(px1, py1, px2, py2, colour::white, colour::darkgrey);
    hvline(px2 - w, py1 + w, (py2 - py1 + 1) - 2 * w, colour::white);
    hhline(px1 + w, py2 - w, (px2 - px1 + 1) - 2 * w, colour::white);
    hvline(px1 + w, py1 + w, (py2 - py1 + 1) - 2 * w, colour::darkgrey);
    hhline(px1 + w, py1 + w, (px2 - px1 + 1) - 2 * w, colour::darkgrey);
}

void qdbar2(int px1, int py1, int px2, int py2, int color) {
    hsolidbarpxy(px1, py1, px2, py2, color);
    edges(px1, py1, px2, py2, colour::white, colour::darkgrey);
}

void qdbar3(int px1, int py1, int px2, int py2, int color) {
    for (int x = px1; x <= px2; x += 2)
        for (int y = py1; y <= py2; y += 2) hputpixel(x, y, color);
    for (int x = px1 + 1; x <= px2; x += 2)
        for (int y = py1 + 1; y <= py2; y += 2) hputpixel(x, y, color);
}

void qdbar4(int px1, int py1, int px2, int py2, int type, int color) {
    auto line = [&](int x) { hvline(x, py1, py2 - py1 + 1, color); };
    if (type != 1 && type != 2) return;
    if (type == 1) {
        int m = (px1 + px2) / 2;
        for (int k = 0; m + k <= px2; ++k) {
            line(m + k);
            if (m - k >= px1) line(m - k);
        }
    }
    for (int k = 0; px1 + k <= px2 - k; ++k) {
        line(px1 + k);
        line(px2 - k);
    }
}

void qdbar5(int px1, int py1, int px2, int py2, int color) {
    hsolidbarpxy(px1, py1, px2, py2, color);
    edges(px1, py1, px2, py2, colour::darkgrey, colour::white);
}

void qdbar6(int px1, int py1, int px2, int py2, int color) {
    hsolidbarpxy(px1, py1, px2, py2, color);
    edges(px1, py1, px2, py2, colour::white, colour::black);
}

void box_semi_pro(int px, int py) {
    qdbar3(px, py, px + 395, py + 68, colour::panel_shadow);
    qdbar1(px, py, px + 395, py + 68, 4, colour::frame);
}

void box_pro(int px, int py) {
    box_semi_pro(px, py);
    _CW->backcolor = colour::field;
    qdbar2(px + 8, py + 22, px + 386, py + 45, colour::field);
    hgotopxy(px + 9, py + 26);
}

void box_line(int px, int py, int row, const char* text) {
    constexpr size_t kCells = 47;
    char padded[kCells + 1];
    std::memset(padded, ' ', kCells);
    padded[kCells] = 0;
    size_t n = std::min(std::strlen(text), kCells);
    // a two-byte character that does not fit whole is left out
    size_t i = 0;
    while (i < n) {
        size_t w = johab::is_lead(static_cast<unsigned char>(text[i])) ? 2 : 1;
        if (i + w > n) break;
        i += w;
    }
    std::memcpy(padded, text, i);
    const int mode = hgetoutputmode();
    const int back = _CW->backcolor;
    hsetoutputmode(_putfont16);
    _CW->backcolor = colour::field;
    hputspxy(px + 9, py + 9 + 17 * row, padded);
    _CW->backcolor = back;
    hsetoutputmode(mode);
}

int readable_on(int background) {
    const uint8_t* c = &screen::palette[3 * (background & 0xFF)];
    const int luma = 299 * c[0] + 587 * c[1] + 114 * c[2];  // 0..255000
    return luma > 140000 ? 0 : 15;
}

uint8_t* Screen_save(int px1, int py1, int px2, int py2) {
    uint32_t size = himagesize(px1, py1, px2, py2);
    auto* buf = static_cast<uint8_t*>(farmalloc(size));
    if (!buf) puterr("Out of memory for screen Save.", 1);
    hgetimage(px1, py1, px2, py2, buf);
    return buf;
}

SavedRegion region_save(int x1, int y1, int x2, int y2) {
    SavedRegion r;
    r.x1 = std::min(x1, x2);
    r.y1 = std::min(y1, y2);
    r.x2 = std::max(x1, x2);
    r.y2 = std::max(y1, y2);
    r.size = himagesize(x1, y1, x2, y2);
    uint8_t* buf = Screen_save(x1, y1, x2, y2);
    r.handle = XMMalloc(r.size);
    if (r.handle > 0 && XMMcopy(r.size, 0, reinterpret_cast<uintptr_t>(buf), r.handle, 0) == 0) {
        farfree(buf);
    } else {
        if (r.handle > 0) XMMfree(r.handle);
        r.handle = -1;
        r.fallback = buf;  // extended memory could not take it: keep it here
    }
    return r;
}

void region_put_back(const SavedRegion& r) {
    if (r.fallback) {
        hputimage(r.x1, r.y1, r.fallback);
        return;
    }
    if (r.handle <= 0) return;
    auto* buf = static_cast<uint8_t*>(farmalloc(r.size));
    if (!buf) return;
    if (XMMcopy(r.size, r.handle, 0, 0, reinterpret_cast<uintptr_t>(buf)) == 0) hputimage(r.x1, r.y1, buf);
    farfree(buf);
}

void region_restore(SavedRegion& r) {
    region_put_back(r);
    if (r.handle > 0) XMMfree(r.handle);
    if (r.fallback) farfree(r.fallback);
    r.handle = -1;
    r.fallback = nullptr;
}

int hgetln_file_name(char* name, int max) {
    const int mode = _hangulmode;
    _hangulmode = 0;
    int r = hgetln(name, max);
    _hangulmode = mode;
    return r;
}

int yes_no_key(int x, int y, const char* text) {
    static const char site = 0;
    mouse::Scope pointer(&site, mouse::text_clicks(_CW->x1 + x, _CW->y1 + y, text,
                                                   {{J("Y : 응"), {'Y'}}, {J("N : 아니"), {'N'}}}));
    int c = getch();
    if (c == 0) {
        getch();  // an extended key's scan code
        return 0;
    }
    return c;
}
