// The day's weather and mood of an entry, kept in the header's `weather` and
// `condition` fields; 0 is "not set", so older entries stay as they were.
#pragma once

#include <cstdint>

inline constexpr int kWeatherKinds = 7;  // 1 맑음 .. 7 안개
inline constexpr int kMoodKinds = 5;     // 1 아주 나쁨 .. 5 아주 좋음

// The Johab name of a weather or mood code; "" for 0 or an unknown code.
const char* weather_name(int code);
const char* mood_name(int code);
// The icon picture of a code ("WEATHER1.ZIC", "MOOD3.ZIC"); null for 0 or an unknown code.
const char* weather_icon(int code);
const char* mood_icon(int code);
// A stored field as a code: anything outside 1..kinds reads as 0 (not set).
inline int weather_code(int v) { return v >= 1 && v <= kWeatherKinds ? v : 0; }
inline int mood_code(int v) { return v >= 1 && v <= kMoodKinds ? v : 0; }
// The palette index that stands for a mood (the year view's colours and the key).
int mood_colour(int code);
// Icon sizes.
inline constexpr int kDayIconW = 24, kDayIconH = 24;

struct NEWMARU;
// The codes an entry header holds.
int weather_code_of(const NEWMARU& head);
int mood_code_of(const NEWMARU& head);
