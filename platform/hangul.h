// The Hangul screen library: a 640 x 480 screen of palette indices, output windows,
// Johab text in 16-pixel bitmap fonts, bars, lines, pixels, images, scrolling and
// the 256-colour PCX viewer. Keyboard input and the line editor are in hinput.h
// (not included here: the line editor draws through this library).
#pragma once

#include <cstddef>
#include <cstdint>

#include "font.h"

inline constexpr int kScreenW = 640;
inline constexpr int kScreenH = 480;

// The current output window. Coordinates of the pxy calls count from (x1, y1).
struct window_t {
    int x1, y1, x2, y2;  // screen pixels, inclusive, already clipped to the screen
    int forecolor;
    int backcolor;
    int curx, cury;      // text position in pixels, relative to (x1, y1)
    int autoscroll;      // 1: text past the last row scrolls the window up
};
extern window_t* _CW;

// Start-up calls. Only mode 11 (640 x 480 x 256) exists.
extern const int _hiresstdhan_VGA_all_link;
extern const int inithiresstdhan;
extern const int _all_select;
extern const int _hanmode;
struct hanfont_t;
struct engfont_t;
void linkhan(int drivers);
int inithan(int driver, int mode, hanfont_t* han, engfont_t* eng);
int _autoselect(int what);
void selecthan(int which, int how);
int hgraphresult();  // < 0: no usable display
[[noreturn]] void puterr(const char* msg, int code);

// Fonts (the fonts themselves are in font.h).
void registerhanfont(hanfont_t* f);
void registerengfont(engfont_t* f);
void storehanfont();    // keep the current Hangul font
void restorehanfont();  // give back the kept one
hanfont_t* currenthanfont();

// Output modes: glyph on backcolor, or glyph pixels only.
extern const int _putfont16;
extern const int _putORfont16;
void hsetoutputmode(int mode);
int hgetoutputmode();

// Windows and text position.
void hwindowpxy(int x1, int y1, int x2, int y2);
void hgotopxy(int x, int y);
void hgotoxy(int col, int row);  // 1-based text cells
int hwherepx();
int hwherepy();
int hwherex();  // 1-based column of the text position
int hwherey();  // 1-based row
void hallowautoscroll(int on);

// Text. Strings are Johab; a lone lead byte at the end draws a blank cell.
void hputs(const char* s);
void hputch(int c);  // one byte, or a 2-byte code given as (lead << 8 | trail)
void hprintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void hputspxy(int x, int y, const char* s);
void hputsxy(int col, int row, const char* s);
void hprintfpxy(int x, int y, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
void hprintfxy(int col, int row, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
// Draws one character cell (1 or 2 bytes) at window pixel (x, y) in the current
// mode and colours without moving the text position; returns the bytes used.
int hdrawchar(int x, int y, const char* s, size_t avail);

// Drawing. Corners are inclusive and relative to the window; everything clips to it.
void hclrscr();
void hclrscrpxy(int x1, int y1, int x2, int y2);
void hsolidbarpxy(int x1, int y1, int x2, int y2, int color);
void hhline(int x, int y, int len, int color);
void hvline(int x, int y, int len, int color);
void hputpixel(int x, int y, int color);
int hgetpixel(int x, int y);  // -1 outside the window
void hscrollpxy(int x1, int y1, int x2, int y2, int n);      // up by n pixels
void hbackscrollpxy(int x1, int y1, int x2, int y2, int n);  // down by n pixels

// Images: a 4-byte header (width, height as 16-bit little-endian) then the pixels.
uint32_t himagesize(int x1, int y1, int x2, int y2);
void hgetimage(int x1, int y1, int x2, int y2, void* buf);
void hputimage(int x, int y, const void* buf);

// A 256-colour PCX file (any extension) at (x, y); makes its palette current.
// A missing or broken file draws nothing and changes nothing.
void ViewPCX256(int x, int y, const char* file);
