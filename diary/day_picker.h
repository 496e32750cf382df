// The editor's pickers of the day's weather and mood, and the two icons that
// show an entry's choice above its page.
#pragma once

#include "diary/entry.h"

// Lets the user choose the weather (F5 in the editor) or the mood (F6) of an
// entry (the header of its page) from a row of icons: Left and Right, a digit,
// or a click, then Enter; Esc leaves it as it was. Returns true when the entry
// changed.
bool pick_weather(NEWMARU& head = NewMaru);
bool pick_mood(NEWMARU& head = NewMaru);
// Keeps the book's title band where the marks go, right after the book is drawn.
void keep_day_marks_ground();
// Draws an entry's weather and mood icons in the book's title band over the
// kept ground (nothing for a field not set).
void draw_day_marks(const NEWMARU& head = NewMaru);
// Where they stand.
inline constexpr int kDayMarksX = 436, kDayMarksY = 89;
