// The weather and mood of the lens's day, at the right end of the day's line
// under the grid.
#pragma once

// The day's weather and mood (the last of its entries that sets one; 0 none).
void day_weather_mood(int year, int month, int day, int& weather, int& mood);
// The bytes of the line the names take (0 when neither is set).
int lens_marks_bytes(int weather, int mood);
// Writes the names right-aligned in the day's line of the board at (px, py);
// the current window is kept.
void lens_marks_show(int px, int py, int weather, int mood);
