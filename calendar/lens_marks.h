// The weather and mood of the lens's day, beside the count legend under the grid.
#pragma once

// Keeps the board under the marks (the day selection calls it as it starts).
void lens_marks_keep(int px, int py);
// Shows the weather and mood of the day (the last of its entries that sets one);
// day 0 shows none. Leaves the current window as it was.
void lens_marks_show(int year, int month, int day);
