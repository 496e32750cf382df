// The Korean calendar on the month board: lunar dates, holidays, solar terms and
// anniversaries in the day cells, the day's line under the grid, and the
// anniversary dialog of the day selection.
#pragma once

#include <string>

// Marks the month's days in their cells; the grid window of the board at
// (px, py) is current and stays so. Reads the anniversaries file.
void draw_korean_cells(int year, int month, int px, int py);
// The line under the grid for one day of the month drawn last (day 0: an
// empty line): its date, lunar date, holidays, term and anniversaries.
// The current window is kept. The line's last `reserve` bytes are left free.
void draw_day_line(int px, int py, int year, int month, int day, int reserve = 0);
// The day the month view names under the grid: today in today's month, else the 1st.
int month_view_day(int year, int month);
// The anniversary dialog of a day (the key A): add one by the solar or the
// lunar calendar, or take one out. True when the file changed.
bool anniversary_dialog(int year, int month, int day);
// Says in a box, once a call, that the anniversaries file drawn last could not be
// read or has lines that are no anniversaries (which are skipped).
void tell_anniversary_trouble();
// True when the screen point is on the anniversary sign of the legend under
// the grid of the board at (px, py): a click there in the day selection is A.
bool on_anniversary_legend(int px, int py, int x, int y);
// Today's anniversaries and holidays for the editor's date line (Johab; empty
// when there are none).
std::string today_names_johab(int year, int month, int day);
