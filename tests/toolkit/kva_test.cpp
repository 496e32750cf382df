#include <gtest/gtest.h>

#include "media/kva.h"
#include "toolkit_support.h"

using namespace toolkit_test;
using testing_support::write_file;

namespace {
// A KVA file: every value `fill`, with some values set; bytes appended at the end.
std::string kva(int fill, std::vector<std::pair<int, int>> set = {}, size_t extra = 0, int extra_value = 0) {
    std::string b;
    for (int i = 0; i < 2500; ++i) {
        b += char(fill & 0xFF);
        b += char(fill >> 8);
    }
    for (auto [offset, v] : set) {
        b[size_t(offset)] = char(v & 0xFF);
        b[size_t(offset) + 1] = char(v >> 8);
    }
    b.append(extra, char(extra_value));
    return b;
}
}  // namespace

class Kva : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::fresh_home();
        fill(50);
    }
};

TEST_F(Kva, ColumnsFirstLittleEndianAndStencilLeftOut) {
    write_file("t.kva", kva(255, {{2, 10}, {100, 20}, {2 * (50 * 49 + 49), 30}, {200, 0x0105}}));
    auto before = grab();
    View_KVA_Sprite_Image(100, 200, 255, "T.KVA");  // any case, as on DOS
    EXPECT_EQ(images::state().qd_shape[0][1], 10);
    EXPECT_EQ(images::state().qd_shape[1][0], 20);
    EXPECT_EQ(images::state().qd_shape[2][0], 0x0105);  // compared on the whole value: not transparent
    EXPECT_EQ(screen::pixels[201][100], 10);  // column 0, row 1: byte offset 2
    EXPECT_EQ(screen::pixels[200][101], 20);  // column 1, row 0: byte offset 100
    EXPECT_EQ(screen::pixels[249][149], 30);
    int changed = 0;
    for (size_t i = 0; i < before.size(); ++i) changed += before[i] != (&screen::pixels[0][0])[i];
    EXPECT_EQ(changed, 4);  // everything else was the stencil colour
}

TEST_F(Kva, LongerFileUsesItsFirst5000Bytes) {
    write_file("long.kva", kva(7, {}, 1000, 99));
    View_KVA_Sprite_Image(0, 0, 255, "long.kva");
    for (int x = 0; x < 60; ++x)
        for (int y = 0; y < 60; ++y) EXPECT_EQ(screen::pixels[y][x], x < 50 && y < 50 ? 7 : 50) << x << "," << y;
}

TEST_F(Kva, DrawClipsToTheWindow) {
    write_file("all.kva", kva(9));
    hwindowpxy(300, 300, 319, 309);
    View_KVA_Sprite_Image(-5, -5, 255, "all.kva");
    hwindowpxy(0, 0, 800, 600);
    int painted = 0;
    for (auto v : grab()) painted += v == 9;
    EXPECT_EQ(painted, 20 * 10);
    EXPECT_EQ(screen::pixels[300][300], 9);
    EXPECT_EQ(screen::pixels[299][300], 50);
    View_KVA_Sprite_Image(630, 470, 255, "all.kva");  // past the screen's corner
    EXPECT_EQ(screen::pixels[479][639], 9);
}

TEST_F(Kva, ShortOrMissingFileEndsTheProgram) {
    write_file("short.kva", kva(1).substr(0, 4999));
    EXPECT_EXIT(Load_Image_From_KVA("short.kva"), ::testing::ExitedWithCode(1), "^Error reading file\\.\n$");
    EXPECT_EXIT(Load_Image_From_KVA("none.kva"), ::testing::ExitedWithCode(1), "^ Error opening file\\.\n$");
}
