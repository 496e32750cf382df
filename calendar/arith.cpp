// Leap years, month lengths and the weekday.
#include "calendar/calendar.h"

int is_leap_year(int year) {
    if (year % 400 == 0) return 1;
    if (year % 100 == 0) return 0;
    return year % 4 == 0 ? 1 : 0;
}

int get_last_day(int year, int month) {
    switch (month) {
    case 2: return is_leap_year(year) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    default: return 31;
    }
}

int zeller(int year, int month, int day) {
    if (month == 1 || month == 2) year -= 1;
    int m = (month + 9) % 12 + 1;  // March is 1, February 12
    int y = year % 100;
    int c = year / 100;
    int w = (day + (13 * m - 1) / 5 + y + y / 4 + c / 4 - 2 * c) % 7;
    if (w < 0) w = (w + 7) % 7;
    return w;
}

DayCell day_cell(int year, int month, int day) {
    int k = zeller(year, month, 1) + day - 1;
    return {k % 7, k / 7};
}
