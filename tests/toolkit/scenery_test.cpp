#include <gtest/gtest.h>

#include "config/records.h"
#include "media/kva.h"
#include "media/scenes.h"
#include "platform/keycodes.h"
#include "toolkit_support.h"
#include "ui/scenery.h"

using namespace toolkit_test;
using testing_support::read_file;
using testing_support::write_file;

namespace {
long ticks_of(void (*f)()) {
    long t0 = dos::clock();
    f();
    return dos::clock() - t0;
}
}  // namespace

class Scenery : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::fresh_home();
        fill(160);
        config_data.pass_on_off = 4;  // effects silent: only the frames' own waits count
    }
    void TearDown() override {
        dos::set_data_dir(MB_DATA_DIR);
        config_data.pass_on_off = 0;
    }
};

TEST_F(Scenery, WaitCountsTicksOfTheVirtualClock) {
    auto& h = testing_support::host();
    struct Case { int ticks; uint64_t skip_us; } cases[] = {{0, 0}, {1, 0}, {18, 0}, {18, 2 * 3600 * 1000000ull}};
    for (auto& c : cases) {
        h.advance_us(c.skip_us);  // also after the program has run for hours
        wait(1);
        uint64_t t0 = h.now_us();
        long k0 = dos::clock();
        wait(c.ticks);
        uint64_t spent = h.now_us() - t0;
        EXPECT_EQ(dos::clock() - k0, c.ticks);
        EXPECT_LE(spent, c.ticks * tick_us() + 3000) << c.ticks;
        if (c.ticks > 0) {
            EXPECT_GE(spent + 3000, c.ticks * tick_us()) << c.ticks;
        }
    }
}

TEST_F(Scenery, MissingPicturesLeaveThePlaceAndTheAnimationGoesOn) {
    dos::set_data_dir(temp_dir());  // no pictures anywhere
    for (int i = 0; i < 640; ++i) screen::pixels[80][i] = uint8_t(i);
    auto before = grab();
    EXPECT_EQ(ticks_of([] { ani_eye(388, 19); }), 2 + 2 + 2 + 3 + 7 + 2 + 3 + 2 + 5);
    EXPECT_EQ(ticks_of([] { ani_eye_back(388, 19); }), 4 + 3 + 2 + 2 + 2);
    EXPECT_EQ(grab(), before);
}

TEST_F(Scenery, BlinkSoundsAddTheirTicks) {
    config_data.pass_on_off = 0;
    EXPECT_EQ(ticks_of([] { ani_eye(388, 19); }), 28 + 2);
}

TEST_F(Scenery, StartingLogoWaitsForAnyKey) {
    testing_support::keys("{F5}");
    EXPECT_EQ(qd_starting(86, 30), keycode::F5);
    testing_support::keys("q");
    EXPECT_EQ(qd_starting(86, 30), 'q');
}

TEST_F(Scenery, BookPageBecomesTheOutputWindow) {
    std::string ring;
    for (int i = 0; i < 2500; ++i) ring += i / 50 < 25 ? std::string("\x21\0", 2) : std::string("\xff\0", 2);
    write_file("ring.kva", ring);  // columns 0-24 of each ring in colour 33 (0x21)
    config_data.paper_color = 99;  // colour 100
    Book_View();
    EXPECT_EQ(_CW->x1, 83);
    EXPECT_EQ(_CW->y1, 125);
    EXPECT_EQ(_CW->x2, 587);
    EXPECT_EQ(_CW->y2, 450);
    EXPECT_EQ(_CW->backcolor, 100);
    EXPECT_EQ(_CW->autoscroll, 1);
    hwindowpxy(0, 0, 800, 600);
    for (int y : {138, 226, 319, 407}) {
        EXPECT_EQ(screen::pixels[y][0], 0x21);
        EXPECT_EQ(screen::pixels[y + 49][24], 0x21);
    }
    EXPECT_EQ(screen::pixels[300][300], 100);  // the paper
    EXPECT_EQ(screen::pixels[111][73], 15);    // the page frame's lit edge

    fill(160);
    BoOk();
    EXPECT_EQ(_CW->x1, 283);
    EXPECT_EQ(_CW->y1, 278);
    EXPECT_EQ(_CW->x2, 639);
    EXPECT_EQ(_CW->y2, 479);
    hwindowpxy(0, 0, 800, 600);
    EXPECT_EQ(screen::pixels[300][300], 100);
    EXPECT_EQ(screen::pixels[138][10], 160);  // no rings
}

TEST_F(Scenery, FileCopy) {
    std::string big(70000, 'x');
    for (size_t i = 0; i < big.size(); ++i) big[i] = char(i * 31);
    write_file("src", big);
    write_file("empty", "");
    EXPECT_EQ(file_copy("src", "dst"), 0);
    EXPECT_EQ(read_file("dst"), big);
    EXPECT_EQ(file_copy("EMPTY", "dst2"), 0);  // names in any case, as on DOS
    EXPECT_TRUE(dos::exists("dst2"));
    EXPECT_EQ(read_file("dst2"), "");
    EXPECT_EQ(file_copy("missing", "dst3"), -1);
    EXPECT_FALSE(dos::exists("dst3"));
    EXPECT_EQ(file_copy("src", "no/such/dir/dst"), -1);
    EXPECT_EQ(read_file("src"), big);
    write_file("dst", "old");
    EXPECT_EQ(file_copy("src", "dst"), 0);  // replaces an existing file
    EXPECT_EQ(read_file("dst"), big);
}
