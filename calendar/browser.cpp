// The calendar: opening and closing, the month view, the day selection and the
// day resolver.
#include "calendar/browser.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "calendar/archive.h"
#include "calendar/calendar.h"
#include "calendar/korean_view.h"
#include "calendar/lens_marks.h"
#include "calendar/search_screen.h"
#include "calendar/year_view.h"
#include "diary/entry.h"
#include "diary/recovery.h"
#include "media/help.h"
#include "media/kva.h"
#include "platform/dos.h"
#include "platform/hangul.h"
#include "platform/hinput.h"
#include "platform/johab.h"
#include "platform/keycodes.h"
#include "platform/mouse.h"
#include "ui/boxes.h"
#include "platform/palette.h"
#include "platform/xms.h"
#include "ui/choice.h"
#include "ui/scenery.h"

namespace {
calendar_browser::State g_cal;
}  // namespace

const calendar_browser::State& calendar_browser::state() { return g_cal; }
void calendar_browser::reset() { g_cal = State{}; }

namespace {

namespace scan = keycode::scan;

// The board origin and its image while the month view runs.

void whole_screen() { hwindowpxy(0, 0, 800, 600); }

void grid_window() {
    hwindowpxy(g_cal.px + kGridDx, g_cal.py + kGridDy, g_cal.px + kGridDx + kGridW, g_cal.py + kGridDy + kGridH);
}

// Board image back, the month drawn on it, the grid window current.
void redraw_month(int year, int month) {
    whole_screen();
    region_put_back(g_cal.board);
    show_calendar(year, month, g_cal.px, g_cal.py);
}

void today(int& year, int& month) {
    struct date d;
    getdate(&d);
    year = d.da_year;
    month = d.da_mon;
}

// The grid cell (column, row) under a screen point; false outside the grid.
bool cell_at(const host::KeyEvent& ev, int& cx, int& cy) {
    int x = ev.x - (g_cal.px + kGridDx), y = ev.y - (g_cal.py + kGridDy);
    if (x < 0 || y < 0 || x >= 7 * kCellW || y >= 5 * kCellH) return false;
    cx = x / kCellW;
    cy = y / kCellH;
    return true;
}

// The keys that walk the lens from (hx, hy) to (cx, cy).
std::vector<int> lens_to(int hx, int hy, int cx, int cy) {
    using namespace keycode;
    std::vector<int> keys = mouse::steps(hx, cx, 7, Left, Right, true);
    for (int k : mouse::steps(hy, cy, 5, Up, Down, true)) keys.push_back(k);
    return keys;
}

const char g_month_site = 0, g_day_site = 0;

// The marker of the chosen cell while a command runs.
void choice_marker(int hx, int hy) {
    View_KVA_Sprite_Image(kCellW * hx + 24, kCellH * hy + 6, 255, "triangle.kva");
}


// In the read-only calendar, says why a writing command does nothing.
bool refused_read_only() {
    if (!g_cal.read_only) return false;
    whole_screen();
    uint8_t* under = Screen_save(100, 100, 495, 168);
    box_pro(100, 100);
    hputs(J("  디스크에 쓸 수 없어 지금은 보기만 돼요."));
    wait(12);
    hputimage(100, 100, under);
    farfree(under);
    return true;
}

// The anniversary dialog for the lens's day (asking which, in a cell of two
// days); true when the anniversaries changed.
bool anniversary_at(int hx, int hy, int year, int month) {
    int second = 0;
    int day = cell_day(hx, hy, year, month, &second);
    if (day == 0) return false;
    choice_marker(hx, hy);
    whole_screen();
    if (second) day = Choice(day, second);
    bool changed = anniversary_dialog(year, month, day);
    whole_screen();
    return changed;
}

}  // namespace

bool page_month(int scan, int& year, int& month) {
    switch (scan) {
    case scan::PgUp:
        if (year < 9998) ++year;
        return true;
    case scan::PgDn:
        if (year > 1) --year;
        return true;
    case scan::Left:
        if (!(year <= 0 && month <= 2)) {
            if (month == 1) month = 12, --year;
            else --month;
        }
        return true;
    case scan::Right:
        if (!(year >= 9999 && month >= 11)) {
            if (month == 12) month = 1, ++year;
            else ++month;
        }
        return true;
    default: return false;
    }
}

bool move_cursor(int scan, int& hx, int& hy) {
    switch (scan) {
    case scan::Up: hy = (hy + 4) % 5; return true;
    case scan::Down: hy = (hy + 1) % 5; return true;
    case scan::Left: hx = (hx + 6) % 7; return true;
    case scan::Right: hx = (hx + 1) % 7; return true;
    case scan::PgUp: hx = 0, hy = 0; return true;
    case scan::PgDn: hx = 6, hy = 4; return true;
    default: return false;
    }
}

void fill_date_string(int year, int moon) {
    int first = zeller(year, moon, 1);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 7; ++c) {
            int v = 7 * r + c + 1 - first;
            g_cal.date_string[r][c] = v > 0 ? v : 0;
        }
}

int cell_day(int hx, int hy, int year, int moon, int* second) {
    fill_date_string(year, moon);
    const int last = get_last_day(year, moon);
    const int s = last + zeller(year, moon, 1) - 35;  // days in a sixth week
    int two = 0;
    if (s == 1 && hx == 0 && hy == 4) two = last;
    if (s == 2 && hx == 0 && hy == 4) two = last - 1;
    if (s == 2 && hx == 1 && hy == 4) two = last;
    if (second) *second = two;
    int day = g_cal.date_string[hy][hx];
    return day > 31 ? 0 : day;
}

long resolve_day(int hx, int hy, int year, int moon) {
    int two = 0;
    int day = cell_day(hx, hy, year, moon, &two);
    if (two) day = Choice(day, two);
    return entry_number(year, moon, day, 1);
}

int Choice(int one, int two) {
    whole_screen();
    uint8_t* under = Screen_save(100, 100, 495, 168);
    box_pro(100, 100);
    hprintf(JF("  앗! 날자가 겹쳐요~  -_-;    %d일?  %d일?", one, two));
    char item[2][32];
    std::snprintf(item[0], sizeof item[0], "  %d%s", one, J(" 일꺼 선택."));
    std::snprintf(item[1], sizeof item[1], "  %d%s", two, J(" 일꺼 선택."));
    choice_pull_struct list{2, {item[0], item[1]}};
    int k = Choice_pull(100, 300, list);
    hputimage(100, 100, under);
    farfree(under);
    return k == 1 ? two : one;
}

void choice_do(int hx, int hy, int year, int moon) { Dragon_Lord(resolve_day(hx, hy, year, moon)); }
void Delete_File(int hx, int hy, int year, int moon) { Dragon_Master(resolve_day(hx, hy, year, moon)); }
void Save_File_Text(int hx, int hy, int year, int moon) { Bark_Master(resolve_day(hx, hy, year, moon)); }
void choice_edit(int hx, int hy, int year, int moon) { Dragon_Edit(resolve_day(hx, hy, year, moon)); }
void Insert_File(int hx, int hy, int year, int moon) { add_entry(resolve_day(hx, hy, year, moon)); }

void choice_date(int& y, int& m) { choice_date_at(y, m, 0, 0); }

void choice_date_at(int& y, int& m, int hx, int hy) {
    bool quit = false;
    // The mouse: a click moves the lens to its cell, a second click or a double click
    // there chooses it; the wheel leaves for the month view and pages the months.
    auto day_keys = [&](const host::KeyEvent& ev) -> std::vector<int> {
        if (ev.pointer == host::kWheelUp) return {keycode::Esc, keycode::Left};
        if (ev.pointer == host::kWheelDown) return {keycode::Esc, keycode::Right};
        int cx, cy;
        if (ev.pointer == host::kClick && on_anniversary_legend(g_cal.px, g_cal.py, ev.x, ev.y)) return {'A'};
        if (!mouse::is_click(ev) || !cell_at(ev, cx, cy)) return {};
        if (cx == hx && cy == hy) return {keycode::Enter};
        return ev.pointer == host::kClick ? lens_to(hx, hy, cx, cy) : std::vector<int>{};
    };
    while (!quit) {
        uint8_t* under = Screen_save(kCellW * hx, kCellH * hy, kCellW * hx + 59, kCellH * hy + 50);
        put_cursor(hx, hy);
        {
            // the lens's day under the grid, its weather and mood at the line's end
            const int day = cell_day(hx, hy, y, m, nullptr);
            int weather, mood;
            day_weather_mood(y, m, day, weather, mood);
            draw_day_line(g_cal.px, g_cal.py, y, m, day, lens_marks_bytes(weather, mood));
            lens_marks_show(g_cal.px, g_cal.py, weather, mood);
        }
        int key;
        {
            // a double click whose first click opened the days from the month view
            mouse::Scope pointer(&g_day_site, day_keys, &g_month_site);
            key = getch();
        }
        hputimage(kCellW * hx, kCellH * hy, under);
        farfree(under);

        // 0 for none, else the command's letter.
        char command = 0;
        if (key == 0) {
            int scan = getch();
            if (move_cursor(scan, hx, hy)) continue;
            switch (scan) {
            case scan::F1:
                whole_screen();
                special(60, 150, 4);
                grid_window();
                break;
            case scan::F3:
                // the search, as in the month view, which then shows the month of
                // the last entry looked at
                whole_screen();
                search_calendar(y, m);
                quit = true;
                break;
            case scan::Ins: command = 'I'; break;
            case scan::Del: command = 'D'; break;
            default: break;
            }
        } else {
            switch (key) {
            case keycode::Enter: command = 'V'; break;
            case keycode::Esc: quit = true; break;
            case 'D': case 'd': command = 'D'; break;
            case 'E': case 'e': command = 'E'; break;
            case 'I': case 'i': command = 'I'; break;
            case 'T': case 't': command = 'T'; break;
            case 'A': case 'a': command = 'A'; break;
            case 'Q': case 'q': g_cal.Bonaru = 1; break;
            default: break;
            }
        }
        if (!command) continue;

        if (command != 'V' && refused_read_only()) {
            grid_window();
            continue;
        }
        if (command == 'A') {
            anniversary_at(hx, hy, y, m);
            redraw_month(y, m);
            continue;
        }
        choice_marker(hx, hy);
        whole_screen();
        switch (command) {
        case 'V': choice_do(hx, hy, y, m); break;
        case 'D': Delete_File(hx, hy, y, m); break;
        case 'T': Save_File_Text(hx, hy, y, m); break;
        case 'E': choice_edit(hx, hy, y, m); break;
        case 'I': Insert_File(hx, hy, y, m); break;
        }
        whole_screen();
        redraw_month(y, m);
    }
    draw_day_line(g_cal.px, g_cal.py, y, m, month_view_day(y, m));
}

void qd_calender(int px, int py) {
    g_cal.px = px;
    g_cal.py = py;
    whole_screen();
    ViewPCX256(px, py, "calenda.ets");
    g_cal.board = region_save(px, py, px + kBoardW - 1, py + kBoardH - 1);
    grid_window();

    bool redraw = true, quit = false;
    int year, month;
    today(year, month);
    // The mouse: the wheel pages the months; a click on a cell starts the day
    // selection with the lens there.
    auto month_keys = [&](const host::KeyEvent& ev) -> std::vector<int> {
        if (ev.pointer == host::kWheelUp) return {keycode::Left};
        if (ev.pointer == host::kWheelDown) return {keycode::Right};
        int cx, cy;
        // the year in the header opens the year view
        if (ev.pointer == host::kClick && ev.y >= g_cal.py + 8 && ev.y <= g_cal.py + 34 && ev.x >= g_cal.px + 160 &&
            ev.x <= g_cal.px + 220)
            return {'Y'};
        if (ev.pointer != host::kClick || !cell_at(ev, cx, cy)) return {};
        std::vector<int> keys = lens_to(0, 0, cx, cy);
        keys.insert(keys.begin(), keycode::Enter);
        return keys;
    };
    bool told = false;
    for (;;) {
        if (redraw) {
            redraw_month(year, month);
            redraw = false;
            if (!told) tell_anniversary_trouble();  // once an opening
            told = true;
        }
        int key;
        {
            mouse::Scope pointer(&g_month_site, month_keys);
            key = getch();
        }
        if (key == 0) {
            int scan = getch();
            if (page_month(scan, year, month)) {
                redraw = true;
                continue;
            }
            switch (scan) {
            case scan::F1:
                whole_screen();
                special(60, 150, 4);
                grid_window();
                break;
            case scan::F3:
                // the search; the month of the last entry looked at comes back
                search_calendar(year, month);
                redraw = true;
                break;
            default: break;
            }
            continue;
        }
        switch (key) {
        case keycode::Tab:
            today(year, month);
            redraw = true;
            break;
        case keycode::Enter: {
            const int shown_year = year, shown_month = month;
            choice_date(year, month);
            redraw = year != shown_year || month != shown_month;
            break;
        }
        case 'Y': case 'y': {
            // the year at a glance; a day chosen there opens in the day selection
            struct date t;
            getdate(&t);
            YearPick pick = year_view(year, month, t.da_year == year && t.da_mon == month ? t.da_day : 1);
            grid_window();
            if (!pick.chosen) break;
            year = pick.year;
            month = pick.month;
            redraw_month(year, month);
            DayCell cell = day_cell(year, month, pick.day);
            const int shown_year = year, shown_month = month;
            choice_date_at(year, month, cell.col, cell.row > 4 ? 4 : cell.row);
            redraw = year != shown_year || month != shown_month;
            break;
        }
        case keycode::Esc: quit = true; break;
        case 'Q': case 'q': g_cal.Bonaru = 1; break;
        default: break;
        }
        if (g_cal.Bonaru == 1) {
            g_cal.Bonaru = 0;
            break;
        }
        if (quit) break;
    }
    whole_screen();
    if (g_cal.board.handle > 0) XMMfree(g_cal.board.handle);
    farfree(g_cal.board.fallback);
    g_cal.board = SavedRegion{};
}

void cal_main(int px, int py) {
    whole_screen();
    SavedRegion band1 = region_save(px, py, px + 558, py + 165);
    SavedRegion band2 = region_save(px, py + 166, px + 558, py + 328);

    // Today's text goes to the parking file and stays, untouched, in memory, so
    // a parking file spoilt meanwhile cannot cost it. When the disk refuses the
    // parking file the calendar still opens, for reading only.
    g_cal.read_only = entry_write(recovery::kParkFile, current_entry()) != kEntryOk;
    if (g_cal.read_only) {
        // In the place and lines of the program's other file messages.
        SavedRegion under = region_save(120, 200, 515, 268);
        box_semi_pro(120, 200);
        _CW->forecolor = colour::white;
        box_line(120, 200, 0, J("  오늘 글을 디스크에 맡기지 못했어요."));
        box_line(120, 200, 1, J("  글은 메모리에 그대로 있어요."));
        box_line(120, 200, 2, J("  달력은 보기만 돼요. (아무 키나 누르세요)"));
        any_key();
        region_restore(under);
    }
    // The calendar's commands work on pages of their own; today's page stays
    // where it is.
    qd_calender(px, py);

    // Today's text is in memory: the parking file would only keep it on disk,
    // even after it is erased.
    if (dos::exists(recovery::kParkFile)) dos::remove_file(recovery::kParkFile);
    g_cal.read_only = false;
    whole_screen();
    region_restore(band1);
    region_restore(band2);
}
