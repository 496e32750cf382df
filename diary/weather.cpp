#include "diary/weather.h"

#include "diary/entry.h"
#include "platform/johab.h"
#include "platform/palette.h"

namespace {
constexpr const char* kWeather[] = {"", J("맑음"), J("구름 조금"), J("흐림"), J("비"), J("눈"), J("바람"), J("안개")};
constexpr const char* kMood[] = {"", J("아주 나쁨"), J("나쁨"), J("보통"), J("좋음"), J("아주 좋음")};
constexpr const char* kWeatherIcon[] = {nullptr,        "WEATHER1.ZIC", "WEATHER2.ZIC", "WEATHER3.ZIC",
                                        "WEATHER4.ZIC", "WEATHER5.ZIC", "WEATHER6.ZIC", "WEATHER7.ZIC"};
constexpr const char* kMoodIcon[] = {nullptr, "MOOD1.ZIC", "MOOD2.ZIC", "MOOD3.ZIC", "MOOD4.ZIC", "MOOD5.ZIC"};
// From gloomy violet through grey to warm gold; all readable on the board's cells.
constexpr int kMoodColour[] = {colour::cal_none, colour::lilac_1, colour::sky_day, colour::cloth_1, colour::mint_1, colour::glow_2};
}  // namespace

const char* weather_name(int code) { return kWeather[weather_code(code)]; }
const char* mood_name(int code) { return kMood[mood_code(code)]; }
const char* weather_icon(int code) { return kWeatherIcon[weather_code(code)]; }
const char* mood_icon(int code) { return kMoodIcon[mood_code(code)]; }
int mood_colour(int code) { return kMoodColour[mood_code(code)]; }

int weather_code_of(const NEWMARU& head) { return weather_code(head.weather); }
int mood_code_of(const NEWMARU& head) { return mood_code(head.condition); }
