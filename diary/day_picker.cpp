#include "diary/day_picker.h"

#include <string>
#include <vector>

#include "diary/entry.h"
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

constexpr int kX = 150, kY = 150;  // the picker's corner
constexpr int kStep = 34;          // from one choice to the next

// Picks one of 0..kinds (0: not set), starting at `current`; -1 for Esc.
int pick(const char* title, int current, int kinds, const char* (*icon)(int), const char* (*name)(int)) {
    const int w = 24 + (kinds + 1) * kStep, h = 96;
    window_t keep = *_CW;
    const int mode = hgetoutputmode();
    hwindowpxy(0, 0, 800, 600);
    SavedRegion under = region_save(kX, kY, kX + w, kY + h);
    hsetoutputmode(_putORfont16);
    int at = current >= 0 && current <= kinds ? current : 0;
    auto x_of = [&](int c) { return kX + 14 + c * kStep; };
    auto keys = [&](const host::KeyEvent& ev) -> std::vector<int> {
        if (!mouse::is_click(ev)) return {};
        for (int c = 0; c <= kinds; ++c)
            if (mouse::Box{x_of(c), kY + 32, x_of(c) + 27, kY + 59}.has(ev)) return {'0' + c, keycode::Enter};
        if (!mouse::Box{kX, kY, kX + w, kY + h}.has(ev)) return {keycode::Esc};
        return {};
    };
    int result = -1;
    for (;;) {
        qdbar2(kX, kY, kX + w, kY + h, colour::help_panel);
        qdbar1(kX + 3, kY + 3, kX + w - 3, kY + h - 3, 3, colour::frame);
        qdbar2(kX + 9, kY + 9, kX + w - 9, kY + 27, colour::dialog);
        _CW->forecolor = colour::black;
        hputspxy(kX + 17, kY + 11, title);
        _CW->forecolor = colour::white;
        hputspxy(kX + 16, kY + 10, title);
        qdbar5(kX + 9, kY + 30, kX + w - 9, kY + h - 9, colour::textpanel);
        for (int c = 0; c <= kinds; ++c) {
            int x = x_of(c);
            hsolidbarpxy(x - 2, kY + 32, x + 25, kY + 59, c == at ? colour::count_6 : colour::textpanel);
            if (const char* file = icon(c)) {
                ViewPCX256(x, kY + 34, file);
            } else {  // not set: an empty plate
                hsolidbarpxy(x, kY + 34, x + 23, kY + 57, colour::icon_1);
                _CW->forecolor = colour::cal_none;
                hputspxy(x + 8, kY + 38, "-");
            }
        }
        std::string label = std::to_string(at) + " " + (at ? name(at) : J("고르지 않음"));
        _CW->forecolor = colour::cal_month;
        hputspxy(kX + (w - int(label.size()) * 8) / 2, kY + 64, label.c_str());
        int key;
        {
            mouse::Scope pointer(&g_site, keys);
            key = getch();
        }
        if (key == 0) {
            int sc = getch();
            if (sc == scan::Left) at = (at + kinds) % (kinds + 1);
            if (sc == scan::Right) at = (at + 1) % (kinds + 1);
            if (sc == scan::Home) at = 0;
            if (sc == scan::End) at = kinds;
            continue;
        }
        if (key >= '0' && key <= '0' + kinds) at = key - '0';
        if (key == keycode::Enter) {
            result = at;
            break;
        }
        if (key == keycode::Esc) break;
    }
    region_restore(under);
    hsetoutputmode(mode);
    *_CW = keep;
    return result;
}
}  // namespace

bool pick_weather(NEWMARU& head) {
    int c = pick(J("오늘의 날씨는?"), weather_code_of(head), kWeatherKinds, weather_icon, weather_name);
    if (c < 0 || c == head.weather) return false;
    head.weather = int16_t(c);
    return true;
}

bool pick_mood(NEWMARU& head) {
    int c = pick(J("오늘의 기분은?"), mood_code_of(head), kMoodKinds, mood_icon, mood_name);
    if (c < 0 || c == head.condition) return false;
    head.condition = int16_t(c);
    return true;
}

namespace {
// The marks' state: the image under them.
struct State {
    std::vector<uint8_t> ground;
};
State g_marks;
constexpr int kMarksW = 2 * kDayIconW + 4;
}  // namespace

void keep_day_marks_ground() {
    window_t keep = *_CW;
    hwindowpxy(0, 0, 800, 600);
    const int x2 = kDayMarksX + kMarksW - 1, y2 = kDayMarksY + kDayIconH - 1;
    g_marks.ground.resize(himagesize(kDayMarksX, kDayMarksY, x2, y2));
    hgetimage(kDayMarksX, kDayMarksY, x2, y2, g_marks.ground.data());
    *_CW = keep;
}

void draw_day_marks(const NEWMARU& head) {
    window_t keep = *_CW;
    hwindowpxy(0, 0, 800, 600);
    if (!g_marks.ground.empty()) hputimage(kDayMarksX, kDayMarksY, g_marks.ground.data());
    if (const char* w = weather_icon(weather_code_of(head))) ViewPCX256(kDayMarksX, kDayMarksY, w);
    if (const char* m = mood_icon(mood_code_of(head))) ViewPCX256(kDayMarksX + 28, kDayMarksY, m);
    *_CW = keep;
}
