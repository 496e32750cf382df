#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/hangul.h"
#include "platform/screen.h"
#include "tests/support/harness.h"
#include "platform/xms.h"
#include "ui/boxes.h"

namespace {
std::vector<uint8_t> snap() { return {&screen::pixels[0][0], &screen::pixels[0][0] + 640 * 480}; }
int px(int x, int y) { return screen::pixels[y][x]; }

void pattern() {
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) screen::pixels[y][x] = uint8_t((x ^ y) * 3);
}
}  // namespace

class Boxes : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::fresh_home();
        hwindowpxy(0, 0, 800, 600);
        std::memset(screen::pixels, 200, sizeof screen::pixels);
    }
};

TEST_F(Boxes, RaisedSunkenAndShadowedPanels) {
    struct Case { void (*f)(int, int, int, int, int); int lit, dark; } cases[] = {
        {qdbar2, 15, 8}, {qdbar5, 8, 15}, {qdbar6, 15, 0}};
    for (auto& c : cases) {
        std::memset(screen::pixels, 200, sizeof screen::pixels);
        c.f(10, 20, 50, 40, 77);
        EXPECT_EQ(px(10, 30), c.lit);   // left edge
        EXPECT_EQ(px(30, 20), c.lit);   // top edge
        EXPECT_EQ(px(50, 30), c.dark);  // right edge
        EXPECT_EQ(px(30, 40), c.dark);  // bottom edge
        EXPECT_EQ(px(10, 40), c.dark);  // the bottom edge is drawn last
        EXPECT_EQ(px(30, 30), 77);
        EXPECT_EQ(px(51, 30), 200);
        EXPECT_EQ(px(9, 30), 200);
    }
}

TEST_F(Boxes, FrameLeavesInsideUntouched) {
    qdbar1(100, 100, 200, 160, 4, 164);
    EXPECT_EQ(px(100, 130), 15);   // outer lit edge
    EXPECT_EQ(px(200, 130), 8);    // outer shaded edge
    EXPECT_EQ(px(102, 130), 164);  // frame body
    EXPECT_EQ(px(196, 130), 15);   // inner right edge is lit (reversed)
    EXPECT_EQ(px(104, 130), 8);    // inner left edge is shaded
    EXPECT_EQ(px(150, 104), 8);    // inner top
    EXPECT_EQ(px(150, 156), 15);   // inner bottom
    EXPECT_EQ(px(150, 130), 200);  // inside untouched
    EXPECT_EQ(px(105, 105), 200);
}

TEST_F(Boxes, DottedAndSweepFills) {
    qdbar3(0, 0, 9, 9, 5);
    EXPECT_EQ(px(0, 0), 5);
    EXPECT_EQ(px(1, 0), 200);
    EXPECT_EQ(px(1, 1), 5);
    EXPECT_EQ(px(9, 9), 5);
    int dots = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) dots += px(x, y) == 5;
    EXPECT_EQ(dots, 50);
    // type 1 on an even number of columns paints exactly px1..px2
    for (int type : {1, 2}) {
        std::memset(screen::pixels, 200, sizeof screen::pixels);
        qdbar4(20, 5, 29, 8, type, 6);
        for (int x = 18; x <= 31; ++x) EXPECT_EQ(px(x, 6), (x >= 20 && x <= 29) ? 6 : 200) << type << " " << x;
    }
    std::memset(screen::pixels, 200, sizeof screen::pixels);
    qdbar4(20, 5, 29, 8, 3, 6);
    EXPECT_EQ(px(25, 6), 200);
}

TEST_F(Boxes, MessageBoxesAndInputField) {
    box_pro(100, 200);
    EXPECT_EQ(px(100, 200), 15);         // frame corner
    EXPECT_EQ(px(495, 268), 8);          // far corner of the 396 x 69 box
    EXPECT_EQ(px(496, 268), 200);
    EXPECT_EQ(px(100 + 8, 200 + 22), 15);  // the raised input field
    EXPECT_EQ(px(200, 230), 126);
    EXPECT_EQ(_CW->backcolor, 126);
    EXPECT_EQ(hwherepx(), 109);
    EXPECT_EQ(hwherepy(), 226);
}

TEST_F(Boxes, RegionSaveRestoresPixelForPixelAlsoNested) {
    pattern();
    auto before = snap();
    SavedRegion outer = region_save(50, 50, 300, 250);
    qdbar2(50, 50, 300, 250, 9);
    auto with_outer = snap();
    SavedRegion inner = region_save(100, 100, 200, 150);
    qdbar6(100, 100, 200, 150, 10);
    region_restore(inner);
    EXPECT_EQ(snap(), with_outer);
    region_restore(outer);
    EXPECT_EQ(snap(), before);
}

TEST_F(Boxes, RegionSaveKeepsImageWhenExtendedMemoryIsFull) {
    pattern();
    auto before = snap();
    std::vector<int> hogs;
    for (int h; (h = XMMalloc(1u << 20)) > 0;) hogs.push_back(h);
    SavedRegion r = region_save(0, 0, 639, 479);
    EXPECT_EQ(r.handle, -1);
    std::memset(screen::pixels, 1, sizeof screen::pixels);
    region_restore(r);
    EXPECT_EQ(snap(), before);
    for (int h : hogs) XMMfree(h);
}
