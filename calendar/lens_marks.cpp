#include "calendar/lens_marks.h"

#include <vector>

#include "diary/entry.h"
#include "diary/weather.h"
#include "platform/hangul.h"

namespace {
std::vector<uint8_t> g_ground;
int g_x = 0, g_y = 0;
}  // namespace

void lens_marks_keep(int px, int py) {
    // right of the legend strip, on the board
    g_x = px + 457;
    g_y = py + 287;
    window_t keep = *_CW;
    hwindowpxy(0, 0, 800, 600);
    g_ground.resize(himagesize(g_x, g_y, g_x + 2 * kDayIconW + 3, g_y + kDayIconH - 1));
    hgetimage(g_x, g_y, g_x + 2 * kDayIconW + 3, g_y + kDayIconH - 1, g_ground.data());
    *_CW = keep;
}

void lens_marks_show(int year, int month, int day) {
    int weather = 0, mood = 0;
    for (int k = 1; day > 0 && k <= 9; ++k) {
        EntryFile e;
        if (entry_read(entry_path(year, month, day, k).c_str(), e) != kEntryOk) break;
        if (weather_code_of(e.head)) weather = weather_code_of(e.head);
        if (mood_code_of(e.head)) mood = mood_code_of(e.head);
    }
    window_t keep = *_CW;
    hwindowpxy(0, 0, 800, 600);
    if (!g_ground.empty()) hputimage(g_x, g_y, g_ground.data());
    if (const char* w = weather_icon(weather)) ViewPCX256(g_x, g_y, w);
    if (const char* m = mood_icon(mood)) ViewPCX256(g_x + kDayIconW + 4, g_y, m);
    *_CW = keep;
}
