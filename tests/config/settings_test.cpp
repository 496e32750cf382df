#include <gtest/gtest.h>

#include <set>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "common.h"
#include "config/colors.h"
#include "config/keyboard.h"
#include "config/password.h"
#include "config/settings.h"
#include "platform/dos.h"
#include "platform/hinput.h"
#include "platform/johab.h"
#include "platform/screen.h"

using namespace cfgtest;
using testing_support::keys;

namespace {
// Keys that pick list item i from the top.
std::string item(int i) {
    std::string s = "{PgUp}";
    for (int k = 0; k < i; ++k) s += "{Down}";
    return s + "{Enter}";
}

struct Visit {
    std::vector<uint8_t> before;
    Visit() {
        setup("kim", "pw");
        paint_pattern();
        before = screen_copy();
    }
};
}  // namespace

TEST(Settings, EscapeWritesNothingAndLeavesTheScreen) {
    Visit v;
    keys("{Esc}");
    Set_enviroment();
    EXPECT_EQ(screen_copy(), v.before);
    EXPECT_FALSE(dos::exists("dalmuri.cfg"));
    EXPECT_FALSE(dos::exists("yatop.kor"));
}

TEST(Settings, SaveItemWritesBothFiles) {
    Visit v;
    keys("{PgDn}{Enter}");
    Set_enviroment();
    EXPECT_EQ(screen_copy(), v.before);
    EXPECT_EQ(testing_support::read_file("dalmuri.cfg"),
              std::string(reinterpret_cast<const char*>(&config_data), sizeof config_data));
    EXPECT_EQ(testing_support::read_file("yatop.kor"),
              std::string(reinterpret_cast<const char*>(&user_data), sizeof user_data));
}

// A settings file that cannot be written is said in a box; the program goes on.
TEST(Settings, SaveThatCannotWriteTheSettingsFileGoesOn) {
    Visit v;
    ASSERT_EQ(::mkdir("dalmuri.cfg", 0700), 0);  // a directory: the rename over it fails
    config_data.paper_color = 42;
    keys("{PgDn}{Enter}{shot settings_save_failed}{Enter}");
    Set_enviroment();
    EXPECT_EQ(config_data.paper_color, 42);
    EXPECT_EQ(screen_copy(), v.before);
    EXPECT_EQ(testing_support::read_file("yatop.kor").size(), 26u);
    // The message reads on its own strip: nothing of the screen under the box shows there.
    const std::string shot = testing_support::shot_path("settings_save_failed");
    std::set<int> seen;
    for (int y = 226; y < 242; ++y)
        for (int x = 131; x < 131 + 47 * 8; ++x) seen.insert(testing_support::png_index(shot, x, y));
    EXPECT_EQ(seen, (std::set<int>{15, 126}));
}

// Every item changes its setting in memory; Esc afterwards keeps it and writes nothing.
TEST(Settings, EachItemChangesItsValue) {
    struct Case {
        int index;
        std::string keys;
        int16_t qd_config_struct::*field;
        int expect;
    } cases[] = {
        {0, "{Down}{Enter}", &qd_config_struct::paper_color, 158},
        {1, "{Up}{Enter}", &qd_config_struct::cursor_color, 89},
        {2, "{PgDn}{Enter}", &qd_config_struct::font_color, 255},
        {3, "{Down}{Down}{Enter}", &qd_config_struct::han_board, 2},
        {4, "{PgUp}{Enter}", &qd_config_struct::cursor_figure, 0},
        {5, "{Down}{Enter}", &qd_config_struct::font_figure, 2},
        {7, "{Up}{Enter}", &qd_config_struct::pass_on_off, 4},
        {2, "{Down}{Esc}", &qd_config_struct::font_color, 14},
    };
    for (const auto& c : cases) {
        Visit v;
        keys(item(c.index) + c.keys + "{Esc}");
        Set_enviroment();
        EXPECT_EQ(int(config_data.*c.field), c.expect) << c.index << " " << c.keys;
        EXPECT_EQ(screen_copy(), v.before) << c.index;
        EXPECT_FALSE(dos::exists("dalmuri.cfg"));
    }
}

TEST(Settings, PasswordAndDirectoryItems) {
    Visit v;
    keys("{shot settings_open}" + item(6) + "abc{Enter}{shot settings_password_again}abc{Enter}{shot settings_password}{Esc}");
    Set_enviroment();
    EXPECT_STREQ(user_data.password, "abc");
    // One mark per byte on its opaque bar, before ("pw") and after the change, and
    // nothing of the bar beside the marks.
    const int marks_x = 285 + 8 * int(std::strlen(J("지금 패스워드는 요것입니다. ")));
    for (auto [name, n] : {std::pair{"settings_open", 2}, {"settings_password", 3}}) {
        const std::string shot = testing_support::shot_path(name);
        for (int cell = 0; cell < 8; ++cell) {
            int bar = 0;
            for (int y = 230; y < 246; ++y)
                for (int x = marks_x + 8 * cell; x < marks_x + 8 * cell + 8; ++x)
                    bar += testing_support::png_index(shot, x, y) == 128;
            if (cell < n) EXPECT_GT(bar, 60) << name << " cell " << cell;
            else EXPECT_LT(bar, 30) << name << " cell " << cell;  // only what the picture under has
        }
    }
    // Beside the new marks the row is as it was before the change: nothing of the
    // eight-cell entry bar stays, down to its lowest line.
    const std::string before = testing_support::shot_path("settings_open");
    const std::string after = testing_support::shot_path("settings_password");
    int changed = 0;
    for (int y = 223; y < 250; ++y)
        for (int x = marks_x + 8 * 3; x < marks_x + 8 * 8; ++x)
            changed += testing_support::png_index(before, x, y) != testing_support::png_index(after, x, y);
    EXPECT_EQ(changed, 0);

    Visit w;
    _hangulmode = 0;
    std::string long_dir(45, 'x');
    keys(item(9) + long_dir + "{Enter}{Esc}");
    Set_enviroment();
    EXPECT_EQ(std::string(config_data.data_directory), "DATA" + std::string(34, 'x'));
    EXPECT_FALSE(dos::exists("dalmuri.cfg"));

    keys(item(9) + "{Bksp}{Bksp}{Esc}{Esc}");  // Esc keeps the directory
    Set_enviroment();
    EXPECT_EQ(std::string(config_data.data_directory), "DATA" + std::string(34, 'x'));

    // A stored directory longer than the 38 cells shown: Enter on it unchanged keeps
    // it whole; an edit stores what was typed.
    const std::string deep = "/home/someone/" + std::string(50, 'd') + "/DATA";
    std::snprintf(config_data.data_directory, sizeof config_data.data_directory, "%s", deep.c_str());
    keys(item(9) + "{Enter}{Esc}");
    Set_enviroment();
    EXPECT_EQ(std::string(config_data.data_directory), deep);
    keys(item(9) + "{Bksp}y{Enter}{Esc}");
    Set_enviroment();
    EXPECT_EQ(std::string(config_data.data_directory), deep.substr(0, 37) + "y");
}

TEST(Settings, ChosenLayoutActsAtOnce) {
    Visit v;
    config_data.han_board = 0;
    init_han_board();
    keys(item(3) + "{PgDn}{Enter}{Esc}");
    Set_enviroment();
    EXPECT_EQ(_alpha2hantbl, _alpha2hantbl390);
    EXPECT_EQ(_initial2final, 0);
    // The next keys typed follow 3-set 390: k is the initial ㄱ, f the medial ㅏ.
    char line[17] = {};
    _hangulmode = 1;
    keys("kf{Enter}");
    hgotopxy(100, 400);
    hgetln(line, 16);
    EXPECT_STREQ(line, J("가"));
}

TEST(Settings, MusicFileChoice) {
    Visit v;
    keys(item(8) + "{Esc}{Esc}");
    Set_enviroment();
    EXPECT_STREQ(config_data.ims_file, "NI-WHITE.IMS");
    EXPECT_STREQ(config_data.ims_directory, "IMS");

    ::mkdir("IMS/MORE", 0700);
    testing_support::write_file("IMS/MORE/SONG.IMS", "x");
    char home[512];
    ASSERT_TRUE(getcwd(home, sizeof home));
    // The list of IMS: ".", "..", "MORE"; then in MORE: ".", "..", "SONG.IMS".
    keys(item(8) + "{Down}{Down}{Enter}{Down}{Down}{Enter}{Esc}");
    Set_enviroment();
    EXPECT_STREQ(config_data.ims_file, "SONG.IMS");
    EXPECT_EQ(std::string(config_data.ims_directory), std::string(home) + "/IMS/MORE");
    EXPECT_EQ(screen_copy(), v.before);
    char now[512];
    EXPECT_STREQ(getcwd(now, sizeof now), home);
}

TEST(Settings, MusicFileNameLongerThanTheFieldIsRefused) {
    struct Case { const char* keys; const char* file; bool stored; } cases[] = {
        {"{Down}{Down}{Enter}", "ABCDEFGH.IMS", true},                   // 12 bytes: fits
        {"{Down}{Down}{Down}{Enter}{Enter}", "a-very-long-song.ims", false},  // a box says so
    };
    for (auto& c : cases) {
        Visit v;
        testing_support::write_file("IMS/ABCDEFGH.IMS", "x");
        testing_support::write_file("IMS/a-very-long-song.ims", "x");
        keys(item(8) + c.keys + "{Esc}");
        Set_enviroment();
        EXPECT_STREQ(config_data.ims_file, c.stored ? c.file : "NI-WHITE.IMS") << c.file;
        if (!c.stored) {
            EXPECT_STREQ(config_data.ims_directory, "IMS");
        }
        EXPECT_EQ(screen_copy(), v.before) << c.file;
    }
}

// The music file's directory and name as the settings record can hold them: a
// Hangul name in Johab bytes (12 for "가나다라.ims", 16 in this host's UTF-8); a
// folder too long for the field relative to the diary home when inside it, and
// refused with a message when not.
TEST(Settings, MusicFileStoredAsTheFieldsHoldIt) {
    Visit v;
    const std::string sub(70, 's');
    ::mkdir(("IMS/" + sub).c_str(), 0700);
    testing_support::write_file("IMS/" + sub + "/가나다라.ims", "x");
    // IMS holds ".", "..", the folder; in it ".", "..", then the file.
    keys(item(8) + "{Down}{Down}{Enter}{Down}{Down}{Enter}{Esc}");
    Set_enviroment();
    EXPECT_EQ(std::string(config_data.ims_file), J("가나다라.ims"));
    EXPECT_EQ(std::strlen(config_data.ims_file), 12u);
    EXPECT_EQ(std::string(config_data.ims_directory), "IMS/" + sub);
    EXPECT_TRUE(dos::exists((std::string(config_data.ims_directory) + "/" + config_data.ims_file).c_str()));

    // Outside the home, a folder whose path does not fit the field.
    char outside_tmpl[] = "/tmp/mb-outside-XXXXXX";
    const std::string outside = mkdtemp(outside_tmpl);
    ::mkdir((outside + "/" + sub).c_str(), 0700);
    testing_support::write_file(outside + "/" + sub + "/far.ims", "x");
    std::snprintf(config_data.ims_directory, sizeof config_data.ims_directory, "%s", outside.c_str());
    keys(item(8) + "{Down}{Down}{Enter}{Down}{Down}{Enter}{shot music_path_refused}{Enter}{Esc}");
    Set_enviroment();
    EXPECT_EQ(std::string(config_data.ims_file), J("가나다라.ims"));
    EXPECT_EQ(std::string(config_data.ims_directory), outside);
    ::unlink((outside + "/" + sub + "/far.ims").c_str());
    ::rmdir((outside + "/" + sub).c_str());
    ::rmdir(outside.c_str());
}

TEST(Settings, MusicFileRowShowsTheNameAsItReads) {
    setup("kim", "pw");
    struct Case { const char* stored; std::string shown; } cases[] = {
        {"노래.ims", J("노래.ims")},      // a host file name in UTF-8
        {J("노래.ims"), J("노래.ims")},   // a Johab name of an older settings file
        {"SONG.IMS", "SONG.IMS"},
    };
    for (auto& c : cases) {
        std::memset(config_data.ims_file, 0, sizeof config_data.ims_file);
        std::strncpy(config_data.ims_file, c.stored, sizeof config_data.ims_file - 1);
        char s[128];
        setting_text(8, s, sizeof s);
        EXPECT_EQ(std::string(s), J("연주하는 파일은 ") + c.shown + J("입니다.")) << c.stored;
    }
}

TEST(Settings, OutOfRangeValuesShowAsUnknownAndStayUntilChanged) {
    Visit v;
    config_data.han_board = 3;
    config_data.cursor_figure = 9;
    config_data.pass_on_off = 8;
    config_data.font_color = 300;
    config_data.paper_color = -2;
    std::memset(config_data.ims_file, 'F', sizeof config_data.ims_file);
    std::memset(config_data.data_directory, 'D', sizeof config_data.data_directory);
    char s[128];
    for (int row : {0, 2, 3, 4, 7}) {
        setting_text(row, s, sizeof s);
        EXPECT_NE(std::string(s).find(J("없는 값")), std::string::npos) << row;
    }
    // the particle follows the number as it is read: 3 (삼) takes 은, 300 (삼백) 은, -2 (이) 는
    setting_text(3, s, sizeof s);
    EXPECT_NE(std::string(s).find(J("3은 ")), std::string::npos);
    setting_text(2, s, sizeof s);
    EXPECT_NE(std::string(s).find(J("300은 ")), std::string::npos);
    setting_text(0, s, sizeof s);
    EXPECT_NE(std::string(s).find(J("-2는 ")), std::string::npos);
    setting_text(8, s, sizeof s);
    EXPECT_NE(std::string(s).find("FFFFFFFFFFFF"), std::string::npos);
    setting_text(9, s, sizeof s);
    EXPECT_EQ(std::string(s), std::string(38, 'D'));  // cut to the row

    keys(item(3) + "{Esc}" + item(4) + "{Esc}" + item(2) + "{Esc}" + item(9) + "{Esc}{Esc}");
    Set_enviroment();
    EXPECT_EQ(int(config_data.han_board), 3);
    EXPECT_EQ(int(config_data.cursor_figure), 9);
    EXPECT_EQ(int(config_data.font_color), 300);
    EXPECT_EQ(std::string(config_data.data_directory, 80), std::string(80, 'D'));  // untouched
    EXPECT_EQ(screen_copy(), v.before);
}

TEST(ColorPickers, SelectorKeysAndTableRemoval) {
    struct Case {
        void (*picker)(int, int, const void*);
        int16_t qd_config_struct::*field;
        std::string keys;
        int expect;
    } cases[] = {
        {Font_color_256, &qd_config_struct::font_color, "{PgDn}{Enter}", 255},
        {Font_color_256, &qd_config_struct::font_color, "{PgUp}{Up}{Enter}", 255},
        {Paper_color_256, &qd_config_struct::paper_color, "{Down}{Down}{Esc}", 157},
        {Cursor_color_256, &qd_config_struct::cursor_color, "{PgUp}{Down}{Enter}", 1},
    };
    for (const auto& c : cases) {
        setup("kim", "pw");
        paint_pattern();
        auto before = screen_copy();
        keys(c.keys);
        c.picker(85, 85, nullptr);
        EXPECT_EQ(int(config_data.*c.field), c.expect) << c.keys;
        // Outside the value rows the screen is as it was.
        auto after = screen_copy();
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (!(x >= 285 && y >= 91 && y <= 160)) {
                    ASSERT_EQ(after[y * 640 + x], before[y * 640 + x]) << x << "," << y;
                }
    }
}

TEST(FontPreview, EscapeKeepsFontAndRegistration) {
    setup("kim", "pw");
    paint_pattern();
    auto before = screen_copy();
    registerhanfont(_han8gd1);
    keys("{Down}{Down}{Esc}");
    View_Font(85, 85, nullptr);
    EXPECT_EQ(int(config_data.font_figure), 1);
    EXPECT_EQ(currenthanfont(), _han8gd1);
    auto after = screen_copy();
    for (int y = 240; y <= 370; ++y)
        for (int x = 200; x <= 560; ++x)
            if (!(x >= 285 && y >= 201 && y <= 222)) {
                ASSERT_EQ(after[y * 640 + x], before[y * 640 + x]) << x << "," << y;
            }
}

namespace {
// The cursor as the library draws it over a blank or a character cell at (100, 100).
std::vector<uint8_t> cursor_cell(bool blank, cursorattr_t direct = nullptr, int color = 0) {
    hwindowpxy(0, 0, 800, 600);
    hsolidbarpxy(96, 96, 124, 120, 3);
    _CW->forecolor = 9;
    if (!blank) hputspxy(100, 100, "A");
    if (direct) direct(100, 100, 8, color);
    else hdrawcursor(100, 100, 8, blank);
    std::vector<uint8_t> v;
    for (int y = 96; y <= 120; ++y)
        for (int x = 96; x <= 124; ++x) v.push_back(screen::pixels[y][x]);
    return v;
}
}  // namespace

TEST(Cursor, ShapeAndColourActAtOnce) {
    setup("kim", "pw");
    Change_Cursor();  // the defaults: frame in colour 91
    EXPECT_EQ(cursor_cell(true), cursor_cell(true, hsetframe, 91));
    EXPECT_EQ(cursor_cell(false), cursor_cell(false, hsetframe, 91));

    keys(item(4) + "{Up}{Up}{Up}{Enter}{Esc}");  // 4 -> 1, bold
    Set_enviroment();
    EXPECT_EQ(int(config_data.cursor_figure), 1);
    EXPECT_EQ(cursor_cell(false), cursor_cell(false, hsetbold, 91));
    EXPECT_EQ(cursor_cell(true), cursor_cell(true, hsetunder, 91));

    keys(item(1) + "{PgUp}{Down}{Down}{Down}{Enter}{Esc}");  // colour 4
    Set_enviroment();
    EXPECT_EQ(int(config_data.cursor_color), 3);
    EXPECT_EQ(cursor_cell(false), cursor_cell(false, hsetbold, 4));

    config_data.cursor_figure = 9;  // no such shape: the cursor stays as it was
    Change_Cursor();
    EXPECT_EQ(cursor_cell(false), cursor_cell(false, hsetbold, 4));
}

// Every number of both colour tables reads on its cell: some pixel of the cell
// stands well apart in brightness from the cell's colour.
TEST(ColorPickers, EveryNumberReadsOnItsCell) {
    auto luma = [](int index) {
        const uint8_t* c = &screen::palette[3 * index];
        return (299 * c[0] + 587 * c[1] + 114 * c[2]) / 1000;
    };
    for (auto picker : {Paper_color_256, Font_color_256}) {
        for (int paper : {157, 14, 0}) {  // dark blue, white, black paper
            setup("kim", "pw");
            config_data.paper_color = int16_t(paper);
            config_data.font_color = 14;  // white numbers on the paper table, as by default
            keys("{shot color_table}{Esc}");
            picker(85, 85, nullptr);
            const std::string shot = testing_support::shot_path("color_table");
            for (int k = 1; k <= 256; ++k) {
                const int r = (k - 1) / 16, c = (k - 1) % 16;
                const int x0 = temp_win_x + 1 + 30 * c, y0 = temp_win_y + 1 + 18 * r;
                const int cell = testing_support::png_index(shot, x0 + 28, y0 + 16);
                ASSERT_GE(cell, 0);
                int best = 0;
                for (int y = y0; y < y0 + 18; ++y)
                    for (int x = x0; x < x0 + 30; ++x)
                        best = std::max(best, std::abs(luma(testing_support::png_index(shot, x, y)) - luma(cell)));
                EXPECT_GE(best, 110) << (picker == Paper_color_256 ? "paper" : "font") << " table, paper "
                                     << paper + 1 << ", number " << k;
            }
        }
    }
}
