#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/font.h"
#include "platform/hangul.h"
#include "platform/johab.h"
#include "platform/screen.h"
#include "tests/support/harness.h"

namespace {
void clear_screen(int c = 0) {
    hwindowpxy(0, 0, 800, 600);
    std::memset(screen::pixels, c, sizeof screen::pixels);
}

// Bounding box of pixels of colour c inside the screen; false when none.
bool bbox(int c, int& x1, int& y1, int& x2, int& y2) {
    x1 = 640; y1 = 480; x2 = -1; y2 = -1;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (screen::pixels[y][x] == c) {
                x1 = std::min(x1, x); y1 = std::min(y1, y);
                x2 = std::max(x2, x); y2 = std::max(y2, y);
            }
    return x2 >= 0;
}

// An uncompressed 8-bit PCX of w x h pixels of colour c (below 0xC0), with a palette.
std::string pcx_of(int w, int h, uint8_t c) {
    std::string d(128, '\0');
    d[0] = 0x0A; d[1] = 5; d[2] = 1; d[3] = 8;
    d[8] = char(w - 1); d[10] = char(h - 1);
    d[65] = 1; d[66] = char(w);
    d += std::string(size_t(w) * size_t(h), char(c));
    d += '\x0C';
    for (int i = 0; i < 256; ++i) d += std::string(3, char(i));
    return d;
}

int count(int c) {
    int n = 0;
    for (auto& row : screen::pixels)
        for (uint8_t p : row) n += p == c;
    return n;
}
}  // namespace

class Screen : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::fresh_home();
        clear_screen();
        hsetoutputmode(_putfont16);
        registerhanfont(_han8gd1);
        _CW->forecolor = 15;
        _CW->backcolor = 1;
        hallowautoscroll(1);
    }
};

TEST_F(Screen, FontsCoverHangulAndAscii) {
    for (hanfont_t* f : {_han8gd1, _han8gd2, _han8gd3, _han8gs1, _han8md1, _han8md2}) {
        const char* s = J("한");
        uint16_t code = uint16_t(uint8_t(s[0]) << 8 | uint8_t(s[1]));
        const uint8_t* g = font::han_glyph(f, code);
        ASSERT_NE(g, nullptr) << font::file_name(f);
        int bits = 0;
        for (int i = 0; i < 32; ++i) bits += __builtin_popcount(g[i]);
        EXPECT_GT(bits, 20) << font::file_name(f);
    }
    EXPECT_NE(font::eng_glyph(_ENGMD1_font, 'A'), nullptr);
}

TEST_F(Screen, TextCellsAndPixelPlacement) {
    // A 2-byte syllable fills a 16 x 16 cell; an ASCII letter an 8 x 16 cell.
    hwindowpxy(100, 50, 400, 300);
    hputsxy(3, 2, J("가"));  // cell (3, 2): pixels 16.., 16.. inside the window
    int x1, y1, x2, y2;
    ASSERT_TRUE(bbox(1, x1, y1, x2, y2));  // the opaque background
    EXPECT_EQ(x1, 116); EXPECT_EQ(y1, 66); EXPECT_EQ(x2, 131); EXPECT_EQ(y2, 81);
    EXPECT_EQ(hwherepx(), 32);  // advanced by 16 pixels
    clear_screen();
    hwindowpxy(100, 50, 400, 300);
    hputspxy(5, 7, "A");
    ASSERT_TRUE(bbox(1, x1, y1, x2, y2));
    EXPECT_EQ(x1, 105); EXPECT_EQ(y1, 57); EXPECT_EQ(x2, 112); EXPECT_EQ(y2, 72);
    EXPECT_GT(count(15), 10);  // glyph pixels in forecolor
}

TEST_F(Screen, OutputModes) {
    hsolidbarpxy(0, 0, 100, 40, 9);
    hsetoutputmode(_putORfont16);
    hputspxy(0, 0, J("한글"));
    EXPECT_EQ(count(1), 0);     // no background painted
    EXPECT_GT(count(15), 30);
    int glyph = count(15);
    EXPECT_EQ(count(9), 101 * 41 - glyph);
    hsetoutputmode(_putfont16);
    hputspxy(0, 20, J("한글"));
    EXPECT_EQ(count(1) + count(15) - glyph, 32 * 16);  // the whole cells
}

TEST_F(Screen, ClippingToWindow) {
    hwindowpxy(10, 10, 29, 29);  // 20 x 20
    hsolidbarpxy(-50, -50, 500, 500, 7);
    int x1, y1, x2, y2;
    ASSERT_TRUE(bbox(7, x1, y1, x2, y2));
    EXPECT_EQ(x1, 10); EXPECT_EQ(y1, 10); EXPECT_EQ(x2, 29); EXPECT_EQ(y2, 29);
    hputspxy(12, 0, J("한글한글"));  // runs past the right edge
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (x < 10 || x > 29 || y < 10 || y > 29) {
                ASSERT_EQ(screen::pixels[y][x], 0) << x << "," << y;
            }
    // the whole-screen window of the program clips to 640 x 480
    hwindowpxy(0, 0, 800, 600);
    EXPECT_EQ(_CW->x2, 639);
    EXPECT_EQ(_CW->y2, 479);
    hputpixel(700, 500, 3);
    EXPECT_EQ(hgetpixel(700, 500), -1);
}

TEST_F(Screen, AGlyphCutByTheWindowEdgeKeepsItsVisiblePart) {
    hsetoutputmode(_putORfont16);  // ink only: the cut shows in the glyph's own pixels
    hwindowpxy(100, 100, 199, 199);
    hdrawchar(40, 40, J("한"), 2);  // whole, for reference
    uint8_t whole[16][16];
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c) whole[r][c] = screen::pixels[140 + r][140 + c];
    // cut at the left, right, top and bottom edges of a window placed around it
    struct Cut { int x1, y1, x2, y2; } cuts[] = {{145, 130, 199, 199}, {100, 100, 150, 199},
                                                 {100, 147, 199, 199}, {100, 100, 199, 141}};
    for (const Cut& k : cuts) {
        clear_screen();
        hwindowpxy(k.x1, k.y1, k.x2, k.y2);
        hdrawchar(140 - k.x1, 140 - k.y1, J("한"), 2);  // in place, cut, not moved to a next line
        for (int r = 0; r < 16; ++r)
            for (int c = 0; c < 16; ++c) {
                const int x = 140 + c, y = 140 + r;
                const bool inside = x >= k.x1 && x <= k.x2 && y >= k.y1 && y <= k.y2;
                ASSERT_EQ(screen::pixels[y][x], inside ? whole[r][c] : 0) << k.x1 << "," << k.y1 << ": " << c << "," << r;
            }
    }
}

TEST_F(Screen, PercentAndHalfCharacterShowAsTheyAre) {
    hputspxy(0, 0, "100%d%s");
    EXPECT_EQ(hwherepx(), 7 * 8);
    std::string half = std::string("ab") + J("한")[0];
    hputspxy(0, 20, half.c_str());  // a lone lead byte draws a blank cell
    EXPECT_EQ(hwherepx(), 8 + 8 + 16);
}

TEST_F(Screen, ScrollingByCallAndAutomatic) {
    hwindowpxy(0, 0, 99, 47);  // three rows
    _CW->backcolor = 4;
    hsolidbarpxy(0, 0, 99, 15, 11);
    hscrollpxy(0, 0, 99, 47, 16);
    EXPECT_EQ(hgetpixel(5, 0), 0);      // row 1 moved up out of the window... row 2 came up
    EXPECT_EQ(hgetpixel(5, 40), 4);     // the freed row takes the back colour
    hsolidbarpxy(0, 0, 99, 15, 11);
    hbackscrollpxy(0, 0, 99, 47, 16);
    EXPECT_EQ(hgetpixel(5, 20), 11);
    EXPECT_EQ(hgetpixel(5, 0), 4);
    // text past the last row scrolls the window up by one row
    hclrscrpxy(0, 0, 99, 47);
    hgotoxy(1, 3);
    hputs("x\ny");
    EXPECT_EQ(hwherey(), 3);
    int ink_row2 = 0;
    for (int y = 16; y < 32; ++y)
        for (int x = 0; x < 8; ++x) ink_row2 += hgetpixel(x, y) == 15;
    EXPECT_GT(ink_row2, 0);  // "x" moved up to row 2
}

TEST_F(Screen, AutomaticScrollingMovesWholeRows) {
    // a window whose height is no multiple of 16, like the book page (326)
    hwindowpxy(0, 0, 99, 41);
    _CW->backcolor = 4;
    hclrscr();
    hgotoxy(1, 1);
    hputs("a\nb\nc");  // the third row does not fit: one scroll of 16
    EXPECT_EQ(hwherepy(), 16);
    int rows_with_ink = 0;
    for (int y = 0; y < 16; ++y) {
        bool any = false;
        for (int x = 0; x < 8; ++x) any |= hgetpixel(x, y) == 15;
        rows_with_ink += any;
    }
    EXPECT_GT(rows_with_ink, 5);  // "b" stands whole in row 1, not cut at its top
}

TEST_F(Screen, ImagesRoundTripPixelForPixel) {
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) screen::pixels[y][x] = uint8_t(x * 7 + y * 13);
    std::vector<uint8_t> before(&screen::pixels[0][0], &screen::pixels[0][0] + 640 * 480);
    uint32_t size = himagesize(0, 0, 639, 479);
    EXPECT_EQ(size, 4u + 640u * 480u);
    std::vector<uint8_t> img(size);
    hgetimage(0, 0, 639, 479, img.data());
    std::memset(screen::pixels, 0, sizeof screen::pixels);
    hputimage(0, 0, img.data());
    EXPECT_EQ(0, std::memcmp(before.data(), screen::pixels, before.size()));
    // window-relative and clipped
    hwindowpxy(100, 100, 199, 199);
    std::vector<uint8_t> part(himagesize(0, 0, 9, 9));
    hgetimage(0, 0, 9, 9, part.data());
    EXPECT_EQ(part[4], before[100 * 640 + 100]);
    hputimage(95, 95, part.data());  // only 5 x 5 lands inside the window
    EXPECT_EQ(screen::pixels[195][195], before[100 * 640 + 100]);
    EXPECT_EQ(screen::pixels[200][200], before[200 * 640 + 200]);
}

TEST_F(Screen, ImagesWiderThanTheHeaderCanHoldStayConsistent) {
    // the header keeps 16-bit sizes: the size asked for and the image taken must agree
    for (int x = 0; x < 640; ++x) screen::pixels[1][x] = uint8_t(x % 200 + 1);
    std::vector<uint8_t> before(&screen::pixels[0][0], &screen::pixels[0][0] + 640 * 480);
    struct Case { int x1, y1, x2, y2; } cases[] = {
        {0, 0, 70000, 1}, {-70000, 0, 639, 1}, {0, 0, 1, 70000}, {-2000000000, 0, 2000000000, 0},
    };
    for (auto& c : cases) {
        uint32_t size = himagesize(c.x1, c.y1, c.x2, c.y2);
        std::vector<uint8_t> img(size + 64, 0xEE);
        hgetimage(c.x1, c.y1, c.x2, c.y2, img.data());
        uint32_t w = img[0] | img[1] << 8, h = img[2] | img[3] << 8;
        EXPECT_EQ(size, 4u + w * h) << c.x1 << "," << c.x2;
        EXPECT_EQ(img[size], 0xEE) << "written past the size asked for";
    }
    std::vector<uint8_t> img(himagesize(0, 0, 70000, 1));
    hgetimage(0, 0, 70000, 1, img.data());
    std::memset(screen::pixels, 0, sizeof screen::pixels);
    hputimage(0, 0, img.data());
    EXPECT_EQ(0, std::memcmp(before.data(), screen::pixels, before.size()));
    hputimage(-2000000000, 2000000000, img.data());  // far outside: nothing, no fault
    hputimage(2000000000, -2000000000, img.data());
    EXPECT_EQ(0, std::memcmp(before.data(), screen::pixels, before.size()));
}

TEST_F(Screen, APictureShownAgainIsReadAgainWhenItsFileChanged) {
    testing_support::write_file("icon.pcx", pcx_of(4, 2, 5));
    ViewPCX256(0, 0, "icon.pcx");
    EXPECT_EQ(count(5), 8);
    clear_screen();
    ViewPCX256(0, 0, "icon.pcx");  // kept decoded: the same picture
    EXPECT_EQ(count(5), 8);
    testing_support::write_file("icon.pcx", pcx_of(3, 3, 6));
    clear_screen();
    ViewPCX256(0, 0, "icon.pcx");
    EXPECT_EQ(count(5), 0);
    EXPECT_EQ(count(6), 9);
    testing_support::write_file("icon.pcx", "");  // damaged now: nothing, as for any damaged file
    clear_screen();
    ViewPCX256(0, 0, "icon.pcx");
    EXPECT_EQ(count(0), 640 * 480);
}

TEST_F(Screen, DamagedPcxDrawsNothing) {
    testing_support::write_file("bad.pcx", std::string(200, '\x0A'));
    testing_support::write_file("short.pcx", "");
    uint8_t pal[768];
    std::memcpy(pal, screen::palette, 768);
    ViewPCX256(0, 0, "bad.pcx");
    ViewPCX256(0, 0, "short.pcx");
    ViewPCX256(0, 0, "missing.pcx");
    EXPECT_EQ(count(0), 640 * 480);
    EXPECT_EQ(0, std::memcmp(pal, screen::palette, 768));
}
