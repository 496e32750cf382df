// The year at a glance: the twelve months of a year on one screen, each day a
// small cell coloured by its entries or by the day's mood.
#pragma once

struct YearPick {
    bool chosen = false;  // Enter or a click chose the day below
    int year = 0, month = 0, day = 0;
};

// Shows the year of (year, month) over the whole screen with the cursor on `day`
// of that month, and puts the screen back when it ends: with Esc (nothing chosen)
// or with a day chosen by Enter or a click.
YearPick year_view(int year, int month, int day);

// The cursor's move by an extended key (scan code): Left and Right a day, Up and
// Down a week, PgUp a year later and PgDn a year earlier (a 29 February becomes
// the 28th), within the years 1 to 9998. False for a key that does not move it.
bool year_move(int scan, int& year, int& month, int& day);

// Where the year view draws: the corner of the cell of a day, in screen pixels.
struct YearCell {
    int x, y;
};
YearCell year_cell(int year, int month, int day);
inline constexpr int kYearCellW = 20, kYearCellH = 15;
// The day whose cell holds the screen point, in the year shown; false when none does.
bool year_day_at(int year, int x, int y, int& month, int& day);
