// The nine cursor attributes, and the cursor and composing syllable while a line waits.
// GCC 12 warns falsely on ordering vectors of bytes in a set at -O2 (GCC bug 107986)
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wstringop-overread"
#endif

#include <array>
#include <set>
#include <vector>

#include "common.h"
#include "platform/screen.h"


using namespace input_test;

namespace {

using Pixels = std::vector<uint8_t>;
Pixels cell(int x, int y, int w) {
    Pixels p;
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < w; ++c) p.push_back(screen::pixels[y + r][x + c]);
    return p;
}

TEST_F(InputTest, NineVisiblyDifferentCursors) {
    const std::array<cursorattr_t, 9> attrs = {hsetblock, hsetbold, hsetreverse, hsetfaint, hsetframe,
                                               hsetoutline, hsetshadow, hsetthreed, hsetunder};
    const int color = 91;
    for (const char* text : {"A", "\x88\x61" /* 가 */}) {
        int w = text[1] ? 16 : 8;
        hputspxy(100, 100, text);
        Pixels plain = cell(100, 100, w);
        std::set<Pixels> seen;
        for (cursorattr_t a : attrs) {
            hputspxy(100, 100, text);
            a(100, 100, w, color);
            Pixels p = cell(100, 100, w);
            EXPECT_NE(p, plain);
            bool colored = false;
            for (uint8_t v : p) colored |= v == color;
            EXPECT_TRUE(colored);
            seen.insert(p);
        }
        EXPECT_EQ(seen.size(), attrs.size()) << w;
    }
    // On a blank every attribute still shows; the glyph-only ones as an underline.
    std::set<Pixels> blanks;
    for (cursorattr_t a : attrs) {
        hputspxy(100, 100, " ");
        Pixels plain = cell(100, 100, 8);
        a(100, 100, 8, color);
        EXPECT_NE(cell(100, 100, 8), plain);
        blanks.insert(cell(100, 100, 8));
    }
    EXPECT_EQ(blanks.size(), 5u);  // block, reverse, frame, threed, under; the rest underline

    // For the eye: the nine over 가, over A and over a blank.
    hclrscrpxy(0, 200, 639, 280);
    for (size_t i = 0; i < attrs.size(); ++i) {
        int x = 40 + int(i) * 40;
        hputspxy(x, 210, "\x88\x61");
        attrs[i](x, 210, 16, color);
        hputspxy(x, 234, "A");
        attrs[i](x, 234, 8, color);
        attrs[i](x + 16, 234, 8, color);
    }
    testing_support::shot("input-cursors");
}

TEST_F(InputTest, CursorAndComposingSyllableWhileTyping) {
    hsetbufcursor(hsetframe, hsetunder, 91);
    hgotopxy(40, 40);
    // A shot while the line waits, with 안녕 typed and 하 under composition.
    std::string path = testing_support::shot_path("input-composing");
    std::remove(path.c_str());
    testing_support::keys("dkssudgk{shot input-composing}{Enter}");
    char buf[63] = {};
    hgetln(buf, 62);
    ASSERT_EQ(testing_support::png_index(path, 0, 0) >= 0, true);
    // The frame cursor lies round the composing syllable: cell 4 and 5 of the line.
    int x = 40 + 4 * 8, y = 40;
    EXPECT_EQ(testing_support::png_index(path, x, y), 91);
    EXPECT_EQ(testing_support::png_index(path, x + 15, y + 15), 91);
    EXPECT_NE(testing_support::png_index(path, x + 16, y + 15), 91);
    // The syllable itself is drawn inside the frame.
    int lit = 0;
    for (int r = 1; r < 15; ++r)
        for (int c = 1; c < 15; ++c) lit += testing_support::png_index(path, x + c, y + r) == 15;
    EXPECT_GT(lit, 10);
    // The finished line carries no cursor.
    EXPECT_EQ(hgetpixel(x, y), 1);

    // A blank under the cursor gets the blank attribute.
    testing_support::keys("{Home}{shot input-blank}{Enter}");
    std::memcpy(buf, " a", 3);
    hgetln(buf, 62);
    std::string blank = testing_support::shot_path("input-blank");
    EXPECT_EQ(testing_support::png_index(blank, 40, 40 + 15), 91);
    EXPECT_EQ(testing_support::png_index(blank, 40, 40), 1);
}

TEST_F(InputTest, ShrinkingLineLeavesNoTrace) {
    hclrscrpxy(0, 60, 639, 75);
    hgotopxy(40, 60);
    char buf[63] = "abcdef";
    testing_support::keys("{Ctrl+Y}{Enter}");
    hgetln(buf, 62);
    for (int x = 40; x < 40 + 8 * 8; ++x)
        for (int y = 60; y < 76; ++y) ASSERT_EQ(hgetpixel(x, y), 1) << x << "," << y;
    // Transparent output puts back what lay under the field.
    hsolidbarpxy(200, 200, 400, 216, 7);
    hsetoutputmode(_putORfont16);
    hgotopxy(210, 200);
    std::memcpy(buf, "abcdef", 7);
    testing_support::keys("{Ctrl+Y}{Enter}");
    hgetln(buf, 20);
    for (int x = 210; x < 210 + 8 * 8; ++x)
        for (int y = 200; y < 216; ++y) ASSERT_EQ(hgetpixel(x, y), 7) << x << "," << y;
}

}  // namespace
