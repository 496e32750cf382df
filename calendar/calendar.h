// The calendar's date arithmetic and the drawing of one month on the board.
#pragma once

// 1 for a leap year of the Gregorian calendar, else 0.
int is_leap_year(int year);
// Days of the month; any month outside 2, 4, 6, 9 and 11 gives 31.
int get_last_day(int year, int month);
// Weekday of the date by Zeller's congruence, 0 = Sunday.
int zeller(int year, int month, int day);

// The cell of day d of a month: column = weekday, row 0 to 5 (row 5 is drawn
// inside the row-4 cell of its column).
struct DayCell {
    int col;
    int row;
};
DayCell day_cell(int year, int month, int day);

// Draws the month on the board whose top-left corner is (px, py); the board
// picture must be on the screen already. Returns the month's length and leaves
// the grid window current with fore colour 15.
int show_calendar(int year, int month, int px, int py);
// True when the month's day carries a picture mark of its own (the fixed
// days of the marks table, 25 January among them).
bool is_marked_day(int month, int day);
// The holiday picture and label `st` in the day cell (x1, y1) of the grid window.
void put_date(int x1, int y1, const char* st);
// The lens cursor in the day cell (hx, hy) of the grid window.
void put_cursor(int hx, int hy);
// Counts the entry files from entry number `file` upward, one day index apart,
// up to the first missing one.
int Find_Number(long file);

// The grid window of a board at (px, py), in screen pixels.
inline constexpr int kGridDx = 83, kGridDy = 78, kGridW = 420, kGridH = 201;
inline constexpr int kCellW = 60, kCellH = 40;
// Board picture size.
inline constexpr int kBoardW = 544, kBoardH = 321;
