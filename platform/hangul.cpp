#include "hangul.h"

#include <algorithm>
#include <bit>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dos.h"
#include "font.h"
#include "host.h"
#include "palette.h"
#include "pcx.h"
#include "screen.h"

const int _hiresstdhan_VGA_all_link = 1;
const int inithiresstdhan = 1;
const int _all_select = 1;
const int _hanmode = 1;
const int _putfont16 = 0;
const int _putORfont16 = 1;

namespace {
window_t g_window{0, 0, kScreenW - 1, kScreenH - 1, 15, 0, 0, 0, 1};
int g_mode = _putfont16;
int g_graph = 0;
hanfont_t* g_han = nullptr;
hanfont_t* g_kept = nullptr;
engfont_t* g_eng = nullptr;

int win_w() { return _CW->x2 - _CW->x1 + 1; }
int win_h() { return _CW->y2 - _CW->y1 + 1; }

// Clips a window-relative rectangle to the window; false when nothing is left.
bool clip(int& x1, int& y1, int& x2, int& y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, win_w() - 1);
    y2 = std::min(y2, win_h() - 1);
    return x1 <= x2 && y1 <= y2;
}

inline void plot(int x, int y, int c) {
    if (x < 0 || y < 0 || x >= win_w() || y >= win_h()) return;
    screen::pixels[_CW->y1 + y][_CW->x1 + x] = uint8_t(c);
}

void fill(int x1, int y1, int x2, int y2, int c) {
    if (!clip(x1, y1, x2, y2)) return;
    for (int y = y1; y <= y2; ++y)
        std::memset(&screen::pixels[_CW->y1 + y][_CW->x1 + x1], c & 0xFF, size_t(x2 - x1 + 1));
    screen::touch_rows(_CW->y1 + y1, _CW->y1 + y2 + 1);
}

void draw_glyph(int x, int y, const uint8_t* bits, int w) {
    const int bpr = w / 8;
    if (g_mode == _putfont16) fill(x, y, x + w - 1, y + 15, _CW->backcolor);
    if (!bits) return;
    const uint8_t fc = uint8_t(_CW->forecolor & 0xFF);
    const int wx = _CW->x1, wy = _CW->y1, ww = win_w(), wh = win_h();
    const int c0 = std::max(0, -x), c1 = std::min(w, ww - x);  // the cell's columns in the window
    for (int r = 0; r < 16; ++r) {
        const int sy = y + r;
        if (sy < 0 || sy >= wh) continue;
        uint8_t* row = screen::pixels[wy + sy] + wx;
        for (int b = 0; b < bpr; ++b) {
            // the set bits alone, from the left
            for (unsigned byte = bits[r * bpr + b]; byte;) {
                const int k = std::countl_zero(uint8_t(byte));
                byte &= ~(0x80u >> k);
                const int c = b * 8 + k;
                if (c >= c0 && c < c1) row[x + c] = fc;
            }
        }
    }
    screen::touch_rows(wy + std::max(y, 0), wy + std::min(y + 16, wh));
}

void scroll_area(int x1, int y1, int x2, int y2, int n, bool up) {
    if (n <= 0 || !clip(x1, y1, x2, y2)) return;
    int h = y2 - y1 + 1, w = x2 - x1 + 1;
    if (n > h) n = h;
    int ox = _CW->x1 + x1, oy = _CW->y1 + y1;
    if (up) {
        for (int y = 0; y < h - n; ++y)
            std::memmove(&screen::pixels[oy + y][ox], &screen::pixels[oy + y + n][ox], size_t(w));
        for (int y = h - n; y < h; ++y) std::memset(&screen::pixels[oy + y][ox], _CW->backcolor & 0xFF, size_t(w));
    } else {
        for (int y = h - 1; y >= n; --y)
            std::memmove(&screen::pixels[oy + y][ox], &screen::pixels[oy + y - n][ox], size_t(w));
        for (int y = 0; y < n; ++y) std::memset(&screen::pixels[oy + y][ox], _CW->backcolor & 0xFF, size_t(w));
    }
    screen::touch_rows(oy, oy + h);
}

// Moves the text position to the next row, scrolling when it passes the last row.
void newline() {
    _CW->curx = 0;
    _CW->cury += 16;
    if (_CW->cury + 16 > win_h() && _CW->autoscroll) {
        // by whole text rows, so no half line is left at the top
        int over = _CW->cury + 16 - win_h();
        int n = (over + 15) / 16 * 16;
        scroll_area(0, 0, win_w() - 1, win_h() - 1, n, true);
        _CW->cury -= n;
    }
}

void put_text(const char* s) {
    size_t n = std::strlen(s);
    for (size_t i = 0; i < n;) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '\n') { newline(); ++i; continue; }
        if (c == '\r') { _CW->curx = 0; ++i; continue; }
        int w = (c >= 0x80) ? 16 : 8;
        if (_CW->curx + w > win_w() && _CW->curx > 0) newline();
        i += size_t(hdrawchar(_CW->curx, _CW->cury, s + i, n - i));
        _CW->curx += w;
    }
}
}  // namespace

window_t* _CW = &g_window;

void linkhan(int) {}

int inithan(int, int mode, hanfont_t* han, engfont_t* eng) {
    if (mode != 11 || !host::get().has_display()) {
        g_graph = -1;
        return -1;
    }
    g_graph = 0;
    screen::load_default_palette();
    std::memset(screen::pixels, 0, sizeof screen::pixels);
    g_han = han;
    g_eng = eng;
    hwindowpxy(0, 0, 800, 600);
    _CW->forecolor = colour::white;
    _CW->backcolor = colour::black;
    screen::touch();
    return 0;
}

int _autoselect(int what) { return what; }
void selecthan(int, int) {}
int hgraphresult() { return g_graph; }

void puterr(const char* msg, int code) {
    std::fprintf(stderr, "%s\n", msg);
    std::fflush(stderr);
    dos::exit_program(code);
}

void registerhanfont(hanfont_t* f) { if (f) g_han = f; }
void registerengfont(engfont_t* f) { if (f) g_eng = f; }
void storehanfont() { g_kept = g_han; }
void restorehanfont() { if (g_kept) g_han = g_kept; }
hanfont_t* currenthanfont() { return g_han ? g_han : _han8gd1; }

void hsetoutputmode(int mode) { g_mode = (mode == _putORfont16) ? _putORfont16 : _putfont16; }
int hgetoutputmode() { return g_mode; }

void hwindowpxy(int x1, int y1, int x2, int y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    x1 = std::clamp(x1, 0, kScreenW - 1);
    y1 = std::clamp(y1, 0, kScreenH - 1);
    x2 = std::clamp(x2, 0, kScreenW - 1);
    y2 = std::clamp(y2, 0, kScreenH - 1);
    _CW->x1 = x1; _CW->y1 = y1; _CW->x2 = x2; _CW->y2 = y2;
    _CW->curx = 0;
    _CW->cury = 0;
}

void hgotopxy(int x, int y) { _CW->curx = x; _CW->cury = y; }
void hgotoxy(int col, int row) { _CW->curx = (col - 1) * 8; _CW->cury = (row - 1) * 16; }
int hwherepx() { return _CW->curx; }
int hwherepy() { return _CW->cury; }
int hwherex() { return _CW->curx / 8 + 1; }
int hwherey() { return _CW->cury / 16 + 1; }
void hallowautoscroll(int on) { _CW->autoscroll = on ? 1 : 0; }

int hdrawchar(int x, int y, const char* s, size_t avail) {
    if (avail == 0) return 0;
    unsigned char c = static_cast<unsigned char>(s[0]);
    if (c >= 0x80) {
        if (avail < 2 || s[1] == 0) {  // half a character: a blank cell
            draw_glyph(x, y, nullptr, 16);
            return 1;
        }
        uint16_t code = uint16_t(c << 8 | static_cast<unsigned char>(s[1]));
        draw_glyph(x, y, font::han_glyph(currenthanfont(), code), 16);
        return 2;
    }
    draw_glyph(x, y, font::eng_glyph(g_eng ? g_eng : _ENGMD1_font, c), 8);
    return 1;
}

void hputs(const char* s) { if (s) put_text(s); }

void hputch(int c) {
    char b[3] = {0, 0, 0};
    if (c > 0xFF) { b[0] = char(c >> 8); b[1] = char(c & 0xFF); }
    else b[0] = char(c);
    if (b[0] == 0) return;
    put_text(b);
}

namespace {
void put_formatted(const char* fmt, va_list ap) {
    char buf[4096];
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    put_text(buf);
}
}  // namespace

void hprintf(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    put_formatted(fmt, ap);
    va_end(ap);
}

void hputspxy(int x, int y, const char* s) { hgotopxy(x, y); hputs(s); }
void hputsxy(int col, int row, const char* s) { hgotoxy(col, row); hputs(s); }

void hprintfpxy(int x, int y, const char* fmt, ...) {
    hgotopxy(x, y);
    va_list ap;
    va_start(ap, fmt);
    put_formatted(fmt, ap);
    va_end(ap);
}

void hprintfxy(int col, int row, const char* fmt, ...) {
    hgotoxy(col, row);
    va_list ap;
    va_start(ap, fmt);
    put_formatted(fmt, ap);
    va_end(ap);
}

void hclrscr() { fill(0, 0, win_w() - 1, win_h() - 1, _CW->backcolor); _CW->curx = _CW->cury = 0; }
void hclrscrpxy(int x1, int y1, int x2, int y2) { fill(x1, y1, x2, y2, _CW->backcolor); }
void hsolidbarpxy(int x1, int y1, int x2, int y2, int c) { fill(x1, y1, x2, y2, c); }
void hhline(int x, int y, int len, int c) { if (len > 0) fill(x, y, x + len - 1, y, c); }
void hvline(int x, int y, int len, int c) { if (len > 0) fill(x, y, x, y + len - 1, c); }
void hputpixel(int x, int y, int c) {
    plot(x, y, c);
    if (y >= 0 && y < win_h()) screen::touch_rows(_CW->y1 + y, _CW->y1 + y + 1);
}

int hgetpixel(int x, int y) {
    if (x < 0 || y < 0 || x >= win_w() || y >= win_h()) return -1;
    return screen::pixels[_CW->y1 + y][_CW->x1 + x];
}

void hscrollpxy(int x1, int y1, int x2, int y2, int n) { scroll_area(x1, y1, x2, y2, n, true); }
void hbackscrollpxy(int x1, int y1, int x2, int y2, int n) { scroll_area(x1, y1, x2, y2, n, false); }

namespace {
// Width or height of an image from its corners; the header holds at most 65535.
int image_extent(int a, int b) {
    long long n = b > a ? (long long)b - a + 1 : (long long)a - b + 1;
    return int(std::min(n, 65535LL));
}

// The columns [a, b) of a row w pixels long placed at window column x that fall
// inside the window; a >= b when none do.
void visible(int x, int w, int& a, int& b) {
    a = int(std::clamp(-(long long)x, 0LL, (long long)w));
    b = int(std::clamp((long long)win_w() - x, 0LL, (long long)w));
}
}  // namespace

uint32_t himagesize(int x1, int y1, int x2, int y2) {
    return 4u + uint32_t(image_extent(x1, x2)) * uint32_t(image_extent(y1, y2));
}

void hgetimage(int x1, int y1, int x2, int y2, void* buf) {
    if (!buf) return;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    int w = image_extent(x1, x2), h = image_extent(y1, y2);
    auto* p = static_cast<uint8_t*>(buf);
    p[0] = uint8_t(w); p[1] = uint8_t(w >> 8); p[2] = uint8_t(h); p[3] = uint8_t(h >> 8);
    uint8_t* d = p + 4;
    int wh = win_h();
    for (int y = 0; y < h; ++y) {
        int sy = y1 + y;
        uint8_t* row = d + size_t(y) * size_t(w);
        if (sy < 0 || sy >= wh) { std::memset(row, 0, size_t(w)); continue; }
        const uint8_t* src = screen::pixels[_CW->y1 + sy] + _CW->x1;
        int a, b;
        visible(x1, w, a, b);
        if (a >= b) { std::memset(row, 0, size_t(w)); continue; }
        std::memset(row, 0, size_t(a));
        std::memset(row + b, 0, size_t(w - b));
        std::memcpy(row + a, src + (x1 + a), size_t(b - a));
    }
}

void hputimage(int x, int y, const void* buf) {
    if (!buf) return;
    auto* p = static_cast<const uint8_t*>(buf);
    int w = p[0] | p[1] << 8, h = p[2] | p[3] << 8;
    const uint8_t* s = p + 4;
    int wh = win_h();
    int a, b;
    visible(x, w, a, b);
    if (a >= b) return;
    for (int r = 0; r < h; ++r) {
        long long dy = (long long)y + r;
        if (dy < 0 || dy >= wh) continue;
        std::memcpy(screen::pixels[_CW->y1 + dy] + _CW->x1 + x + a, s + size_t(r) * size_t(w) + a, size_t(b - a));
    }
    screen::touch();
}

void ViewPCX256(int x, int y, const char* file) {
    if (!file) return;
    std::string path = dos::data_path(file);
    if (path.empty()) return;
    PcxImage scratch;
    const PcxImage* pic = pcx_load_kept(path.c_str(), scratch);
    if (!pic) return;
    const PcxImage& img = *pic;
    screen::set_palette(img.palette);
    int wh = win_h();
    int a, b;
    visible(x, img.width, a, b);
    for (int r = 0; r < img.height && a < b; ++r) {
        long long dy = (long long)y + r;
        if (dy < 0 || dy >= wh) continue;
        std::memcpy(screen::pixels[_CW->y1 + dy] + _CW->x1 + x + a,
                    img.pixels.data() + size_t(r) * size_t(img.width) + a, size_t(b - a));
    }
    screen::touch();
}
