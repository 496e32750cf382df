// The lunar dates, holidays, solar terms and anniversaries on the month board.
#include "calendar/korean_view.h"

#include <cstring>
#include <string>
#include <vector>

#include "calendar/calendar.h"
#include "calendar/daynotes.h"
#include "config/password.h"
#include "platform/dos.h"
#include "platform/hangul.h"
#include "platform/hinput.h"
#include "platform/johab.h"
#include "platform/palette.h"
#include "sound/effects.h"
#include "ui/boxes.h"
#include "ui/choice.h"

namespace {

// Colours by their roles.
constexpr int kHolidayRed = colour::lightred;      // the red of Korean calendars
constexpr int kAnniversary = colour::pink;         // the anniversary heart and names
constexpr int kTerm = colour::cyan;                // solar term names
constexpr int kLunar = colour::lightgrey;          // lunar dates
constexpr int kDateText = colour::wday_name;       // the day's date on the line
constexpr int kLegendFill = colour::board_legend;  // the legend strip of the board

// The line under the grid, board coordinates: its text row and extent.
constexpr int kLineX = 22, kLineY = 300, kLineRight = 526;
constexpr int kLineBytes = (kLineRight - kLineX) / 8;

// The view's state: the notes of the month drawn last, and the names of the day
// the editor asked for last (it asks at every line).
struct TodayNames {
    int year = 0, month = 0, day = 0;
    std::string johab;
};
struct State {
    int year = 0, month = 0;
    std::vector<DayNotes> notes;
    Anniversaries anniversaries;
    TodayNames today;
};
State g_view;

void load_month(int year, int month) {
    g_view.anniversaries = load_anniversaries();
    g_view.notes = month_notes(year, month, &g_view.anniversaries);
    g_view.year = year;
    g_view.month = month;
}

const DayNotes* notes_of(int year, int month, int day) {
    if (year != g_view.year || month != g_view.month) load_month(year, month);
    if (day < 1 || day > int(g_view.notes.size())) return nullptr;
    return &g_view.notes[size_t(day - 1)];
}

bool is_today(int year, int month, int day) {
    struct date t;
    getdate(&t);
    return t.da_year == year && t.da_mon == month && t.da_day == day;
}

// A small heart, 7 by 6 pixels, its top-left at (x, y) of the current window.
void heart(int x, int y) {
    static const char* const rows[] = {".##.##.", "#######", "#######", ".#####.", "..###..", "...#..."};
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c)
            if (rows[r][c] == '#') hputpixel(x + c, y + r, kAnniversary);
}

// At most `max` bytes of Johab, cut between characters.
std::string cut_johab(const std::string& jb, size_t max) {
    size_t at = 0;
    while (at < jb.size()) {
        size_t w = johab::is_lead(static_cast<unsigned char>(jb[at])) ? 2 : 1;
        if (at + w > max) break;
        at += w;
    }
    return jb.substr(0, at);
}

// Text drawn over whatever lies under it.
void clear_text(int x, int y, int color, const std::string& jb) {
    const int mode = hgetoutputmode();
    hsetoutputmode(_putORfont16);
    _CW->forecolor = color;
    hputspxy(x, y, jb.c_str());
    hsetoutputmode(mode);
}

}  // namespace

void draw_korean_cells(int year, int month, int px, int py) {
    load_month(year, month);
    const int fore = _CW->forecolor;
    const int last = int(g_view.notes.size());
    const int first = zeller(year, month, 1);
    const int shared = first + last - 35;  // days in a sixth week
    for (const DayNotes& n : g_view.notes) {
        DayCell cell = day_cell(year, month, n.day);
        const bool sixth = cell.row == 5;
        const int x = kCellW * cell.col, y = kCellH * (sixth ? 4 : cell.row);
        // a row-4 cell that also holds a sixth-week day
        const bool two_days = sixth || (cell.row == 4 && cell.col < shared);
        const bool marked = is_marked_day(month, n.day) || is_today(year, month, n.day);
        if (n.holiday()) {
            int x0 = x + 3, x1 = x + 55;
            if (two_days) (sixth ? x0 : x1) = x + (sixth ? 29 : 27);
            hsolidbarpxy(x0, y + 34, x1, y + 36, kHolidayRed);
        }
        if (!n.anniversaries.empty()) heart(sixth ? x + 51 : two_days ? x + 2 : x + 51, y + 22);
        if (two_days) continue;
        if (n.term >= 0 && !marked) clear_text(x + 17, y + 18, kTerm, johab::from_utf8(korean::term_name(n.term)));
        if (n.has_lunar && (n.lunar.day == 1 || n.lunar.day == 15)) {
            // at most four columns, clear of the day's number: "12.1", "윤6", "15"
            std::string s = n.lunar.leap && n.lunar.day == 1 ? J("윤") + std::to_string(n.lunar.month)
                                                               : johab::from_utf8(lunar_short(n));
            clear_text(x + 57 - 8 * int(s.size()), y + 5, kLunar, s);
        }
    }
    _CW->forecolor = fore;
    draw_day_line(px, py, year, month, month_view_day(year, month));
}

bool on_anniversary_legend(int px, int py, int x, int y) {
    // the heart and "기념일" of the board's legend row
    return x >= px + 410 && x <= px + 472 && y >= py + 281 && y <= py + 298;
}

int month_view_day(int year, int month) {
    struct date t;
    getdate(&t);
    return t.da_year == year && t.da_mon == month ? t.da_day : 1;
}

void draw_day_line(int px, int py, int year, int month, int day, int reserve) {
    window_t keep = *_CW;
    const int mode = hgetoutputmode();
    hwindowpxy(0, 0, 800, 600);
    hsolidbarpxy(px + kLineX - 4, py + kLineY - 1, px + kLineRight + 4, py + kLineY + 15, kLegendFill);
    const DayNotes* n = day > 0 ? notes_of(year, month, day) : nullptr;
    if (n) {
        hsetoutputmode(_putORfont16);
        int used = 0;
        bool full = false;
        auto put = [&](int color, const std::string& utf8) {
            if (full) return;
            std::string jb = used ? " " : "";
            jb += johab::from_utf8(utf8);
            const int room = kLineBytes - reserve - used;
            if (int(jb.size()) > room) {
                // what does not fit ends in an ellipsis
                jb = cut_johab(jb, size_t(room > 2 ? room - 2 : 0)) + J("…");
                full = true;
            }
            _CW->forecolor = color;
            hputspxy(px + kLineX + 8 * used, py + kLineY, jb.c_str());
            used += int(jb.size());
        };
        put(kDateText, std::to_string(n->month) + "월 " + std::to_string(n->day) + "일");
        if (n->has_lunar) put(kLunar, lunar_text(*n));
        for (const korean::Holiday& h : n->holidays)
            put(kHolidayRed, std::string(h.name) + (h.substitute ? std::string("(") + h.of + ")" : ""));
        if (n->term >= 0) put(kTerm, korean::term_name(n->term));
        for (const std::string& a : n->anniversaries) put(kAnniversary, a);
    }
    hsetoutputmode(mode);
    *_CW = keep;
}

std::string today_names_johab(int year, int month, int day) {
    if (g_view.today.year == year && g_view.today.month == month && g_view.today.day == day) return g_view.today.johab;
    std::string s;
    if (day >= 1 && day <= get_last_day(year, month)) {
        for (const korean::Holiday& h : korean::holidays_on(korean::year_holidays(year), month, day)) {
            if (!s.empty()) s += ' ';
            s += h.name;
        }
        for (const std::string& a : anniversaries_on(load_anniversaries(), year, month, day)) {
            if (!s.empty()) s += ' ';
            s += a;
        }
    }
    g_view.today = {year, month, day, johab::from_utf8(s)};
    return g_view.today.johab;
}

namespace {

// Asks for an anniversary's name in a box; false when left with Esc or empty.
bool ask_name(std::string& utf8) {
    install_empty_hooks();
    window_t keep = *_CW;
    hwindowpxy(0, 0, 800, 600);
    SavedRegion under = region_save(150, 250, 490, 298);
    const int mode = _hangulmode;
    hsolidbarpxy(150, 250, 490, 298, colour::dialog_fill);
    qdbar1(150, 250, 490, 298, 4, colour::frame);
    qdbar2(155, 255, 485, 273, colour::highlight_fill);
    _CW->backcolor = colour::dialog_fill;
    clear_text(158, 257, colour::white, J(" 기념일 이름:"));
    clear_text(274, 257, colour::chooser_text, J("(Enter 저장, Esc 그만)"));
    hsetoutputmode(_putfont16);
    _CW->forecolor = colour::white;
    _hangulmode = 1;
    char name[41] = "";
    hgotopxy(158, 276);
    int key = hgetln(name, 40);
    _hangulmode = mode;
    region_restore(under);
    *_CW = keep;
    if (key == _key.cancel) return false;
    utf8 = johab::to_utf8(name);
    while (!utf8.empty() && utf8.back() == ' ') utf8.pop_back();
    while (!utf8.empty() && utf8.front() == ' ') utf8.erase(utf8.begin());
    return !utf8.empty();
}

// A message box of one or two lines, until a key.
void tell(const std::string& jb, const std::string& second = J("  (아무 키나 누르세요)")) {
    window_t keep = *_CW;
    hwindowpxy(0, 0, 800, 600);
    SavedRegion under = region_save(120, 200, 515, 268);
    box_semi_pro(120, 200);
    _CW->forecolor = colour::white;
    box_line(120, 200, 0, jb.c_str());
    box_line(120, 200, 1, second.c_str());
    int k = getch();
    if (k == 0) getch();
    region_restore(under);
    *_CW = keep;
}

}  // namespace

void tell_anniversary_trouble() {
    if (g_view.anniversaries.unreadable) {
        tell(J("  기념일 파일 anniversaries.txt를 못 읽었어요."));
    } else if (!g_view.anniversaries.damaged_lines.empty()) {
        std::string lines;
        for (size_t i = 0; i < g_view.anniversaries.damaged_lines.size() && i < 3; ++i) {
            if (i) lines += ',';
            lines += std::to_string(g_view.anniversaries.damaged_lines[i]);
        }
        if (g_view.anniversaries.damaged_lines.size() > 3) lines += "...";
        tell(johab::from_utf8("  anniversaries.txt " + lines + "번째 줄은 기념일이"),
             J("  아니어서 건너뛰어요. (아무 키나 누르세요)"));
    }
}

bool anniversary_dialog(int year, int month, int day) {
    if (day < 1 || day > get_last_day(year, month)) return false;
    Anniversaries list = load_anniversaries();
    if (list.unreadable) {
        tell(J("  기념일 파일을 읽지 못했어요."));
        return false;
    }
    korean::LunarDate lunar;
    const bool has_lunar = korean::to_lunar(year, month, day, lunar);
    // the items: add by the solar day, add by the lunar day, take out each of the day's
    std::vector<std::string> labels;
    std::vector<int> remove_index;  // 1-based in the file's list, per item after the adds
    labels.push_back(J(" 양력 기념일 추가"));
    if (has_lunar) labels.push_back(J(" 음력 기념일 추가"));
    const int adds = int(labels.size());
    for (size_t i = 0; i < list.days.size() && labels.size() < 11; ++i)
        if (anniversary_falls_on(list.days[i], year, month, day, has_lunar ? &lunar : nullptr)) {
            labels.push_back(J(" 빼기 ") + cut_johab(johab::from_utf8(list.days[i].name), 11));
            remove_index.push_back(int(i) + 1);
        }
    choice_pull_struct items{};
    items.number = int16_t(labels.size());
    for (size_t i = 0; i < labels.size(); ++i) items.string[i] = labels[i].c_str();
    window_t keep = *_CW;
    hwindowpxy(0, 0, 800, 600);
    int chosen = Choice_pull(100, 300, items);
    *_CW = keep;
    if (chosen == kChoiceEscape || chosen < 0 || chosen >= int(labels.size())) return false;
    int r;
    if (chosen < adds) {
        Anniversary a;
        a.lunar = chosen == 1;
        // a lunar day of a leap month is kept on the ordinary month
        a.month = a.lunar ? lunar.month : month;
        a.day = a.lunar ? lunar.day : day;
        if (!ask_name(a.name)) return false;
        if (a.name.size() > kAnniversaryNameMax) a.name = johab::to_utf8(cut_johab(johab::from_utf8(a.name), 40));
        r = add_anniversary(a);
    } else {
        r = remove_anniversary(remove_index[size_t(chosen - adds)]);
    }
    if (r != 0) {
        tell(J("  기념일을 저장하지 못했어요."));
        return false;
    }
    sound_choice();
    g_view.year = 0;  // read the file again at the next drawing and for the editor
    g_view.today = {};
    return true;
}
