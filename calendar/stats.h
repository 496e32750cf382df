// The diary in numbers: what each entry adds (read once through the search's
// reader) and the figures of a year or of the whole diary.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "diary/search.h"

// What one entry adds to the figures.
struct EntryTally {
    int year = 0, month = 0, day = 0, index = 0;
    int lines = 0;      // text lines that are not empty (the title not counted)
    int syllables = 0;  // Hangul syllables of the title and the lines
    int words = 0;      // runs of non-blank characters of the title and the lines
    int weather = 0, mood = 0;       // 0: not set
    std::vector<std::string> tags;   // Johab, each once
};
EntryTally tally_entry(const EntryRef& ref, const EntryFile& e);
// The tallies of the diary's entries in date order; with year > 0 only that
// year's. `unreadable` (may be null) gets the number of entries that could not be read.
std::vector<EntryTally> tally_diary(int year = 0, size_t* unreadable = nullptr);

struct StatDay {
    int year = 0, month = 0, day = 0;
};
// A run of consecutive days with at least one entry.
struct Streak {
    int days = 0;
    StatDay from, to;
};
struct MonthFigures {
    int entries = 0, days = 0, lines = 0, syllables = 0, words = 0;
    int weather[8] = {};  // entries by weather code (0: not set)
    int mood[6] = {};     // entries by mood code
};
struct Figures {
    int days = 0, entries = 0, lines = 0, syllables = 0, words = 0;
    Streak longest;   // within the figures' scope
    Streak current;   // of the whole diary: the run that ends today or yesterday
    int months_year = 0;
    MonthFigures months[12];  // of months_year
    int weekdays[7] = {};     // days written by weekday, Sunday first
    std::vector<std::pair<std::string, int>> tags;  // entries holding each tag, most used first
    int weather[8] = {};
    int mood[6] = {};
};
// The figures of one year (scope_year > 0) or of the whole diary (0), the months
// of months_year, the current streak as of `today`. Entries on no real day (day
// 0 of a month, as an add on an empty cell stores) count as entries of their
// month but as no day written.
Figures compute_figures(const std::vector<EntryTally>& all, int scope_year, int months_year, StatDay today);

// The days of one year as the year view shows them: entries, and the weather and
// mood of the day (the last entry's that sets one; 0 none), by month 1..12 and day 1..31.
struct YearDays {
    int year = 0;
    uint8_t count[13][32] = {};
    uint8_t weather[13][32] = {};
    uint8_t mood[13][32] = {};
};
YearDays year_days(const std::vector<EntryTally>& year_tallies, int year);
