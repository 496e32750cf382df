// The statistics screen: a table of the year's and the diary's figures, the
// syllables written in each month, the weekdays, the tags, and the mood and the
// weather of each month.
#include "calendar/stats_screen.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "calendar/stats.h"
#include "diary/weather.h"
#include "platform/dos.h"
#include "platform/hangul.h"
#include "platform/johab.h"
#include "platform/keycodes.h"
#include "platform/mouse.h"
#include "platform/palette.h"
#include "ui/boxes.h"

namespace {
namespace scan = keycode::scan;

const char g_site = 0;

constexpr const char* kWeekday[] = {J("일"), J("월"), J("화"), J("수"), J("목"), J("금"), J("토")};

int width(const std::string& s) { return int(s.size()) * 8; }

void text(int x, int y, const std::string& s, int colour) {
    _CW->forecolor = colour;
    hputspxy(x, y, s.c_str());
}

void shadowed(int x, int y, const std::string& s, int colour) {
    text(x + 1, y + 1, s, colour::black);
    text(x, y, s, colour);
}

// Right-aligned so that it ends at x.
void right(int x, int y, const std::string& s, int colour) { text(x - width(s), y, s, colour); }

// A panel with its caption.
void panel(int x1, int y1, int x2, int y2, const std::string& caption) {
    qdbar5(x1, y1, x2, y2, colour::board_cell);
    hsolidbarpxy(x1 + 2, y1 + 2, x2 - 2, y1 + 19, colour::board_plaque);
    shadowed(x1 + 8, y1 + 3, caption, colour::cal_month);
}

std::string number(long n, const char* unit) {
    // thousands set apart, as 12,345
    std::string d = std::to_string(n), o;
    for (size_t i = 0; i < d.size(); ++i) {
        if (i && (d.size() - i) % 3 == 0) o += ',';
        o += d[i];
    }
    return o + unit;
}

// "2026년" and what follows it.
std::string of_year(int year, const char* rest = "") { return std::to_string(year) + J("년") + rest; }

std::string day_text(const StatDay& d) {
    char b[32];
    std::snprintf(b, sizeof b, "%d.%d.%d", d.year, d.month, d.day);
    return b;
}

void figures_table(const Figures& y, const Figures& all, int year) {
    panel(12, 40, 316, 222, J("숫자로 본 일기"));
    right(212, 60, of_year(year), colour::cal_month);
    right(306, 60, J("모두"), colour::cal_month);
    struct Row {
        const char* label;
        long a, b;
        const char* unit;
    } rows[] = {
        {J("쓴 날"), y.days, all.days, J("일")},
        {J("일기"), y.entries, all.entries, J("편")},
        {J("줄"), y.lines, all.lines, J("줄")},
        {J("글자"), y.syllables, all.syllables, J("자")},
        {J("낱말"), y.words, all.words, J("개")},
        {J("가장 긴 연속"), y.longest.days, all.longest.days, J("일")},
    };
    int ty = 78;
    for (const Row& r : rows) {
        text(22, ty, r.label, colour::wday_name);
        right(212, ty, number(r.a, r.unit), colour::chooser_text);
        right(306, ty, number(r.b, r.unit), colour::chooser_text);
        ty += 17;
    }
    std::string now = std::string(J("지금 연속 ")) + number(all.current.days, J("일"));
    if (all.current.days) now += " (" + day_text(all.current.from) + J("부터") + ")";
    text(22, ty + 2, now, all.current.days ? colour::count_6 : colour::cal_none);
    if (all.longest.days) {
        std::string l = std::string(J("가장 긴 연속: ")) + day_text(all.longest.from) + " ~ " + day_text(all.longest.to);
        text(22, ty + 19, l, colour::cal_none);
    }
}

void month_bars(const Figures& y, int year) {
    // Hangul syllables, or the words of a year written without Hangul
    int top = 0;
    for (const MonthFigures& m : y.months) top = std::max(top, m.syllables);
    const bool words = top == 0;
    for (const MonthFigures& m : y.months) top = std::max(top, words ? m.words : m.syllables);
    panel(324, 40, 627, 222, of_year(year, words ? J(" 달마다 쓴 낱말") : J(" 달마다 쓴 글자")));
    const int base = 196, tall = 114, x0 = 336;  // the top figure stands clear above the tallest bar
    hhline(x0 - 2, base + 1, 12 * 24, colour::board_grid);
    for (int m = 0; m < 12; ++m) {
        int x = x0 + m * 24;
        int v = words ? y.months[m].words : y.months[m].syllables;
        int h = top ? (v * tall + top - 1) / top : 0;
        if (h) {
            hsolidbarpxy(x + 3, base - h + 1, x + 18, base, colour::count_2);
            hvline(x + 3, base - h + 1, h, colour::silver_3);   // lit edge
            hvline(x + 18, base - h + 1, h, colour::blue_0);   // shaded edge
            hhline(x + 3, base - h + 1, 16, colour::silver_3);
        }
        char s[4];
        std::snprintf(s, sizeof s, "%d", m + 1);
        text(x + 11 - width(s) / 2, base + 4, s, y.months[m].entries ? colour::wday_name : colour::cal_none);
    }
    if (top) right(620, 62, number(top, words ? J("개") : J("자")), colour::count_2);
    else text(x0 + 60, 120, J("이 해에 쓴 일기가 없어요"), colour::cal_none);
}

void weekday_bars(const Figures& y) {
    panel(12, 228, 316, 336, J("요일마다 쓴 날"));
    int total = 0, top = 0;
    for (int n : y.weekdays) total += n, top = std::max(top, n);
    for (int w = 0; w < 7; ++w) {
        int x = 24 + w * 41, base = 314, tall = 48;
        int h = top ? (y.weekdays[w] * tall + top - 1) / top : 0;
        int colour = w == 0 ? 150 : w == 6 ? 153 : 72;
        if (h) hsolidbarpxy(x + 6, base - h + 1, x + 26, base, colour);
        hhline(x, base + 1, 33, colour::board_grid);
        text(x + 8, base + 2, kWeekday[w], w == 0 ? colour::wday_sun : w == 6 ? colour::wday_sat : colour::wday_name);
        if (total) {
            char pct[8];
            std::snprintf(pct, sizeof pct, "%d%%", (y.weekdays[w] * 100 + total / 2) / total);
            text(x + 16 - width(pct) / 2, base - h - 16, pct, colour::chooser_text);
        }
    }
}

// The tags: the year's and the diary's, most used first.
void tag_lists(const Figures& y, const Figures& all, int year) {
    panel(12, 340, 316, 436, J("많이 쓴 태그"));
    text(22, 362, of_year(year), colour::cal_month);
    text(170, 362, J("모두"), colour::cal_month);
    for (int k = 0; k < 2; ++k) {
        const auto& tags = k ? all.tags : y.tags;
        int x = k ? 170 : 22;
        if (tags.empty()) text(x, 380, J("태그 없음"), colour::cal_none);
        for (size_t i = 0; i < tags.size() && i < 3; ++i) {
            std::string n = std::to_string(tags[i].second);
            // cut a long tag at a character so that it and its count fit
            std::string t = "#" + tags[i].first;
            size_t room = size_t((136 - width(n) - 8) / 8);
            if (t.size() > room) t = std::string(johab::cut(t, room - 1)) + "~";
            int ty = 380 + int(i) * 18;
            text(x, ty, t, i == 0 ? colour::count_6 : colour::chooser_text);
            right(x + 136, ty, n, colour::cal_none);
        }
    }
}

// The moods of each month as stacked bars, and each month's most common weather.
void mood_and_weather(const Figures& y, int year) {
    panel(324, 228, 627, 436, of_year(year, J(" 달마다 기분과 날씨")));
    const int x0 = 336, base = 366, tall = 92;
    int top = 0;
    for (const MonthFigures& m : y.months) {
        int n = 0;
        for (int c = 1; c <= kMoodKinds; ++c) n += m.mood[c];
        top = std::max(top, n);
    }
    hhline(x0 - 2, base + 1, 12 * 24, colour::board_grid);
    for (int m = 0; m < 12; ++m) {
        int x = x0 + m * 24, done = 0;
        // the bad moods at the bottom, the good ones on top
        for (int c = 1; c <= kMoodKinds && top; ++c) {
            int from = done * tall / top, to = (done + y.months[m].mood[c]) * tall / top;
            if (to > from) hsolidbarpxy(x + 4, base - to + 1, x + 17, base - from, mood_colour(c));
            done += y.months[m].mood[c];
        }
        int best = 0;
        for (int c = 1; c <= kWeatherKinds; ++c)
            if (y.months[m].weather[c] > y.months[m].weather[best] || (!best && y.months[m].weather[c]))
                best = c;
        if (const char* icon = weather_icon(best)) ViewPCX256(x - 1, base + 4, icon);
        char s[4];
        std::snprintf(s, sizeof s, "%d", m + 1);
        text(x + 11 - width(s) / 2, base + 30, s, y.months[m].entries ? colour::wday_name : colour::cal_none);
    }
    if (!top) text(x0 + 28, 300, J("기분을 고른 일기가 없어요"), colour::cal_none);
    // the key of the mood colours, from the top of a bar down
    int kx = 336;
    text(kx, 251, J("좋음"), colour::wday_name);
    kx += 36;
    for (int c = kMoodKinds; c >= 1; --c) {
        hsolidbarpxy(kx, 255, kx + 9, 264, mood_colour(c));
        kx += 13;
    }
    text(kx + 2, 251, J("나쁨"), colour::wday_name);
}

void draw_band() {
    qdbar5(12, 442, 627, 470, colour::board_plaque);
    text(22, 448, J("PgUp/PgDn: 다른 해    Esc: 돌아가기"), colour::cal_none);
}
}  // namespace

void draw_stats(int year) {
    hwindowpxy(0, 0, 800, 600);
    struct date today;
    getdate(&today);
    std::vector<EntryTally> all = tally_diary();
    StatDay now{today.da_year, today.da_mon, today.da_day};
    // a scope of 0 is the whole diary; year 0 itself holds no entries
    Figures y = year >= 1 ? compute_figures(all, year, year, now) : Figures{};
    Figures g = compute_figures(all, 0, year, now);
    const int mode = hgetoutputmode();
    hsetoutputmode(_putORfont16);
    hsolidbarpxy(0, 0, 639, 479, colour::board_deep);
    qdbar1(0, 0, 639, 479, 4, colour::frame);
    qdbar5(12, 8, 627, 32, colour::board_plaque);
    shadowed(24, 12, of_year(year, J("의 일기, 숫자와 그림으로")), colour::cal_month);
    figures_table(y, g, year);
    month_bars(y, year);
    weekday_bars(y);
    tag_lists(y, g, year);
    mood_and_weather(y, year);
    draw_band();
    hsetoutputmode(mode);
}

void stats_screen(int year) {
    hwindowpxy(0, 0, 800, 600);
    SavedRegion under = region_save(0, 0, 639, 479);
    const int fore = _CW->forecolor, back = _CW->backcolor;
    auto keys = [](const host::KeyEvent& ev) -> std::vector<int> {
        if (ev.pointer == host::kWheelUp) return {keycode::PgDn};
        if (ev.pointer == host::kWheelDown) return {keycode::PgUp};
        if (mouse::is_click(ev)) return {keycode::Esc};
        return {};
    };
    for (bool redraw = true;;) {
        if (redraw) draw_stats(year);
        redraw = false;
        int key;
        {
            mouse::Scope pointer(&g_site, keys);
            key = getch();
        }
        if (key == keycode::Esc) break;
        if (key != 0) continue;
        int sc = getch();
        if (sc == scan::PgUp && year < 9998) ++year, redraw = true;
        if (sc == scan::PgDn && year > 1) --year, redraw = true;
    }
    hwindowpxy(0, 0, 800, 600);
    region_restore(under);
    _CW->forecolor = fore;
    _CW->backcolor = back;
}
