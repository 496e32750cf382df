// View, delete, export, amend and add on the entries of a past day.
#include "calendar/archive.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "calendar/calendar.h"
#include "config/password.h"
#include "config/records.h"
#include "diary/delete_entry.h"
#include "diary/editor.h"
#include "diary/entry.h"
#include "diary/recovery.h"
#include "diary/textfile.h"
#include "diary/today.h"
#include "media/scenes.h"
#include "platform/dos.h"
#include "platform/hangul.h"
#include "platform/hinput.h"
#include "platform/johab.h"
#include "platform/palette.h"
#include "ui/boxes.h"
#include "ui/choice.h"
#include "ui/scenery.h"

namespace {

constexpr long kIndexStep = 10000000L;

enum class Command { View, Delete, Export, Amend };

void whole_screen() { hwindowpxy(0, 0, 800, 600); }

std::string path_of(long number) { return diary_path(entry_name(number).c_str()); }

// A short message in the message box for `ticks` clock ticks.
void tell(int px, int py, const char* text, int ticks) {
    box_pro(px, py);
    hputs(text);
    wait(ticks);
}

// The yes/no question: true only for yes.
bool yes() { return Choice_pull(100, 290, choice_data3) == 1; }

// After a failed store the edit is not thrown away on "no": it is put aside as a
// text file in the home, or, when even that fails, dropped only on a second yes.
// True when the question may end.
bool keep_edit_aside(const std::string& stem, const Page& page) {
    std::string name = recovery::put_aside(stem, page.value());
    whole_screen();
    box_pro(200, 200);
    if (!name.empty()) {
        hprintf(JF("  글을 %s 로 옮겼어요.", name.c_str()));
        any_key();
        return true;
    }
    hputs(J("  글을 옮겨 두지도 못했어요. 정말 버릴까요?"));
    return yes();
}

// Asks whether to store the edited entry until it is stored or the answer is no;
// a failed write asks again, so the text is not thrown away unasked.
void ask_to_store(const char* question, const std::function<int()>& store, const std::string& stem,
                  const Page& page) {
    whole_screen();
    uint8_t* under = Screen_save(200, 200, 595, 268);
    bool failed = false;
    for (;;) {
        box_pro(200, 200);
        hputs(question);
        if (!yes()) {
            if (!failed || keep_edit_aside(stem, page)) break;
            continue;
        }
        int r = store();
        whole_screen();
        if (r == 0) {
            tell(200, 200, J("  저장되었습니다.  "), 6);
            break;
        }
        failed = true;
    }
    whole_screen();
    hputimage(200, 200, under);
    farfree(under);
}

// The day of an entry number; the century from the digit after the index.
void day_of_entry(long number, int& y, int& m, int& d) {
    d = int(number % 100);
    m = int(number / 100 % 100);
    y = (number / 1000000 % 10 == 9 ? 1900 : 2000) + int(number / 10000 % 100);
}

// The calendar's editor on a page, with its text kept in the edit copy until the
// question after it is answered.
void edit_entry(long number, Page& page, const std::function<void()>& ask) {
    int y, m, d;
    day_of_entry(number, y, m, d);
    recovery::edit_begin(page, y, m, d);
    newedit(page);
    ask();
    recovery::edit_end();
}

// Which entry of the day the command works on: the entry number, or -1 when
// the day has none or the list was left. *listed says whether it was chosen
// from the list.
long choose_entry(long file, Command command, bool* listed = nullptr) {
    whole_screen();
    int n = Find_Number(file);
    if (listed) *listed = n >= 2;
    if (n == 1) return file;
    uint8_t* under = Screen_save(100, 100, 495, 168);
    box_pro(100, 100);
    if (n == 0) {
        hputs(J("  일기를 하나도 안썼어요."));
        wait(3);
        hputimage(100, 100, under);
        farfree(under);
        hwindowpxy(164, 209, 584, 410);
        return -1;
    }
    switch (command) {
    case Command::View:
        hprintf(JF("     %d 개를 썼군요. ", n));
        hputs(n > 5 ? J(" 일기를 자제하시는게...") : J("    *^-~*  WINK !! "));
        break;
    case Command::Delete: hprintf(JF("     %d 개를 썼군요. 어떤걸 삭제할꺼죠?", n)); break;
    case Command::Export: hputs(J("  이중에 어떤걸 텍스트로 저장할래요? ")); break;
    case Command::Amend: hputs(J("     내용을 수정(추가)할 일기를 고르세요. ")); break;
    }
    choice_pull_struct entries = choice_data2;
    entries.number = int16_t(n > 9 ? 9 : n);
    int k = Choice_pull(100, 290, entries);
    hputimage(100, 100, under);
    farfree(under);
    if (k == kChoiceEscape || k < 0 || k >= n) return -1;
    return file + k * kIndexStep;
}

// Keeps the fore colour and the font while an entry is shown on the book.
struct DiaryFont {
    int fore = _CW->forecolor;
    DiaryFont() {
        Change_Font();
        _CW->forecolor = Return_font_color();
    }
    ~DiaryFont() {
        _CW->forecolor = fore;
        registerhanfont(_han8gd1);
    }
};

}  // namespace

void Dragon_Lord(long file) {
    long chosen = choose_entry(file, Command::View);
    if (chosen < 0) return;
    view_entry(chosen);
}

void view_entry(long chosen) {
    whole_screen();
    DiaryFont font;
    Page page;
    if (LoadNewMaru(path_of(chosen).c_str(), page) != 0) return;
    SavedRegion title = title_window(page);
    hsetoutputmode(_putORfont16);
    whole_screen();
    See2(page);
    delete_title_window(title);
    BoOk();
}

void Dragon_Master(long file) {
    long chosen = choose_entry(file, Command::Delete);
    if (chosen < 0) return;
    const int fore = _CW->forecolor;
    _CW->forecolor = colour::archive_text;
    uint8_t* under = Screen_save(100, 100, 495, 168);
    box_pro(100, 100);
    hputs(J("  정말로 삭제해도 됩니까 ?? "));
    if (yes()) {
        // The files change first and the message comes last, so that a kill
        // while it shows has nothing left to spoil.
        int r = delete_entry(file, int((chosen - file) / kIndexStep) + 1);
        if (r == kNotDeleted) {
            file_error_box("Error opening file.", J("  일기를 지우지 못했어요. 그대로 있어요."));
        } else {
            whole_screen();
            tell(100, 100, J("  삭제되었습니다.  "), 6);
            if (r == kRenumberUnfinished)
                file_error_box("Error opening file.", J("  뒤의 일기 번호를 옮기지 못했어요. 일기는 그대로 있어요."));
        }
    }
    whole_screen();
    hputimage(100, 100, under);
    farfree(under);
    _CW->forecolor = fore;
}

void Bark_Master(long file) {
    long chosen = choose_entry(file, Command::Export);
    if (chosen < 0) return;
    const int fore = _CW->forecolor;
    _CW->forecolor = colour::archive_text;
    Page page;
    if (LoadNewMaru(path_of(chosen).c_str(), page) != 0) {
        _CW->forecolor = fore;
        return;
    }
    const std::string name = entry_name(chosen);
    const std::string text_file = name + ".TXT";
    int written = may_write_text(text_file.c_str()) ? SaveText(text_file.c_str(), page) : -1;
    if (written == 0) {
        whole_screen();
        uint8_t* under = Screen_save(100, 100, 495, 168);
        box_pro(100, 100);
        hprintf(JF("  %s.TXT 로 저장되었네요.", name.c_str()));
        wait(10);
        hputimage(100, 100, under);
        farfree(under);
    }
    _CW->forecolor = fore;
}

void Dragon_Edit(long file) {
    bool listed = false;
    long chosen = choose_entry(file, Command::Amend, &listed);
    if (chosen < 0) return;
    DiaryFont font;
    const std::string path = path_of(chosen);
    Page page;
    if (LoadNewMaru(path.c_str(), page) != 0) return;
    hsetoutputmode(_putORfont16);
    whole_screen();
    edit_entry(chosen, page, [&] {
        ask_to_store(listed ? J("   수정된걸 저장 할래요? ( 아님 원래대로.) ") : J(" 수정된걸 저장 할래요? ( 아님 원래대로.) "),
                     [&] { return SaveNewMaru(path.c_str(), page); }, "UNSTORED-" + entry_name(chosen), page);
    });
    BoOk();
}

void add_entry(long file) {
    const std::string savefile = entry_name(file);
    whole_screen();
    Page page;
    page.init_title();
    edit_entry(file, page, [&] {
        ask_to_store(J(" 저장 할래요? (저장 안하면 지워짐.) "), [&] { return Save_Avatar(savefile.c_str(), page); },
                     "UNSTORED-" + savefile, page);
    });
    Book_View();
    whole_screen();
}

namespace {

// The day-full dialog: asks for a file name to store the entry under.
int save_under_name(const Page& page) {
    _hookinsertmodetoggle = hookinsertmodetoggle_imsi;
    _hookhangulmodetoggle = hookhangulmodetoggle_imsi;
    _hookhgetln = ctrlkey_proc_imsi;
    _hookhanja = nullptr;
    _hookpaste = nullptr;

    whole_screen();
    uint8_t* under = Screen_save(200, 300, 595, 368);
    box_semi_pro(200, 300);
    hsetoutputmode(_putfont16);
    _CW->backcolor = colour::field;
    const char* blank = "                                               ";  // 47 spaces
    hputspxy(209, 309, J("  하루에 9개밖에 저장이 안되요.                "));
    hputspxy(209, 326, J("  다른날자로 저장하세요.                       "));
    hputspxy(209, 343, J("  아무 이름이나 쓰셔도 되구......              "));
    any_key();
    hputspxy(209, 309, blank);

    char name[12] = "NONAME.TXT";
    std::string path;
    for (;;) {
        hputspxy(209, 326, blank);
        hputspxy(209, 343, blank);
        hputspxy(209, 309, J(" 저장시킬 파일이름을 입력하세요. :             "));
        hgotopxy(488, 309);
        hgetln_file_name(name, 11);
        path = diary_path(name);
        if (!fexists(path.c_str())) break;
        hputspxy(209, 326, J(" 이미 파일이 존재합니다.               "));
        const char* ask = J(" 덮어쓸까요? < Y : 응 , N : 아니 > : ");
        hputspxy(209, 343, ask);
        int k = yes_no_key(209, 343, ask);
        if (k == 'Y' || k == 'y') {
            hputs("Y");
            break;
        }
        hputs("N");
    }
    hsetoutputmode(_putORfont16);
    int r = SaveNewMaru(path.c_str(), page);
    whole_screen();
    hputimage(200, 300, under);
    farfree(under);
    return r;
}

}  // namespace

int Save_Avatar(const char* savefile, const Page& page) {
    long number = std::atol(savefile);
    for (int k = 0; k < 9; ++k, number += kIndexStep) {
        std::string path = path_of(number);
        if (!fexists(path.c_str())) return SaveNewMaru(path.c_str(), page);
    }
    return save_under_name(page);
}
