// Screens of the toolkit as PNG files, to be looked at: $MB_SHOTS or test-shots in the build folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "media/scenes.h"
#include "platform/johab.h"
#include "toolkit_support.h"
#include "ui/choice.h"
#include "ui/listbox.h"
#include "ui/scenery.h"

using namespace toolkit_test;

namespace {
std::string shots_dir() {
    const char* e = std::getenv("MB_SHOTS");
    std::string d = e && *e ? e : MB_TEST_SHOTS;
    ::mkdir(d.c_str(), 0755);
    return d;
}

bool exists(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && st.st_size > 0;
}

void main_screen() {
    fill(0);
    design();
    ani_window();
    hsetoutputmode(_putORfont16);
}
}  // namespace

class Shots : public ::testing::Test {
protected:
    void SetUp() override { testing_support::fresh_home(); }
};

TEST_F(Shots, MainScreenWithTheHelperWindow) {
    main_screen();
    EXPECT_EQ(screen::pixels[8][377], 15);  // the helper window's outer frame
    EXPECT_TRUE(exists(testing_support::shot("toolkit-main")));
}

TEST_F(Shots, ChoiceList) {
    main_screen();
    OwnHost h(shots_dir());
    choice_pull_struct five = choice_data2;
    five.number = 5;
    h.keys("{Down}{Down}{shot toolkit-choice}{Enter}");
    EXPECT_EQ(Choice_pull(60, 150, five), 2);
    h.keys("{shot toolkit-confirm}{Esc}");
    EXPECT_EQ(Choice_pull(300, 200, choice_data3), 108);
    EXPECT_TRUE(exists(shots_dir() + "/toolkit-choice.png"));
}

TEST_F(Shots, FileList) {
    main_screen();
    ::mkdir("MUSIC", 0700);
    for (const char* n : {"spring.ims", "summer.ims", "autumn-rain-at-dusk.ims", "autumn-rain-at-dawn.ims",
                          "100% love.ims", "readme.txt"})
        testing_support::write_file(n, "x");
    _CW->forecolor = 15;
    OwnHost h(shots_dir());
    h.keys("{Down}{Down}{Down}{Down}{shot toolkit-filelist}{Esc}");
    std::string dir;
    EXPECT_STREQ(listman("*.IMS", J("  음악 파일 고르기"), dir, 230, 110), "NANERJOA.");
    EXPECT_TRUE(exists(shots_dir() + "/toolkit-filelist.png"));
}

TEST_F(Shots, SevenFaceFrames) {
    fill(160);
    ViewPCX256(0, 0, "field.pcx");
    const char* frames[] = {"piro1.^^", "piro2.^^", "piro3.^^", "piro4.^^", "piro5.^^", "piro6.^^", "piro7.^^"};
    for (int i = 0; i < 7; ++i) ViewPCX256(10 + 88 * i, 200, frames[i]);
    EXPECT_TRUE(exists(testing_support::shot("toolkit-faces")));
}
