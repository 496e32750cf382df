// Gathering the Korean calendar's facts for the days of a month.
#include "calendar/daynotes.h"

#include <cstdio>

#include "calendar/calendar.h"

std::vector<DayNotes> month_notes(int year, int month, const std::vector<korean::Holiday>& holidays,
                                  const Anniversaries* anniversaries) {
    const int last = get_last_day(year, month);
    std::vector<DayNotes> out(size_t(last > 0 ? last : 0));
    for (int d = 1; d <= last; ++d) {
        DayNotes& n = out[size_t(d - 1)];
        n.year = year;
        n.month = month;
        n.day = d;
        n.has_lunar = korean::to_lunar(year, month, d, n.lunar);
        n.holidays = korean::holidays_on(holidays, month, d);
        if (anniversaries)
            for (const Anniversary& a : anniversaries->days)
                if (anniversary_falls_on(a, year, month, d, n.has_lunar ? &n.lunar : nullptr))
                    n.anniversaries.push_back(a.name);
    }
    korean::TermTime terms[2];
    int count = korean::month_terms(year, month, terms);
    for (int i = 0; i < count; ++i) {
        DayNotes& n = out[size_t(terms[i].day - 1)];
        n.term = terms[i].term;
        n.term_hour = terms[i].hour;
        n.term_minute = terms[i].minute;
    }
    return out;
}

std::vector<DayNotes> month_notes(int year, int month, const Anniversaries* anniversaries) {
    return month_notes(year, month, korean::year_holidays(year), anniversaries);
}

std::string lunar_text(const DayNotes& n) {
    if (!n.has_lunar) return "";
    char b[64];
    std::snprintf(b, sizeof b, "음력 %d년 %s%d월 %d일", n.lunar.year, n.lunar.leap ? "윤" : "", n.lunar.month,
                  n.lunar.day);
    return b;
}

std::string lunar_short(const DayNotes& n) {
    if (!n.has_lunar) return "";
    char b[32];
    if (n.lunar.day == 1)
        std::snprintf(b, sizeof b, "%s%d.1", n.lunar.leap ? "윤" : "", n.lunar.month);
    else
        std::snprintf(b, sizeof b, "%d", n.lunar.day);
    return b;
}

std::string day_names(const DayNotes& n, const char* sep) {
    std::string s;
    auto add = [&](const std::string& t) {
        if (!s.empty()) s += sep;
        s += t;
    };
    for (const korean::Holiday& h : n.holidays) add(h.name);
    if (n.term >= 0) add(korean::term_name(n.term));
    for (const std::string& a : n.anniversaries) add(a);
    return s;
}
