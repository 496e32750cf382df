// The Korean calendar as pure computation: lunar dates, the 24 solar terms and
// the public holidays of each year. No files and no screen; every name is UTF-8
// (the screen turns it into Johab). Dates are proleptic Gregorian, as the month
// view shows them.
#pragma once

#include <vector>

namespace korean {

// Julian day number of a proleptic Gregorian date (any year the calendar reaches).
long day_number(int year, int month, int day);
// The proleptic Gregorian date of a Julian day number.
void civil_date(long jdn, int& year, int& month, int& day);
// Weekday of a Julian day number, 0 = Sunday.
inline int weekday(long jdn) { return int((jdn + 1) % 7); }

// ---- Lunar dates -----------------------------------------------------------
// The Korean lunar calendar as the Korea Astronomy and Space Science Institute
// publishes it, from lunar 1391-01-01 (solar 1391-02-13 proleptic Gregorian,
// 1391-02-05 Julian) to solar 2050-12-31.
struct LunarDate {
    int year = 0;
    int month = 0;  // 1 to 12
    int day = 0;    // 1 to 30
    bool leap = false;  // 윤달: the leap month that follows `month`
};
inline constexpr int kLunarFirstYear = 1391, kLunarLastYear = 2050;

// The lunar date of a solar day; false outside the table.
bool to_lunar(int year, int month, int day, LunarDate& out);
// The solar day of a lunar date; false when the table has no such day.
bool from_lunar(const LunarDate& l, int& year, int& month, int& day);
// Days of a lunar month (29 or 30); 0 when the year has no such month.
int lunar_month_days(int year, int month, bool leap);
// The leap month of a lunar year (0: none); -1 outside the table.
int leap_month(int year);

// ---- The 24 solar terms (절기) ---------------------------------------------
// Term 0 is 소한 (the sun's apparent longitude 285°), then every 15° on to
// 23, 동지 (270°). Month m holds the terms 2(m − 1) and 2(m − 1) + 1.
inline constexpr int kTermCount = 24;
const char* term_name(int term);
struct TermTime {
    int term = -1;
    // Korean standard time: UTC+9, and UTC+8:30 in 1908–1911 and 1954–1961
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
};
// The moment the sun reaches the term's longitude in a year, to the minute.
TermTime term_time(int year, int term);
// The terms that fall in a month (two, in order); returns how many.
int month_terms(int year, int month, TermTime out[2]);
// The term that falls on a day, or -1.
int solar_term(int year, int month, int day);

// ---- Public holidays (공휴일) -------------------------------------------------
// The days off of the public offices' holiday rules as they stood each year
// (from 1949), with the substitute holidays (대체공휴일) of the rules in force.
// Sundays themselves are not listed.
struct Holiday {
    int month = 0, day = 0;
    const char* name = "";  // "설날", "추석", …; a substitute is "대체공휴일"
    const char* of = "";    // for a substitute, the holiday it stands in for
    bool substitute = false;
};
// The holidays of a year in date order (a day may hold more than one).
std::vector<Holiday> year_holidays(int year);
// The holidays of one day, taken from a year's list.
std::vector<Holiday> holidays_on(const std::vector<Holiday>& year, int month, int day);

}  // namespace korean
