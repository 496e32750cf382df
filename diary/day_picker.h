// The editor's pickers of the day's weather and mood, and the two icons that
// show an entry's choice above its page.
#pragma once

// Lets the user choose the weather (F5 in the editor) or the mood (F6) of the
// current entry from a row of icons: Left and Right, a digit, or a click, then
// Enter; Esc leaves it as it was. Returns true when the entry changed.
bool pick_weather();
bool pick_mood();
// Keeps the book's title band where the marks go, right after the book is drawn.
void keep_day_marks_ground();
// Draws the current entry's weather and mood icons in the book's title band
// over the kept ground (nothing for a field not set).
void draw_day_marks();
// Where they stand.
inline constexpr int kDayMarksX = 436, kDayMarksY = 89;
