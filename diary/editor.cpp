// The line-table editor: one line at a time through hgetln, control keys in a hook.
#include "diary/editor.h"

#include <cstring>

#include "config/records.h"
#include "diary/clipboard.h"
#include "diary/day_picker.h"
#include "diary/entry.h"
#include "diary/recovery.h"
#include "diary/today.h"
#include "media/help.h"
#include "media/scenes.h"
#include "platform/dos.h"
#include "platform/hangul.h"
#include "platform/hanja.h"
#include "platform/hinput.h"
#include "platform/johab.h"
#include "platform/keycodes.h"
#include "platform/palette.h"
#include "sound/effects.h"
#include "ui/boxes.h"
#include "ui/candidates.h"
#include "ui/scenery.h"

namespace {
editor::State g_editor;
// The 1997 names of its fields.
int16_t& cIndex = g_editor.cIndex;
int16_t& yCaret = g_editor.yCaret;
int16_t& END_EDIT = g_editor.END_EDIT;
int16_t& PRIOR_GO = g_editor.PRIOR_GO;
int16_t& CHANGE_KEY = g_editor.CHANGE_KEY;
}  // namespace

const editor::State& editor::state() { return g_editor; }
void editor::set_date_check(int on) { g_editor.date_check = on; }
void editor::reset() { g_editor = State{}; }
void editor::set_up(const Hooks& hooks) { g_editor.hooks = hooks; }

int Return_Date_Check() { return g_editor.date_check; }

void Date_Display() {
    // The day the page is stored under: today, or the day of a page given back at start.
    int values[3];
    recovery::page_day(values[0], values[1], values[2]);
    window_t keep = *_CW;
    hwindowpxy(0, 0, 800, 600);
    hsetoutputmode(_putORfont16);
    const int xs[3] = {506, 546, 570};
    _CW->forecolor = colour::date_shadow;
    for (int i = 0; i < 3; ++i) hprintfpxy(xs[i], 95, "%d", values[i]);
    _CW->forecolor = colour::editor_date;
    for (int i = 0; i < 3; ++i) hprintfpxy(xs[i] - 1, 94, "%d", values[i]);
    if (auto date_names = g_editor.hooks.date_names) {
        // right of the book's title, ending left of the day's weather and mood
        constexpr int kRight = kDayMarksX - 4, kRoom = (kRight - 185) / 8;
        std::string names(johab::cut(date_names(values[0], values[1], values[2]), kRoom));
        const int x = kRight - 8 * int(names.size());
        _CW->forecolor = colour::date_shadow;
        hputspxy(x + 1, 95, names.c_str());
        _CW->forecolor = colour::editor_date;
        hputspxy(x, 94, names.c_str());
    }
    *_CW = keep;
    hsetoutputmode(_putfont16);
}

namespace {
constexpr int kLastSlot = kMaxLines - 1;
// Scrolling moves the 20 text rows only: the strip below them stays blank, so
// no piece of a line is left in it.
constexpr int kRowsBottom = kTextRows * 16 - 1;

// The hooks draw on the whole screen and hand the text window back with its
// text position untouched.
struct OnScreen {
    int curx = _CW->curx, cury = _CW->cury;
    OnScreen() { hwindowpxy(0, 0, 800, 600); }
    ~OnScreen() {
        hwindowpxy(kTextX1, kTextY1, kTextX2, kTextY2);
        _CW->curx = curx;
        _CW->cury = cury;
    }
};

void icon_split() { ViewPCX256(18, 1, _issplitmode ? "PULLOK.ZIC" : "PULLNO.ZIC"); }
void icon_hangul(bool on) { ViewPCX256(137, 1, on ? "KOREAN.ZIC" : "ENGLISH.ZIC"); }
void icon_insert(bool on) { ViewPCX256(258, 1, on ? "SOCKWRIT.ZIC" : "BURIWRIT.ZIC"); }
void icon_layout() { ViewPCX256(388, 33, _alpha2hantbl == _alpha2hantbl2 ? "TWOBUL.ZIC" : "SEBUL.ZIC"); }
void icon_mistyping() { ViewPCX256(505, 33, _allowmistyping ? "FALSEOK.ZIC" : "FALSENO.ZIC"); }

// The Hanja key: the syllables before the cursor become the Hanja chosen from
// the list, byte for byte in their place.
bool hanja_hook(std::string& line, size_t& cursor, size_t) {
    std::vector<hanja::Candidate> c = hanja::candidates(std::string_view(line).substr(0, cursor));
    if (c.empty()) return false;
    const int x0 = _CW->x1 + hwherepx(), y0 = _CW->y1 + hwherepy();
    // the list opens under the first syllable of the longest word
    int i = hanja_choose(x0 + int(cursor - c[0].reading.size()) * 8, y0, c);
    if (i < 0) return false;
    const hanja::Candidate& k = c[size_t(i)];
    line.replace(cursor - k.reading.size(), k.hanja.size(), k.hanja);
    return true;
}

// Shows a line over the whole row, so no tail of a longer text stays behind.
void show_row(int row, const char* line) {
    char padded[kLineBuf + 1];
    std::memset(padded, ' ', kLineBuf);
    padded[kLineBuf] = 0;
    std::memcpy(padded, line, strnlen(line, kLineMax));
    hputsxy(1, row, padded);
}

// What a paste could not take, told in a box.
void tell_paste(const Pasted& p) {
    char a[96], b[96];
    if (p.unheld) {
        std::snprintf(a, sizeof a, JF("붙인 글의 글자 %zu개는 일기에 쓸 수 없어요.", p.unheld));
        std::snprintf(b, sizeof b, "%s", J("  그 글자마다 ?를 적었어요."));
        file_error_box(a, b);
    }
    if (p.dropped) {
        std::snprintf(a, sizeof a, JF("자리가 모자라 붙인 글 %zu줄은 넣지 못했어요.", p.dropped));
        std::snprintf(b, sizeof b, "%s", J("  일기는 501줄까지예요. 쓴 글은 그대로 있어요."));
        file_error_box(a, b);
    }
}

// The clipboard's text at the cursor: its lines go in after the start of the line,
// the rest of the line follows them and the later lines move down.
int paste_hook(std::string& line, size_t& cursor, size_t, const std::string& utf8) {
    if (g_editor.in_title) return -1;
    auto& QD_Line = g_editor.page->QD_Line;
    const int n = g_editor.page->line_count();
    Pasted p = paste_into(line, cursor, utf8, size_t(kMaxLines - n + 1));
    line = p.lines[0];
    cursor = p.cursor_line == 0 ? p.cursor : line.size();
    int more = int(p.lines.size()) - 1;
    if (more > 0) {
        for (int i = n - 1; i > cIndex; --i) QD_Line[i + more] = QD_Line[i];
        for (int j = 1; j <= more; ++j) QD_Line[cIndex + j] = new_line(p.lines[size_t(j)].c_str());
        g_editor.jump_slot = cIndex + int(p.cursor_line);
        g_editor.jump_cursor = p.cursor;
    }
    if (more == 0) {
        OnScreen s;
        tell_paste(p);
        return 0;
    }
    g_editor.told = p;  // told when the page shows the pasted lines
    // the line ends here; the pass goes on at the last pasted line
    CHANGE_KEY = 1;
    return keycode::Enter;
}

// After a paste over several lines: the text window shows the lines around the
// slot the editing goes on at, and the cursor stands where the pasted text ended.
void jump_after_paste(int from_slot) {
    const auto& QD_Line = g_editor.page->QD_Line;
    int target = g_editor.jump_slot;
    g_editor.jump_slot = -1;
    int row = yCaret + (target - from_slot);
    if (row > kTextRows) row = kTextRows;
    int top = target - (row - 1);
    for (int r = 1; r <= kTextRows; ++r) {
        int slot = top + r - 1;
        show_row(r, slot < kMaxLines && QD_Line[slot] ? QD_Line[slot] : "");
    }
    cIndex = int16_t(target);
    yCaret = int16_t(row);
    _startcursor = int(g_editor.jump_cursor);
    tell_paste(g_editor.told);
    g_editor.told = Pasted{};
}

void install_hooks() {
    _hookinsertmodetoggle = hookinsertmodetoggle;
    _hookhangulmodetoggle = hookhangulmodetoggle;
    _hookhgetln = ctrlkey_proc;
    _hookhanja = hanja_hook;
    _hookpaste = paste_hook;
    _key.cancel = keycode::ctrl('L');
}

// Up: the pass ends on the previous line; nothing on the first line.
void go_up(int* key) {
    if (cIndex == 0) return;
    PRIOR_GO = 1;
    CHANGE_KEY = 1;
    *key = keycode::Enter;
}

}  // namespace

void apply_keyboard_flags(bool two_set, bool split) {
    _alpha2hantbl = two_set ? _alpha2hantbl2 : _alpha2hantbl390;
    _issplitmode = split ? 1 : 0;
    if (two_set) {
        _initial2final = 1;
        _splitinitialdouble = split ? 1 : 0;
        _splitmedialcomplex = split ? 1 : 0;
        _splitfinaldouble = 0;
        _splitfinalcomplex = 1;
    } else {
        _initial2final = 0;
        _splitinitialdouble = 1;
        _splitmedialcomplex = split ? 1 : 0;
        _splitfinaldouble = split ? 1 : 0;
        _splitfinalcomplex = split ? 1 : 0;
    }
}

void draw_status_icons() {
    icon_hangul(_hangulmode);
    icon_layout();
    icon_mistyping();
    icon_split();
    icon_insert(_insertmode);
}

void hookinsertmodetoggle(bool insert) {
    OnScreen s;
    icon_insert(insert);
}

void hookhangulmodetoggle(bool hangul) {
    OnScreen s;
    icon_hangul(hangul);
}

void ctrlkey_proc(int* key) {
    OnScreen s;
    if (!key) {
        draw_status_icons();
        if (Return_Date_Check() == 1) Date_Display();
        draw_day_marks(g_editor.page->NewMaru);
        return;
    }
    const bool two_set = _alpha2hantbl == _alpha2hantbl2;
    switch (*key) {
    case keycode::Esc:
        END_EDIT = 1;
        *key = keycode::Enter;
        break;
    case keycode::alt(keycode::scan::W):
        apply_keyboard_flags(two_set, !_issplitmode);
        icon_split();
        break;
    case keycode::alt(keycode::scan::R):
        recovery::hiding(true);
        Norumi();
        recovery::hiding(false);
        break;
    case keycode::alt(keycode::scan::X):
        save_man(*g_editor.page);
        install_hooks();
        hsetoutputmode(_putfont16);
        _CW->backcolor = Return_paper_color();
        go_up(key);
        break;
    case keycode::alt(keycode::scan::B):
        apply_keyboard_flags(!two_set, _issplitmode);
        icon_layout();
        break;
    case keycode::alt(keycode::scan::M):
        _allowmistyping = !_allowmistyping;
        icon_mistyping();
        break;
    case keycode::F1:
        special(60, 150, 5);
        break;
    case keycode::F5:
    case keycode::F6: {
        // the day's weather and mood; the recovery copy keeps them with the text
        NEWMARU& head = g_editor.page->NewMaru;
        if (*key == keycode::F5 ? pick_weather(head) : pick_mood(head)) recovery::keep();
        draw_day_marks(head);
        break;
    }
    case keycode::ctrl('C'):
        copy_page(*g_editor.page);
        break;
    case keycode::Up:
        go_up(key);
        break;
    case keycode::Down:
        if (cIndex < kLastSlot && g_editor.page->QD_Line[cIndex + 1]) *key = keycode::Enter;
        break;
    default:
        break;
    }
}

void input_title(Page& page) {
    int back = _CW->backcolor;
    _CW->backcolor = colour::dialog_fill;
    SavedRegion r = region_save(100, 50, 415, 148);
    Put_Doumi(120, 56);
    _CW->forecolor = colour::hint_shadow;
    hputspxy(153, 66, J(" 일기도중 도움말은 F1입니다."));
    _CW->forecolor = colour::title_hint;
    hputspxy(152, 65, J(" 일기도중 도움말은 F1입니다."));
    _CW->forecolor = colour::white;
    hsolidbarpxy(100, 100, 387, 148, colour::dialog_fill);
    qdbar1(100, 100, 387, 148, 4, colour::frame);
    qdbar2(105, 105, 382, 123, colour::highlight_fill);
    hputspxy(108, 107, J("  일기의 제목을 여기에 써주세요.   "));
    hsetoutputmode(_putfont16);
    hgotopxy(108, 126);
    page.NewMaru.title[kTitleMax] = 0;  // a title read from a file may lack its NUL
    g_editor.in_title = true;
    hgetln(page.NewMaru.title, kTitleMax);
    g_editor.in_title = false;
    region_restore(r);
    _CW->backcolor = back;
}

void newedit(Page& page) {
    // The hooks work on this page until the editor returns.
    struct Editing {
        explicit Editing(Page& p) { g_editor.page = &p; }
        ~Editing() { g_editor.page = &current_page; }
    } editing(page);
    auto& QD_Line = page.QD_Line;
    install_hooks();
    Book_View();
    keep_day_marks_ground();
    storehanfont();
    Change_Font();
    hwindowpxy(0, 0, 800, 600);
    SavedRegion strip = region_save(1, 1, 630, 94);
    hwindowpxy(kTextX1, kTextY1, kTextX2, kTextY2);
    input_title(page);
    int fore = _CW->forecolor;
    _CW->forecolor = Return_font_color();
    hsetoutputmode(_putfont16);
    cIndex = 0;
    yCaret = 1;
    END_EDIT = 0;
    for (int i = 0; i < kTextRows && QD_Line[i]; ++i) hprintfxy(1, i + 1, "%s", QD_Line[i]);

    while (END_EDIT != 1) {
        hgotoxy(1, yCaret);
        if (!QD_Line[cIndex]) QD_Line[cIndex] = new_line();
        CHANGE_KEY = 0;
        PRIOR_GO = 0;
        char before[kLineBuf];
        std::memcpy(before, QD_Line[cIndex], kLineBuf);
        const int slot = cIndex;
        int r = hgetln(QD_Line[cIndex], kLineMax);
        if (r == _key.cancel && r != keycode::Enter) {
            // Cancel: the line goes back to what it was and editing stays on it.
            std::memcpy(QD_Line[cIndex], before, kLineBuf);
            show_row(yCaret, QD_Line[cIndex]);
            continue;
        }
        // A finished line goes into the recovery copy before anything else happens.
        if (r == keycode::Enter) recovery::keep();
        if (r == keycode::Enter && cIndex != kLastSlot && CHANGE_KEY == 0) {
            if (yCaret == kTextRows) hscrollpxy(0, 0, 504, kRowsBottom, 16);
            else ++yCaret;
        }
        if (PRIOR_GO == 1) {
            --cIndex;
            if (yCaret == 1) hbackscrollpxy(0, 0, 504, kRowsBottom, 16);
            else --yCaret;
        } else if (cIndex != kLastSlot) {
            ++cIndex;
        }
        if (g_editor.jump_slot >= 0) jump_after_paste(slot);
    }

    _CW->forecolor = fore;
    hsetoutputmode(_putORfont16);
    hwindowpxy(0, 0, 800, 600);
    restorehanfont();
    recovery::keep();
    sound_choice();
    region_restore(strip);
}
