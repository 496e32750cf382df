// The window's frame conversion: what changed is found and redrawn alone, and the
// result is the frame a whole redraw gives.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/blit.h"

namespace {
using Frame = uint8_t[480][640];

std::vector<uint32_t> whole(const Frame& f, const uint32_t* lut, int scale) {
    std::vector<uint32_t> out(size_t(640 * scale) * size_t(480 * scale));
    blit::scale32(f, lut, reinterpret_cast<uint8_t*>(out.data()), 640 * scale * 4, scale);
    return out;
}
}  // namespace

TEST(Blit, ChangesAreBandsOfRowsNarrowedToTheirColumns) {
    static Frame a, b;
    std::memset(a, 7, sizeof a);
    std::memcpy(b, a, sizeof a);
    EXPECT_TRUE(blit::changes(b, a).empty());

    b[100][20] = 1;                      // a typed letter: one cell
    b[115][35] = 1;
    b[300][639] = 2;                     // far below: its own band, at the last column
    b[479][0] = 3;                       // the last row, first column
    auto r = blit::changes(b, a, 16);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].x0, 20); EXPECT_EQ(r[0].x1, 36); EXPECT_EQ(r[0].y0, 100); EXPECT_EQ(r[0].y1, 116);
    EXPECT_EQ(r[1].x0, 639); EXPECT_EQ(r[1].x1, 640); EXPECT_EQ(r[1].y0, 300); EXPECT_EQ(r[1].y1, 301);
    EXPECT_EQ(r[2].x0, 0); EXPECT_EQ(r[2].x1, 1); EXPECT_EQ(r[2].y0, 479); EXPECT_EQ(r[2].y1, 480);

    // rows further apart than the join distance stay apart
    EXPECT_EQ(blit::changes(b, a, 10).size(), 4u);
}

TEST(Blit, ChangedColumnsAreExactAtEveryPlaceInARow) {
    static Frame a, b;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) a[y][x] = uint8_t(x * 3 + y);
    // first and last changed column of one row, about the row's ends and 8-byte steps
    const int cases[][2] = {{0, 0}, {1, 1}, {7, 7}, {8, 8}, {9, 9}, {0, 639}, {5, 634}, {7, 8},
                            {63, 64}, {100, 300}, {631, 632}, {632, 632}, {638, 638}, {639, 639}};
    for (const auto& c : cases) {
        std::memcpy(b, a, sizeof a);
        b[240][c[0]] ^= 0x80;
        b[240][c[1]] ^= 0x01;
        auto r = blit::changes(b, a);
        ASSERT_EQ(r.size(), 1u) << c[0] << ".." << c[1];
        EXPECT_EQ(r[0].x0, c[0]) << c[0] << ".." << c[1];
        EXPECT_EQ(r[0].x1, c[1] + 1) << c[0] << ".." << c[1];
        EXPECT_EQ(r[0].y0, 240);
        EXPECT_EQ(r[0].y1, 241);
    }
}

TEST(Blit, RedrawingTheChangesGivesTheWholeRedraw) {
    static Frame a, b;
    uint32_t lut[256];
    for (int i = 0; i < 256; ++i) lut[i] = 0xFF000000u | uint32_t(i) * 0x010203u;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) a[y][x] = uint8_t(x * 7 + y * 13);
    std::memcpy(b, a, sizeof a);
    for (int y = 200; y < 216; ++y)
        for (int x = 64; x < 80; ++x) b[y][x] = uint8_t(x + y);
    for (int x = 0; x < 640; ++x) b[0][x] = 9;
    b[479][639] ^= 1;
    for (int scale : {1, 2, 3}) {
        std::vector<uint32_t> shown = whole(a, lut, scale);
        for (const blit::Rect& r : blit::changes(b, a))
            blit::scale32(b, lut, reinterpret_cast<uint8_t*>(shown.data()), 640 * scale * 4, scale, r.x0, r.y0, r.x1, r.y1);
        EXPECT_EQ(shown, whole(b, lut, scale)) << "scale " << scale;
    }
}
