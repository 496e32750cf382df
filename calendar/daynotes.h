// What the Korean calendar says about each day of a month: its lunar date, its
// solar term, its holidays and the user's anniversaries. The month view, the year
// view and the command line all read the days through here.
#pragma once

#include <string>
#include <vector>

#include "calendar/anniversary.h"
#include "calendar/korean.h"

struct DayNotes {
    int year = 0, month = 0, day = 0;
    bool has_lunar = false;  // false outside the lunar table
    korean::LunarDate lunar;
    int term = -1;                               // korean::term_name(term), or -1
    int term_hour = 0, term_minute = 0;          // the term's moment, Korean time
    std::vector<korean::Holiday> holidays;       // with substitutes
    std::vector<std::string> anniversaries;      // names, UTF-8
    bool holiday() const { return !holidays.empty(); }
};

// The notes of every day of a month (index day − 1). `anniversaries` may be null.
std::vector<DayNotes> month_notes(int year, int month, const Anniversaries* anniversaries);
// The same for one month when the year's holidays are known already.
std::vector<DayNotes> month_notes(int year, int month, const std::vector<korean::Holiday>& year_holidays,
                                  const Anniversaries* anniversaries);

// "음력 2024년 1월 1일" (with "윤" before a leap month), or "" outside the table.
std::string lunar_text(const DayNotes& n);
// A short lunar date for a cell: "1.1" on a lunar month's first day ("윤4.1"
// in a leap month), else the day alone ("15").
std::string lunar_short(const DayNotes& n);
// The names of a day, in the order a calendar prints them: holidays (a
// substitute as "대체공휴일"), the term, then the anniversaries, joined by `sep`.
std::string day_names(const DayNotes& n, const char* sep);
