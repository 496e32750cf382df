// The calendar browser: the month view, the day selection and the day resolver.
#pragma once

#include <cstdint>

#include "ui/boxes.h"

// Opens the calendar with its board at (px, py) and closes it again; today's
// text is parked on disk while it is open and stays in the current entry.
void cal_main(int px, int py);
// The month view; pages through months and years.
void qd_calender(int px, int py);
// The day selection of one month, the board and grid window already up. F3 there
// searches and leaves the days; y and m then hold the month of the last entry
// looked at, for the month view to show.
void choice_date(int& y, int& m);
// The same with the lens starting on the cell (hx, hy).
void choice_date_at(int& y, int& m, int hx, int hy);
// The overlap dialog of a cell holding two days; returns the chosen day.
int Choice(int one, int two);

// The five commands of the day selection on the cursor cell (hx, hy).
void choice_do(int hx, int hy, int year, int moon);
void Delete_File(int hx, int hy, int year, int moon);
void Save_File_Text(int hx, int hy, int year, int moon);
void choice_edit(int hx, int hy, int year, int moon);
void Insert_File(int hx, int hy, int year, int moon);

namespace calendar_browser {
// The browser's state, in one record held by the browser alone.
struct State {
    int px = 81, py = 131;  // the board origin while the month view runs
    SavedRegion board;      // the board image meanwhile
    // The board image's extended-memory handle, its size and the ordinary
    // buffer that holds it when extended memory could not.
    int TDK_HANDLE() const { return board.handle; }
    uint32_t TDK_SIZE() const { return board.size; }
    uint8_t* TDK_DISKET() const { return board.fallback; }
    // Set when today's text could not be parked on disk: the disk takes no
    // writes, so the commands that write are not offered.
    bool read_only = false;
    // Set by Q: the month view then closes the calendar.
    int Bonaru = 0;
    // The day of each cell of the shown month: 0 before the 1st, the following
    // numbers after the last day.
    int date_string[5][7] = {};
};
// The state as the browser left it (tests).
const State& state();
// The start values.
void reset();
}  // namespace calendar_browser

// The month view's paging by an extended key (scan code) within year 0
// February to 9999 November; false for a key that does not page.
bool page_month(int scan, int& year, int& month);
// The day selection's cursor move by an extended key over the 35 cells, with
// wrap-around; false for a key that does not move it.
bool move_cursor(int scan, int& hx, int& hy);

// Fills date_string for the month.
void fill_date_string(int year, int moon);
// The day a cell stands for, without asking: 0 for a leading cell or a
// trailing one past 31. When the cell holds a second day (a sixth-week day
// drawn in it), *second gets it, else 0.
int cell_day(int hx, int hy, int year, int moon, int* second);
// The day resolver: the entry number of index 1 of the cell's day, asking with
// Choice when the cell holds two days.
long resolve_day(int hx, int hy, int year, int moon);
