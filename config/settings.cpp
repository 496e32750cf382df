#include "settings.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "config/colors.h"
#include "config/keyboard.h"
#include "config/password.h"
#include "config/records.h"
#include "platform/dos.h"
#include "platform/hangul.h"
#include "platform/hinput.h"
#include "platform/johab.h"
#include "platform/palette.h"
#include "platform/vault.h"
#include "platform/xms.h"
#include "ui/boxes.h"
#include "ui/choice.h"
#include "ui/listbox.h"

namespace {
constexpr int epx = 85, epy = 85;
constexpr int kRowX = 285, kRowW = 306, kRowCols = 38;  // a value row holds 38 cells
constexpr int kDirCols = 38;  // the longest diary directory typed

int row_top(int i) { return 91 + 22 * i; }
int text_y(int i) { return 98 + 22 * i; }

// The twelfth item, the encrypted diary, stands just before the last, 환경 저장.
constexpr int kLockRow = 10, kSaveRow = 11;
const choice_pull_struct kItems = {
    12,
    {J("  종 이   색 깔  "), J("  커 서   색 깔  "), J("  글 씨   색 깔  "), J("  한 글   자 판  "),
     J("  커 서   모 양  "), J("  글 씨   모 양  "), J("  암 호   변 경  "), J("  시 작   할 때  "),
     J("  음 악   파 일  "), J("  일 기   파 일  "), J("  일 기   잠 금  "), J("  환 경   저 장  ")},
};
// The window's bottom edge: one row lower than eleven rows needed.
constexpr int kBottom = 374;
settings_screen::State g_settings;

const char* const kPasswordLabel = J("지금 패스워드는 요것입니다. ");

// True when a number read aloud in Sino-Korean ends in a final consonant (일, 삼,
// 육, 칠, 팔, and 영, 십, 백, 천, 만 for the round ones), so that it takes 은, not 는.
bool number_has_final(int v) {
    int last = v < 0 ? -(v % 10) : v % 10;
    return last == 0 || last == 1 || last == 3 || last == 6 || last == 7 || last == 8;
}

// A stored value the program has no label for.
void unknown_value(char* out, int size, int v) {
    if (number_has_final(v)) std::snprintf(out, size_t(size), JF("설정값 %d은 없는 값이어요.", v));
    else std::snprintf(out, size_t(size), JF("설정값 %d는 없는 값이어요.", v));
}

// Cuts a Johab string to at most `cols` cells without splitting a character.
void fit_cells(char* s, int cols) {
    int i = 0;
    while (s[i] && i < cols) {
        int w = johab::is_lead(static_cast<unsigned char>(s[i])) && s[i + 1] ? 2 : 1;
        if (i + w > cols) break;
        i += w;
    }
    s[i] = 0;
}

void draw_value(int row, int shadow, int text) {
    char s[128];
    setting_text(row, s, sizeof s);
    _CW->forecolor = shadow;
    hputspxy(kRowX + 1, text_y(row) + 1, s);
    _CW->forecolor = text;
    hputspxy(kRowX, text_y(row), s);
}

void draw_password_row() {
    _CW->backcolor = colour::highlight;
    _CW->forecolor = colour::panel_shadow;
    hputspxy(kRowX + 1, text_y(6) + 1, kPasswordLabel);
    _CW->forecolor = colour::chooser_text;
    hgotopxy(kRowX, text_y(6));
    hputs(kPasswordLabel);
    show_password_marks(hwherepx(), text_y(6));
}

// A value row's empty background, kept in extended memory for the visit.
struct RowImage {
    SavedRegion saved;
    uint8_t* buf = nullptr;  // the image in ordinary memory while an item runs
    void take(int i) { saved = region_save(kRowX, row_top(i), kRowX + kRowW - 1, row_top(i) + 21); }
    const void* fetch() {
        buf = static_cast<uint8_t*>(farmalloc(saved.size));
        if (!buf) return nullptr;
        if (saved.fallback) std::memcpy(buf, saved.fallback, saved.size);
        else if (XMMcopy(saved.size, saved.handle, 0, 0, reinterpret_cast<uintptr_t>(buf)) != 0) {
            farfree(buf);
            buf = nullptr;
        }
        return buf;
    }
    void put_away() {
        farfree(buf);
        buf = nullptr;
    }
};
}  // namespace

void setting_text(int row, char* out, int size) {
    const auto& c = config_data;
    auto in = [](int v, int n) { return v >= 0 && v < n; };
    out[0] = 0;
    switch (row) {
    case 0:
        if (in(c.paper_color, 256)) std::snprintf(out, size_t(size), JF("%d 번 색깔을 종이색으로 하고... ^-^", c.paper_color + 1));
        else unknown_value(out, size, c.paper_color);
        break;
    case 1:
        if (in(c.cursor_color, 256)) std::snprintf(out, size_t(size), JF("%d 번 색깔루 커서 색깔을....  ", c.cursor_color + 1));
        else unknown_value(out, size, c.cursor_color);
        break;
    case 2:
        if (in(c.font_color, 256)) std::snprintf(out, size_t(size), JF("%d 번 색깔이 좋아요 !!", c.font_color + 1));
        else unknown_value(out, size, c.font_color);
        break;
    case 3:
        if (in(c.han_board, 3)) std::snprintf(out, size_t(size), "%s", kBoardLabels[c.han_board]);
        else unknown_value(out, size, c.han_board);
        break;
    case 4:
        if (in(c.cursor_figure, 9)) std::snprintf(out, size_t(size), "%s", kCursorLabels[c.cursor_figure]);
        else unknown_value(out, size, c.cursor_figure);
        break;
    case 5:
        if (in(c.font_figure, 6)) std::snprintf(out, size_t(size), "%s", kFontLabels[c.font_figure]);
        else unknown_value(out, size, c.font_figure);
        break;
    case 6: std::snprintf(out, size_t(size), "%s", kPasswordLabel); break;
    case 7:
        if (in(c.pass_on_off, 8)) std::snprintf(out, size_t(size), "%s", kPassLabels[c.pass_on_off]);
        else unknown_value(out, size, c.pass_on_off);
        break;
    case 8: {
        char f[sizeof c.ims_file];
        field_copy(f, sizeof f, c.ims_file, sizeof c.ims_file);
        // The file list stores this host's UTF-8 name; the screen draws Johab.
        std::string shown = johab::from_utf8(f);
        if (johab::to_utf8(shown) != f) shown = f;
        std::snprintf(out, size_t(size), JF("연주하는 파일은 %s입니다.", shown.c_str()));
        break;
    }
    case 9: field_copy(out, size_t(size), c.data_directory, sizeof c.data_directory); break;
    case kLockRow:
        std::snprintf(out, size_t(size), "%s",
                      vault::encrypted() ? J("일기를 암호로 잠가 두었어요.") : J("일기는 잠그지 않았어요."));
        break;
    case kSaveRow: std::snprintf(out, size_t(size), "%s", J("환경을 저장하고 나가요 !!")); break;
    }
    fit_cells(out, kRowCols);
}

void Init_setting(int px, int py) {
    for (int row = 0; row <= kLockRow; ++row)
        if (row == 6) draw_password_row();
        else draw_value(row, colour::panel_shadow, colour::chooser_text);
    draw_value(kSaveRow, colour::settings_save_shadow, colour::settings_save);
}

void input_data_directory() {
    install_empty_hooks();
    const int back = _CW->backcolor;
    _CW->backcolor = colour::dialog_fill;
    _CW->forecolor = colour::white;
    uint8_t* under = Screen_save(150, 250, 470, 298);
    hsolidbarpxy(150, 250, 470, 298, colour::dialog_fill);
    qdbar1(150, 250, 470, 298, 4, colour::frame);
    qdbar2(155, 255, 465, 273, colour::highlight_fill);
    hprintfpxy(158, 257, "%s", J(" 일기파일이 있는 디렉토리를 써주세요. "));
    hsetoutputmode(_putfont16);
    hgotopxy(158, 276);
    // Edited in a copy of at most 38 cells; Esc keeps the stored directory, and so
    // does Enter on the copy unchanged, which may be cut from a longer one.
    char dir[sizeof config_data.data_directory];
    field_copy(dir, sizeof dir, config_data.data_directory, sizeof config_data.data_directory);
    fit_cells(dir, kDirCols);
    char shown[sizeof dir];
    std::memcpy(shown, dir, sizeof dir);
    if (hgetln(dir, kDirCols) != _key.cancel && std::strcmp(dir, shown) != 0) {
        std::memset(config_data.data_directory, 0, sizeof config_data.data_directory);
        std::memcpy(config_data.data_directory, dir, std::strlen(dir));
    }
    hputimage(150, 250, under);
    farfree(under);
    hsetoutputmode(_putORfont16);
    _CW->backcolor = back;
}

// Says in a box why the chosen file was not taken, and waits for a key.
void say_not_taken(const char* why) {
    SavedRegion under = region_save(122, 200, 517, 268);
    box_pro(122, 200);
    _CW->forecolor = colour::white;
    hputs(why);
    any_key();
    region_restore(under);
}

// The directory as the settings record can hold it: as it is when it fits the
// field, else relative to the diary home (the current directory) when it lies
// inside it; "" when neither fits.
std::string storable_dir(const std::string& dir) {
    constexpr size_t kField = sizeof config_data.ims_directory;
    if (dir.size() < kField) return dir;
    const std::string home = dos::current_dir();
    if (home.empty() || dir.compare(0, home.size(), home) != 0 || dir.size() <= home.size() || dir[home.size()] != '/')
        return "";
    std::string rel = dir.substr(home.size() + 1);
    return rel.size() < kField ? rel : "";
}

// The file name as the settings record holds it: in Johab, as the program keeps
// its texts, when the name found through it is the chosen file; else as this
// host spells it.
std::string storable_name(const std::string& dir, const std::string& name) {
    const std::string johab = johab::from_utf8(name);
    if (johab == name || johab::to_utf8(johab) != name) return name;
    const std::string base = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    return dos::resolve((base + johab).c_str()) == dos::resolve((base + name).c_str()) ? johab : name;
}

void choose_music_file() {
    draw_value(8, colour::button, colour::count_6);
    _CW->forecolor = colour::white;
    std::string dir;
    const char* chosen = listman("*.ims", J("   IMS 파일여요. "), dir, 56, 115);
    if (std::strcmp(chosen, kListCancel) == 0) return;
    const std::string where = storable_dir(dir);
    const std::string name = storable_name(where, chosen);
    // What does not fit is not cut (it would name another file): the old choice stays.
    if (name.size() >= sizeof config_data.ims_file) {
        say_not_taken(J(" 파일 이름이 12바이트보다 길어요. (아무 키)"));
    } else if (where.empty()) {
        say_not_taken(J(" 폴더 경로가 너무 길어요. (아무 키)"));
    } else {
        field_copy(config_data.ims_file, sizeof config_data.ims_file, name.c_str(), name.size());
        field_copy(config_data.ims_directory, sizeof config_data.ims_directory, where.c_str(), where.size());
    }
}

void set_lock_item(void (*item)(int px, int py)) { g_settings.lock_item = item; }
void settings_screen::reset() { g_settings = settings_screen::State{}; }

void Set_enviroment() {
    SavedRegion bands[4] = {
        region_save(82, 82, 595, 182),
        region_save(82, 183, 595, 242),
        region_save(82, 243, 595, 302),
        region_save(82, 303, 595, kBottom),
    };
    qdbar3(85, 85, 595, kBottom, colour::panel);
    qdbar1(82, 82, 595, kBottom, 3, colour::highlight_rim);
    RowImage rows[kLockRow + 1];
    for (int i : {0, 1, 2, 3, 4, 5, 7, 8, kLockRow}) rows[i].take(i);
    uint8_t* row9 = Screen_save(kRowX, row_top(9), kRowX + kRowW - 1, row_top(9) + 21);
    // Row 6 too: its marks, one per byte, are drawn anew on a clean row after a change.
    // One line taller, as the entry bar reaches the first line of row 7.
    uint8_t* row6 = Screen_save(kRowX, row_top(6), kRowX + kRowW - 1, row_top(6) + 22);
    Init_setting(epx, epy);

    int last = 0;
    for (;;) {
        for (int i = 0; i <= kLockRow; ++i) qdbar2(259, 103 + 22 * i, 269, 110 + 22 * i, colour::marker);
        qdbar2(259, 103 + 22 * kSaveRow, 269, 110 + 22 * kSaveRow, colour::frame);
        int r = Choice_pull_nosave(epx, epy, last, kItems);
        if (r == kChoiceEscape) break;
        if (r < 0 || r > kSaveRow) continue;
        last = r;
        if (r == kSaveRow) {
            // A file that cannot be written is said in a box; the program and the
            // diary text in memory go on. An encrypted diary's new password wraps
            // its key anew.
            bool config_saved = Write_config() == 0;
            bool user_saved = Save_password() == 0 && Save_pending_password() == 0;
            if (!config_saved || !user_saved) {
                box_semi_pro(122, 200);
                _CW->forecolor = colour::white;
                box_line(122, 200, 1, config_saved ? J("   암호 파일을 저장하지 못했어요. (아무 키)")
                                                   : J("   설정 파일을 저장하지 못했어요. (아무 키)"));
                any_key();
            }
            break;
        }
        uint8_t* marker = Screen_save(253, 96 + 22 * r, 276, 116 + 22 * r);
        qdbar2(253, 96 + 22 * r, 276, 116 + 22 * r, colour::marker_active);
        const void* img = (r <= 5 || r == 7 || r == 8 || r == kLockRow) ? rows[r].fetch() : nullptr;
        switch (r) {
        case 0: Paper_color_256(epx, epy, img); break;
        case 1: Cursor_color_256(epx, epy, img); break;
        case 2: Font_color_256(epx, epy, img); break;
        case 3: nina(epx, epy, img); break;
        case 4: Cursor_figure(epx, epy, img); break;
        case 5: View_Font(epx, epy, img); break;
        case 6: Change_password(epx, epy, row6); break;
        case 7: Pass_On_Off(epx, epy, img); break;
        case 8: choose_music_file(); break;
        case 9:
            draw_value(9, colour::button, colour::count_6);
            input_data_directory();
            break;
        case kLockRow:
            // Made at once, when its questions are answered (not at 환경 저장).
            draw_value(kLockRow, colour::button, colour::count_6);
            if (g_settings.lock_item) g_settings.lock_item(epx, epy);
            // the password row's marks follow where the password is kept now
            hputimage(kRowX, row_top(6), row6);
            draw_password_row();
            break;
        }
        // The row anew: also covers a stored value the selector has no label for.
        if (r == 9) hputimage(kRowX, row_top(9), row9);
        else if (r == 6) hputimage(kRowX, row_top(6), row6);
        else if (img) hputimage(kRowX, row_top(r), img);
        if (r == 6) draw_password_row();
        else draw_value(r, colour::panel_shadow, colour::chooser_text);
        if (img) rows[r].put_away();
        hputimage(253, 96 + 22 * r, marker);
        farfree(marker);
    }
    // The row images go first: the bands cover them.
    for (int i : {0, 1, 2, 3, 4, 5, 7, 8, kLockRow}) region_restore(rows[i].saved);
    farfree(row9);
    farfree(row6);
    for (auto& b : bands) region_restore(b);
}
