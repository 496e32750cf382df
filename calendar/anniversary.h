// The user's anniversaries: days that come back every year, by the solar or the
// lunar calendar, kept in a plain UTF-8 text file in the diary home, one a line:
//
//   05-14 결혼기념일
//   음력 03-02 할머니 기일
//
// Empty lines and lines beginning with '#' are kept as they are; a line that
// reads as neither is named when the file is read and otherwise left alone.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "calendar/korean.h"
#include "diary/home_files.h"

inline constexpr std::size_t kAnniversaryNameMax = 60;  // bytes of UTF-8

struct Anniversary {
    int month = 0, day = 0;
    bool lunar = false;
    std::string name;  // UTF-8
    int line = 0;      // in the file, from 1
};

struct Anniversaries {
    std::vector<Anniversary> days;   // in the order of the file
    std::vector<std::string> damaged;  // "line N: text" of the lines that do not read
    std::vector<int> damaged_lines;    // their numbers, from 1
    std::string text;                // the file as it is (UTF-8)
    bool unreadable = false;         // the file is there but cannot be read
};

// Reads one line; false when it is no anniversary (a comment or empty line
// gives false with `comment` set).
bool parse_anniversary(const std::string& line, Anniversary& out, bool* comment = nullptr);
// The line an anniversary is written as.
std::string anniversary_line(const Anniversary& a);
// A month and day that can come back every year (29 February and the lunar 30th included).
bool anniversary_day_valid(int month, int day);
// Reads text in the file's format.
Anniversaries read_anniversaries(const std::string& text);

// The anniversaries file of the diary home (the current directory); a missing
// file is an empty list.
Anniversaries load_anniversaries();
// Writes the file whole; 0, or -1 leaving the old file.
int save_anniversaries_text(const std::string& text);
// Adds one at the end; 0, or -1 when it could not be written.
int add_anniversary(const Anniversary& a);
// Removes the n-th (from 1, in the order of the file); 0 done, 1 no such, -1 not written.
int remove_anniversary(int n);

// Whether an anniversary falls on a solar day: a lunar one on its month's day
// of the ordinary month (the 30th on the 29th in a month of 29 days), 29 February
// on 28 February outside leap years. `lunar` is the day's lunar date, or null.
bool anniversary_falls_on(const Anniversary& a, int year, int month, int day, const korean::LunarDate* lunar);
// The names of the anniversaries of a day, in the order of the file.
std::vector<std::string> anniversaries_on(const Anniversaries& list, int year, int month, int day);
