#include "calendar/lens_marks.h"

#include <string>

#include "diary/entry.h"
#include "diary/weather.h"
#include "platform/hangul.h"
#include "platform/johab.h"
#include "platform/palette.h"

namespace {
// The day's line under the grid: its top and its right end on the board.
constexpr int kLineY = 300, kLineRight = 526;

std::string names(int weather, int mood) {
    std::string s = weather_name(weather);
    if (weather && mood) s += J(" · ");
    return s + mood_name(mood);
}
}  // namespace

void day_weather_mood(int year, int month, int day, int& weather, int& mood) {
    weather = mood = 0;
    for (int k = 1; day > 0 && k <= 9; ++k) {
        EntryFile e;
        if (entry_read(entry_path(year, month, day, k).c_str(), e) != kEntryOk) break;
        if (weather_code_of(e.head)) weather = weather_code_of(e.head);
        if (mood_code_of(e.head)) mood = mood_code_of(e.head);
    }
}

int lens_marks_bytes(int weather, int mood) {
    return weather || mood ? int(names(weather, mood).size()) + 1 : 0;
}

void lens_marks_show(int px, int py, int weather, int mood) {
    if (!weather && !mood) return;
    window_t keep = *_CW;
    const int mode = hgetoutputmode();
    hwindowpxy(0, 0, 800, 600);
    hsetoutputmode(_putORfont16);
    int x = px + kLineRight - int(names(weather, mood).size()) * 8;
    if (weather) {
        _CW->forecolor = colour::sky_day;
        hputspxy(x, py + kLineY, weather_name(weather));
        x += int(std::string(weather_name(weather)).size()) * 8;
    }
    if (weather && mood) {
        _CW->forecolor = colour::cal_none;
        hputspxy(x, py + kLineY, J(" · "));
        x += 3 * 8;
    }
    if (mood) {
        _CW->forecolor = mood_colour(mood);
        hputspxy(x, py + kLineY, mood_name(mood));
    }
    hsetoutputmode(mode);
    *_CW = keep;
}
