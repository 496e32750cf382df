// Today's commands: check, erase and store, the diary font and the title bar.
#include "diary/today.h"

#include <cstring>
#include <string>

#include "config/password.h"
#include "config/records.h"
#include "diary/clipboard.h"
#include "diary/day_picker.h"
#include "diary/entry.h"
#include "diary/page_template.h"
#include "diary/recovery.h"
#include "diary/textfile.h"
#include "media/scenes.h"
#include "platform/dos.h"
#include "platform/hangul.h"
#include "platform/hinput.h"
#include "platform/johab.h"
#include "platform/palette.h"
#include "ui/boxes.h"
#include "ui/choice.h"
#include "ui/listbox.h"
#include "ui/scenery.h"

void Change_Font() {
    hanfont_t* const fonts[6] = {_han8gd2, _han8gd3, _han8gd1, _han8gs1, _han8md1, _han8md2};
    int n = Return_font_figure();
    if (n >= 1 && n <= 6) registerhanfont(fonts[n - 1]);
}

namespace {
// The pause notice sits under the paper, where it covers no text.
constexpr int kMoreX = 115, kMoreY = 459;

void pause_for_more(const Page& page) {
    window_t kept = *_CW;
    hwindowpxy(0, 0, 800, 600);
    SavedRegion under = region_save(kMoreX, kMoreY, kMoreX + 15 * 8 - 1, kMoreY + 15);
    _CW->forecolor = kept.forecolor;
    hputspxy(kMoreX, kMoreY, J("더 있어요!!"));
    page_key(page);
    region_restore(under);
    hwindowpxy(kept.x1, kept.y1, kept.x2, kept.y2);
    *_CW = kept;
}
}  // namespace

void show_page(const Page& page) {
    const int fore = _CW->forecolor;
    Change_Font();
    _CW->forecolor = Return_font_color();
    Book_View();
    for (int i = 0; i < page.line_count() && i < kPageLines; ++i) hprintf("%s\n", page.QD_Line[i]);
    hwindowpxy(0, 0, 800, 600);
    _CW->forecolor = fore;
    registerhanfont(_han8gd1);
}

void See2(const Page& page) {
    Book_View();  // the text window scrolls by whole rows when the text passes its bottom
    keep_day_marks_ground();
    draw_day_marks(page.NewMaru);
    int n = page.line_count();
    for (int i = 0; i < n; ++i) {
        hprintf("%s\n", page.QD_Line[i]);
        if ((i + 1) % kPageLines == 0) pause_for_more(page);
    }
    page_key(page);
    hwindowpxy(0, 0, 800, 600);
}

SavedRegion title_window(const Page& page) {
    hwindowpxy(0, 0, 800, 600);
    SavedRegion r = region_save(289, 8, 617, 34);
    hsetoutputmode(_putORfont16);
    qdbar1(289, 8, 617, 34, 3, colour::frame_bronze);
    qdbar2(293, 12, 331, 30, colour::help_panel);
    qdbar2(332, 12, 613, 30, colour::highlight);
    const int fore = _CW->forecolor;
    _CW->forecolor = colour::black_256;
    hputspxy(297, 15, J("제목"));
    _CW->forecolor = colour::white;
    hputspxy(296, 14, J("제목"));
    char title[sizeof page.NewMaru.title + 1] = {};
    std::memcpy(title, page.NewMaru.title, sizeof page.NewMaru.title);
    hputspxy(337, 14, title);
    // The text under the bar is written in the diary's font colour.
    _CW->forecolor = fore;
    hwindowpxy(kTextX1, kTextY1, kTextX2, kTextY2);
    hsetoutputmode(_putfont16);
    return r;
}

void delete_title_window(SavedRegion& saved) {
    hwindowpxy(0, 0, 800, 600);
    region_restore(saved);
}

void delete_yegi() {
    static const choice_pull_struct kErase = {2, {J("   지 우 지 마  "), J("   지 우 세 요 ")}};
    hwindowpxy(0, 0, 800, 600);
    SavedRegion r = region_save(100, 100, 495, 168);
    box_pro(100, 100);
    hputs(J("  정말로 지워도 됩니까 ?? "));
    if (Choice_pull(100, 290, kErase) == 1) {
        ReSay();
        // the day's weather and mood go with the text
        NewMaru.weather = NewMaru.condition = 0;
        recovery::settled();
        box_pro(100, 100);
        hputs(J("  지워졌습니다. !_! "));
        wait(6);
    }
    region_restore(r);
}

namespace {
constexpr int kFullX = 209;
constexpr int kFullY[3] = {309, 326, 343};
const char* const kBlank47 = "                                               ";

// Today has nine entries: the text goes to a plain text file of the user's naming.
int day_full(const Page& page) {
    install_empty_hooks();
    hwindowpxy(0, 0, 800, 600);
    SavedRegion r = region_save(200, 300, 595, 368);
    box_semi_pro(200, 300);
    hsetoutputmode(_putfont16);
    _CW->backcolor = colour::field;
    hputspxy(kFullX, kFullY[0], J("  하루에 9개밖에 저장이 안되요.                "));
    hputspxy(kFullX, kFullY[1], J("  다른날자로 저장하세요.                       "));
    hputspxy(kFullX, kFullY[2], J("  아무 이름이나 쓰셔도 되구......              "));
    any_key();
    hputspxy(kFullX, kFullY[0], kBlank47);
    std::string path;
    for (;;) {
        hputspxy(kFullX, kFullY[1], kBlank47);
        hputspxy(kFullX, kFullY[2], kBlank47);
        hputspxy(kFullX, kFullY[0], J(" 저장시킬 파일이름을 입력하세요. :             "));
        char name[64] = "NONAME.TXT";
        hgotopxy(488, kFullY[0]);
        hgetln_file_name(name, 12);
        path = diary_path(name);
        if (!fexists(path.c_str())) break;
        hputspxy(kFullX, kFullY[1], J(" 이미 파일이 존재합니다.               "));
        const char* ask = J(" 덮어쓸까요? < Y : 응 , N : 아니 > : ");
        hputspxy(kFullX, kFullY[2], ask);
        int c = yes_no_key(kFullX, kFullY[2], ask);
        hputch(c == 'Y' || c == 'y' ? 'Y' : 'N');
        if (c == 'Y' || c == 'y') break;
    }
    hsetoutputmode(_putORfont16);
    make_parent_dirs(path.c_str());
    int written = SaveText(path.c_str(), page);
    region_restore(r);
    return written;
}
}  // namespace

int store_page(Page& page) {
    const bool today_page = &page == &current_page;
    // The day of a page given back at start, else today.
    int y, m, d;
    if (!today_page) {
        // Alt+X in the calendar's editor: the entry there is stored as one of today.
        struct date t;
        getdate(&t);
        y = t.da_year, m = t.da_mon, d = t.da_day;
    } else {
        recovery::page_day(y, m, d);
    }
    int k = free_entry_index(y, m, d);
    // a template as it was filled in is no text: the entry holds the title alone
    Page title_only;
    const bool bare = today_page && page_template::untouched(page);
    if (bare) title_only.NewMaru = page.NewMaru;
    const Page& stored = bare ? title_only : page;
    int r = k == 0 ? day_full(stored) : SaveNewMaru(entry_path(y, m, d, k).c_str(), stored);
    if (r == 0 && today_page) recovery::settled();
    return r;
}

int store_today() { return store_page(current_page); }

void save_man(Page& page) { store_page(page); }

void Enter_The_Sandman() {
    std::string dir;
    char* name = listman("*.*", J("  파일을 고르세요."), dir, 200, 100);
    if (!name || std::strcmp(name, kListCancel) == 0) return;
    std::string path = dir.empty() ? std::string(name) : dir + "/" + name;
    if (!recovery::may_replace(store_today)) return;
    if (LoadText(path.c_str()) == 0) {
        recovery::settled();
        show_page();  // the loaded text, not the old one, on the book page
    }
}
