// The year view: twelve small months, coloured by the number of entries of each
// day or by the day's mood, a cursor day and its weather and mood below.
#include "calendar/year_view.h"

#include <cstdio>
#include <string>

#include "calendar/calendar.h"
#include "calendar/daynotes.h"
#include "calendar/stats.h"
#include "calendar/stats_screen.h"
#include "diary/weather.h"
#include "media/help.h"
#include "platform/dos.h"
#include "platform/hangul.h"
#include "platform/johab.h"
#include "platform/keycodes.h"
#include "platform/mouse.h"
#include "platform/palette.h"
#include "ui/boxes.h"

namespace {
namespace scan = keycode::scan;

// Months in four columns and three rows; a month is a name, a weekday row and
// six rows of day cells.
constexpr int kLeft = 12, kTop = 38, kMonthDx = 155, kMonthDy = 134;
constexpr int kPitchX = 21, kPitchY = 16;
constexpr int kCellsDy = 34;  // from the month's top to its first cell row
constexpr int kBandY = 444;   // the band of the cursor's day

constexpr const char* kWeekday[] = {J("일"), J("월"), J("화"), J("수"), J("목"), J("금"), J("토")};
constexpr int kYearColor[] = {colour::cal_h5, colour::count_9, colour::count_7, colour::count_4};  // as the month view's header

const char g_site = 0;

void whole_screen() { hwindowpxy(0, 0, 800, 600); }

// Text in a colour over what is there, with a darker shadow one pixel right and down.
void shadowed(int x, int y, const char* s, int colour, int shadow = 0) {
    _CW->forecolor = shadow;
    hputspxy(x + 1, y + 1, s);
    _CW->forecolor = colour;
    hputspxy(x, y, s);
}

void text(int x, int y, const char* s, int colour) {
    _CW->forecolor = colour;
    hputspxy(x, y, s);
}

// The year view's state: its colouring, kept while the program runs.
struct State {
    bool by_mood = false;
};
State g_year_view;

// The year's entries and what the Korean calendar says of its days.
struct YearShown {
    YearDays days;
    std::vector<DayNotes> notes[13];  // by month, day - 1
};

YearShown read_year(int year) {
    YearShown y;
    y.days = year_days(tally_diary(year), year);
    Anniversaries anniversaries = load_anniversaries();
    std::vector<korean::Holiday> holidays = korean::year_holidays(year);
    for (int m = 1; m <= 12; ++m) y.notes[m] = month_notes(year, m, holidays, &anniversaries);
    return y;
}

// The fill and the number colour of a day cell.
void cell_colours(const YearDays& d, int month, int day, int weekday, int& fill, int& ink) {
    int n = d.count[month][day];
    if (!n) {
        fill = weekday == 0 ? 142 : weekday == 6 ? 143 : 141;  // the board's own cells
        ink = colour::cal_none;
        return;
    }
    if (g_year_view.by_mood) {
        int mood = d.mood[month][day];
        fill = mood ? mood_colour(mood) : 148;
        ink = mood ? readable_on(fill) : 152;
        return;
    }
    fill = colour::cal_h3 + (n > 9 ? 9 : n);
    ink = readable_on(fill);
}

void draw_cell(const YearShown& shown, int month, int day, bool cursor, bool today) {
    const YearDays& d = shown.days;
    const DayNotes& notes = shown.notes[month][size_t(day - 1)];
    YearCell c = year_cell(d.year, month, day);
    int fill, ink;
    cell_colours(d, month, day, zeller(d.year, month, day), fill, ink);
    // the frame round the cell: the cursor, today, or the board
    int frame = cursor ? 75 : today ? 15 : 146;
    hsolidbarpxy(c.x - 1, c.y - 1, c.x + kYearCellW, c.y + kYearCellH, frame);
    if (cursor && today) hsolidbarpxy(c.x - 1, c.y + kYearCellH - 2, c.x + kYearCellW, c.y + kYearCellH, colour::white);
    hsolidbarpxy(c.x, c.y, c.x + kYearCellW - 1, c.y + kYearCellH - 1, cursor ? colour::count_6 : fill);
    if (cursor) hsolidbarpxy(c.x + 1, c.y + 1, c.x + kYearCellW - 2, c.y + kYearCellH - 2, fill);
    // a public holiday: a red corner; an anniversary: a pink one below
    if (notes.holiday())
        for (int i = 0; i < 5; ++i) hhline(c.x + kYearCellW - 5 + i, c.y + i, 5 - i, colour::wday_sun);
    if (!notes.anniversaries.empty())
        for (int i = 0; i < 5; ++i) hhline(c.x + kYearCellW - 5 + i, c.y + kYearCellH - 1 - i, 5 - i, colour::heart);
    char s[12];
    std::snprintf(s, sizeof s, "%d", day);
    text(c.x + (day < 10 ? 6 : 2), c.y - 1, s, ink);
}

void draw_month(const YearShown& shown, int month, int cur_m, int cur_d, const struct date& today) {
    const YearDays& d = shown.days;
    int col = (month - 1) % 4, row = (month - 1) / 4;
    int x0 = kLeft + col * kMonthDx, y0 = kTop + row * kMonthDy;
    hsolidbarpxy(x0 - 2, y0, x0 + 7 * kPitchX + 1, y0 + kCellsDy + 6 * kPitchY, colour::board_deep);
    char name[16];
    std::snprintf(name, sizeof name, "%d%s", month, J("월"));
    int w = int(std::string(name).size()) * 8;
    shadowed(x0 + (7 * kPitchX - w) / 2, y0, name, colour::cal_month);
    for (int c = 0; c < 7; ++c) text(x0 + c * kPitchX + 2, y0 + 16, kWeekday[c], c == 0 ? colour::wday_sun : c == 6 ? colour::wday_sat : colour::wday_name);
    for (int day = 1; day <= get_last_day(d.year, month); ++day) {
        bool is_today = today.da_year == d.year && today.da_mon == month && today.da_day == day;
        draw_cell(shown, month, day, month == cur_m && day == cur_d, is_today);
    }
}

void draw_title(int year) {
    qdbar5(12, 8, 627, 32, colour::board_plaque);
    int digits[4] = {year / 1000 % 10, year / 100 % 10, year / 10 % 10, year % 10};
    for (int i = 0; i < 4; ++i) {
        char s[2] = {char('0' + digits[i]), 0};
        shadowed(24 + 8 * i, 12, s, kYearColor[i]);
    }
    shadowed(56, 12, J("년"), colour::count_1);
    shadowed(80, 12, J("한눈에 보기"), colour::wday_name);
    // the key of the colours, ending at the plaque's right
    const char* label = g_year_view.by_mood ? J("M:기분") : J("M:쓴 일기");
    int wide = int(std::string(label).size()) * 8 + 8;
    if (g_year_view.by_mood)
        for (int m = 1; m <= kMoodKinds; ++m) wide += 12 + int(std::string(mood_name(m)).size()) * 8 + 8;
    else
        wide += 10 * 24;
    int x = 618 - wide;
    shadowed(x, 12, label, colour::wday_name);
    x += int(std::string(label).size()) * 8 + 8;
    if (g_year_view.by_mood) {
        for (int m = 1; m <= kMoodKinds; ++m) {
            hsolidbarpxy(x, 14, x + 9, 25, mood_colour(m));
            text(x + 12, 12, mood_name(m), colour::wday_name);
            x += 12 + int(std::string(mood_name(m)).size()) * 8 + 8;
        }
    } else {
        for (int n = 0; n <= 9; ++n) {
            hsolidbarpxy(x, 14, x + 9, 25, n ? colour::count_1 - 1 + n : colour::board_cell);
            char s[2] = {char('0' + n), 0};
            text(x + 12, 12, s, n ? colour::cal_h3 + n : colour::cal_none);
            x += 24;
        }
    }
}

constexpr const char* kHint = J("S:통계  F1:도움말");

void draw_band(const YearShown& shown, int month, int day) {
    const YearDays& d = shown.days;
    qdbar5(12, kBandY - 2, 627, kBandY + 26, colour::board_plaque);
    char s[64];
    std::snprintf(s, sizeof s, "%d%s %d%s %d%s (%s)", d.year, J("년"), month, J("월"), day, J("일"),
                  kWeekday[zeller(d.year, month, day)]);
    int x = 22;
    shadowed(x, kBandY + 4, s, colour::cal_month);
    x += int(std::string(s).size()) * 8 + 12;
    // the holidays, the term and the anniversaries of the day
    std::string names = johab::from_utf8(day_names(shown.notes[month][size_t(day - 1)], ", "));
    const int hint_x = 627 - 8 - int(std::string(kHint).size()) * 8;
    int n = d.count[month][day];
    if (n) std::snprintf(s, sizeof s, "%s %d%s", J("일기"), n, J("편"));
    else std::snprintf(s, sizeof s, "%s", J("쓴 일기 없음"));
    if (!names.empty()) {
        // the names take what the count and the icons leave before the hint
        int icons = (weather_icon(d.weather[month][day]) ? 28 : 0) + (mood_icon(d.mood[month][day]) ? 28 : 0);
        int room = (hint_x - 8 - icons - (int(std::string(s).size()) * 8 + 12) - x) / 8;
        if (int(names.size()) > room)
            names = room > 2 ? std::string(johab::cut(names, size_t(room - 2))) + J("…") : std::string();
        bool holiday = shown.notes[month][size_t(day - 1)].holiday();
        shadowed(x, kBandY + 4, names.c_str(), holiday ? colour::wday_sun : colour::heart);
        if (!names.empty()) x += int(names.size()) * 8 + 12;
    }
    shadowed(x, kBandY + 4, s, n ? colour::cal_h3 + (n > 9 ? 9 : n) : colour::cal_none);
    x += int(std::string(s).size()) * 8 + 12;
    for (int k = 0; k < 2; ++k) {
        int code = k ? d.mood[month][day] : d.weather[month][day];
        const char* icon = k ? mood_icon(code) : weather_icon(code);
        if (!icon) continue;
        ViewPCX256(x, kBandY, icon);
        const char* name = k ? mood_name(code) : weather_name(code);
        // the name where it fits before the keys' hint
        int room = k || !d.mood[month][day] ? hint_x : hint_x - 28 - 24;
        if (x + 28 + int(std::string(name).size()) * 8 <= room) {
            shadowed(x + 28, kBandY + 4, name, colour::wday_name);
            x += int(std::string(name).size()) * 8 + 10;
        }
        x += 28;
    }
    shadowed(hint_x, kBandY + 4, kHint, colour::cal_none);
}

void draw_all(const YearShown& d, int month, int day) {
    struct date today;
    getdate(&today);
    hsolidbarpxy(0, 0, 639, 479, colour::board_deep);
    qdbar1(0, 0, 639, 479, 4, colour::frame);
    draw_title(d.days.year);
    for (int m = 1; m <= 12; ++m) draw_month(d, m, month, day, today);
    draw_band(d, month, day);
}

}  // namespace

YearCell year_cell(int year, int month, int day) {
    int col = (month - 1) % 4, row = (month - 1) / 4;
    DayCell c = day_cell(year, month, day);
    return {kLeft + col * kMonthDx + c.col * kPitchX, kTop + row * kMonthDy + kCellsDy + c.row * kPitchY};
}

bool year_day_at(int year, int x, int y, int& month, int& day) {
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= get_last_day(year, m); ++d) {
            YearCell c = year_cell(year, m, d);
            if (x >= c.x && x < c.x + kYearCellW && y >= c.y && y < c.y + kYearCellH) {
                month = m;
                day = d;
                return true;
            }
        }
    return false;
}

bool year_move(int scan_code, int& year, int& month, int& day) {
    long s = korean::day_number(year, month, day);
    switch (scan_code) {
    case scan::Left: --s; break;
    case scan::Right: ++s; break;
    case scan::Up: s -= 7; break;
    case scan::Down: s += 7; break;
    case scan::PgUp:
    case scan::PgDn: {
        int y = year + (scan_code == scan::PgUp ? 1 : -1);
        if (y < 0 || y > 9998) return true;  // year 0, as the month view reaches it
        year = y;
        if (day > get_last_day(year, month)) day = get_last_day(year, month);
        return true;
    }
    default: return false;
    }
    int y, m, d;
    korean::civil_date(s, y, m, d);
    if (y < 0 || y > 9998) return true;
    year = y;
    month = m;
    day = d;
    return true;
}

YearPick year_view(int year, int month, int day) {
    whole_screen();
    SavedRegion under = region_save(0, 0, 639, 479);
    const int mode = hgetoutputmode();
    const int fore = _CW->forecolor, back = _CW->backcolor;
    hsetoutputmode(_putORfont16);
    YearShown days = read_year(year);
    YearPick pick;
    int clicked_m = 0, clicked_d = 0;
    // The mouse: a click on a day chooses it; the wheel pages the years; a click
    // on the key of the colours switches them.
    auto keys = [&](const host::KeyEvent& ev) -> std::vector<int> {
        if (ev.pointer == host::kWheelUp) return {keycode::PgDn};
        if (ev.pointer == host::kWheelDown) return {keycode::PgUp};
        if (!mouse::is_click(ev)) return {};
        if (ev.y >= 8 && ev.y <= 32 && ev.x >= 240) return {'M'};
        if (ev.y >= kBandY && ev.x >= 400) return {'S'};
        int m, d;
        if (!year_day_at(year, ev.x, ev.y, m, d)) return {};
        clicked_m = m;
        clicked_d = d;
        return {keycode::Enter};
    };
    bool redraw = true;
    for (;;) {
        if (redraw) {
            whole_screen();
            hsetoutputmode(_putORfont16);
            draw_all(days, month, day);
            redraw = false;
        }
        int key;
        {
            mouse::Scope pointer(&g_site, keys);
            key = getch();
        }
        if (key == 0) {
            int sc = getch();
            int y = year, m = month, d = day;
            if (year_move(sc, y, m, d)) {
                if (y != year) days = read_year(y);
                year = y;
                month = m;
                day = d;
                redraw = true;
            } else if (sc == scan::F1) {
                special(60, 150, 6);
            }
            continue;
        }
        if (key == keycode::Esc) break;
        if (key == keycode::Enter) {
            if (clicked_m) month = clicked_m, day = clicked_d;
            pick = {true, year, month, day};
            break;
        }
        clicked_m = 0;
        if (key == 'M' || key == 'm') {
            g_year_view.by_mood = !g_year_view.by_mood;
            redraw = true;
        } else if (key == 'S' || key == 's') {
            stats_screen(year);
            redraw = true;
        } else if (key == keycode::Tab) {
            struct date t;
            getdate(&t);
            if (t.da_year != year) days = read_year(t.da_year);
            year = t.da_year, month = t.da_mon, day = t.da_day;
            redraw = true;
        }
    }
    whole_screen();
    region_restore(under);
    hsetoutputmode(mode);
    _CW->forecolor = fore;
    _CW->backcolor = back;
    return pick;
}
