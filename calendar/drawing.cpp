// One month on the calendar board, the lens cursor and a day's entry count.
#include <cstdio>
#include <string>

#include "calendar/calendar.h"
#include "calendar/korean_view.h"
#include "diary/entry.h"
#include "media/kva.h"
#include "platform/dos.h"
#include "platform/hangul.h"
#include "platform/johab.h"
#include "platform/palette.h"

namespace {

constexpr int kHeaderColor[] = {colour::cal_h1, colour::cal_h3, colour::count_2, colour::count_4, colour::count_6, colour::count_8, colour::cal_h4, colour::cal_h5};
constexpr const char* kHeaderText[] = {J("월"), J("의 "), J("달"), J("력"),
                                       J("입"), J("니"), J("다"), J(".")};
constexpr int kYearColor[] = {colour::cal_h5, colour::count_9, colour::count_7, colour::count_4};

struct Mark {
    int month, day;
    const char* label;
};
// 25 January has its own picture placement and is drawn apart.
constexpr Mark kMarks[] = {
    {1, 1, "  *_*"},  {1, 2, "  -_*"},  {3, 1, "  ^o~"},  {4, 5, "  ^_^"},
    {5, 5, "  ^O~"},  {6, 6, "  -_-"},  {7, 17, "  -_-"}, {8, 15, "  ^o^"},
    {10, 3, "  ^-^"}, {12, 25, "  ^-~"},
};

// Takes the back colour from the screen at (x, y) of the current window.
void back_from(int x, int y) {
    int c = hgetpixel(x, y);
    if (c >= 0) _CW->backcolor = c;
}

void put_number(int x, int y, int n) {
    char s[12];
    std::snprintf(s, sizeof s, "%d", n);
    hputspxy(x, y, s);
}

// The marked picture and a label at cell corner (x, y); the picture sits dy higher.
void picture_and_label(int x, int y, int dy, const char* picture, const char* label) {
    ViewPCX256(x, y - dy, picture);
    back_from(x + 5, y + 15);
    hputspxy(x + 9, y + 18, label);
}

}  // namespace

namespace {
// The day's number in the cell at (x, y), coloured by its entry count; a
// sixth-week day goes after a backslash to the right of the cell's own day.
void day_number(int year, int month, int d, int x, int y, bool sixth) {
    int n = Find_Number(entry_number(year, month, d, 1));
    if (n > 0) _CW->forecolor = colour::count_1 - 1 + n;
    back_from(x + 5, y + 5);
    if (!sixth) {
        put_number(x + 5, y + 5, d);
    } else {
        put_number(x + 29, y + 5, d);
        hputspxy(x + 21, y + 5, "\\");
    }
    _CW->forecolor = colour::cal_none;
}
}  // namespace

bool is_marked_day(int month, int day) {
    if (month == 1 && day == 25) return true;
    for (const Mark& m : kMarks)
        if (m.month == month && m.day == day) return true;
    return false;
}

int Find_Number(long file) {
    int count = 0;
    for (;;) {
        std::string path = diary_path(entry_name(file).c_str());
        if (!fexists(path.c_str())) return count;
        ++count;
        file += 10000000L;
    }
}

int show_calendar(int year, int month, int px, int py) {
    struct date today;
    getdate(&today);

    hwindowpxy(0, 0, 800, 600);
    const int hy = py + 14;
    back_from(px + 91, hy);
    _CW->forecolor = colour::cal_month;
    put_number(px + 242, hy, month);
    hgotopxy(px + 258, hy);
    for (int i = 0; i < 8; ++i) {
        _CW->forecolor = kHeaderColor[i];
        hputs(kHeaderText[i]);
    }
    int digits[4] = {year / 1000 % 10, year / 100 % 10, year / 10 % 10, year % 10};
    for (int i = 0; i < 4; ++i) {
        _CW->forecolor = kYearColor[i];
        put_number(px + 169 + 8 * i, hy, digits[i]);
    }
    _CW->forecolor = colour::year_label;
    hputspxy(px + 201, hy, J("년"));

    hwindowpxy(px + kGridDx, py + kGridDy, px + kGridDx + kGridW, py + kGridDy + kGridH);
    _CW->forecolor = colour::cal_none;
    const int last = get_last_day(year, month);
    for (int d = 1; d <= last; ++d) {
        DayCell cell = day_cell(year, month, d);
        const int x = kCellW * cell.col;
        const int y = kCellH * cell.row;
        if (month == 1 && d == 25) {
            picture_and_label(x, y, 1, "birth.cus", "Myday");
        } else {
            for (const Mark& m : kMarks)
                if (m.month == month && m.day == d) put_date(cell.col, cell.row, m.label);
        }
        const bool sixth = cell.row == 5;
        const bool is_today = year == today.da_year && month == today.da_mon && d == today.da_day;
        if (is_today) {
            picture_and_label(x, sixth ? 4 * kCellH : y, 0, "today.cus", "Today");
            // Today's picture in a shared cell would hide the cell's own day.
            if (sixth) day_number(year, month, d - 7, x, 4 * kCellH, false);
        }
        day_number(year, month, d, x, sixth ? 4 * kCellH : y, sixth);
    }
    draw_korean_cells(year, month, px, py);
    _CW->forecolor = colour::white;
    return last;
}

void put_date(int x1, int y1, const char* st) {
    picture_and_label(kCellW * x1, kCellH * y1, 0, "birth.cus", st);
}

void put_cursor(int hx, int hy) {
    View_KVA_Sprite_Image(kCellW * hx + 2, kCellH * hy + 1, 255, "lens.kva");
}
