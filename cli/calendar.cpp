// marubyeol calendar: a month or a year as text in the manner of cal, with the
// Korean calendar's lunar dates, holidays, solar terms and the anniversaries,
// or as JSON; marubyeol anniversary: the anniversaries file.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "calendar/anniversary.h"
#include "calendar/calendar.h"
#include "calendar/daynotes.h"
#include "cli/args.h"
#include "cli/common.h"
#include "cli/json.h"
#include "diary/entry.h"
#include "platform/dos.h"
#include "platform/vault.h"
#include "platform/johab.h"

namespace cli {
namespace {

constexpr const char* kCalendarHelp =
    "Usage: marubyeol calendar [--home DIR] [YEAR [MONTH]] [--json]\n"
    "Prints a month (this month, or MONTH of YEAR) or a whole YEAR as a calendar:\n"
    "each week a line of days and under it a line of their lunar days (the lunar\n"
    "month at its first day), '*' after a public holiday, '+' after an\n"
    "anniversary, '^' after a solar term; the month's holidays, terms and\n"
    "anniversaries are listed below. YEAR is 1 to 9999; lunar dates reach from\n"
    "1391 to 2050.\n"
    "--json prints an array with one object per day: date, weekday (0 Sunday),\n"
    "lunar (year, month, day, leap; null outside the lunar table), term, holidays,\n"
    "anniversaries and entries (the number of that day's diary entries).\n"
    "Exit status: 0 done, 2 bad arguments.\n";

constexpr const char* kAnniversaryHelp =
    "Usage: marubyeol anniversary [--home DIR] add [--lunar] [--] MM-DD NAME...\n"
    "       marubyeol anniversary [--home DIR] list\n"
    "       marubyeol anniversary [--home DIR] remove N\n"
    "The days that come back every year (birthdays, memorial days), kept in\n"
    "anniversaries.txt in the diary home. --lunar keeps the day by the lunar\n"
    "calendar. list numbers them; remove N takes out the N-th of that list.\n"
    "Exit status: 0 done, 1 no such anniversary, 2 bad arguments or a file that\n"
    "cannot be read or written.\n";

constexpr const char* kWeekdays[] = {"일", "월", "화", "수", "목", "금", "토"};

bool number_arg(const std::string& s, int lo, int hi, int& v) {
    if (s.empty() || s.size() > 4) return false;
    for (char ch : s)
        if (ch < '0' || ch > '9') return false;
    v = std::atoi(s.c_str());
    return v >= lo && v <= hi;
}

// Today from the clock.
void today(int& y, int& m, int& d) {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    y = t.tm_year + 1900;
    m = t.tm_mon + 1;
    d = t.tm_mday;
}

// The day's entries; entry names hold the years 1900 to 2099 only.
int entries_of(bool home, int y, int m, int d) {
    if (!home || y < 1900 || y > 2099) return 0;
    return Find_Number(entry_number(y, m, d, 1));
}

void print_month(FILE* out, int year, int month, const std::vector<DayNotes>& days) {
    std::fprintf(out, "%*s%d년 %d월\n", 13, "", year, month);
    for (const char* w : kWeekdays) std::fprintf(out, "   %s", w);
    std::fputc('\n', out);
    const int first = zeller(year, month, 1);
    const int n = int(days.size());
    for (int start = -first; start < n; start += 7) {
        std::string top, bottom;
        for (int c = 0; c < 7; ++c) {
            int i = start + c;
            char cell[32];
            if (i < 0 || i >= n) {
                top += "     ";
                bottom += "     ";
                continue;
            }
            const DayNotes& dn = days[size_t(i)];
            char mark = dn.holiday() ? '*' : !dn.anniversaries.empty() ? '+' : dn.term >= 0 ? '^' : ' ';
            std::snprintf(cell, sizeof cell, "%4d%c", i + 1, mark);
            top += cell;
            std::string l = lunar_short(dn);
            // "윤" is two columns wide and three bytes long
            size_t width = l.size() - (l.rfind("윤", 0) == 0 ? 1 : 0);
            // under the day's digits; "윤6.1" takes the mark's column too
            bottom += width <= 4 ? std::string(4 - width, ' ') + l + " " : l;
        }
        while (!top.empty() && top.back() == ' ') top.pop_back();
        while (!bottom.empty() && bottom.back() == ' ') bottom.pop_back();
        std::fprintf(out, "%s\n%s\n", top.c_str(), bottom.c_str());
    }
    for (const DayNotes& dn : days) {
        if (!dn.holiday() && dn.term < 0 && dn.anniversaries.empty()) continue;
        std::string names;
        for (const korean::Holiday& h : dn.holidays) {
            if (!names.empty()) names += ", ";
            names += h.name;
            if (h.substitute) names += std::string("(") + h.of + ")";
        }
        if (dn.term >= 0) {
            char t[48];
            std::snprintf(t, sizeof t, "%s %02d:%02d", korean::term_name(dn.term), dn.term_hour, dn.term_minute);
            if (!names.empty()) names += ", ";
            names += t;
        }
        for (const std::string& a : dn.anniversaries) {
            if (!names.empty()) names += ", ";
            names += a;
        }
        std::string lunar = lunar_text(dn);
        std::fprintf(out, "%2d일 (%s) %s%s%s%s\n", dn.day, kWeekdays[zeller(year, month, dn.day)], names.c_str(),
                     lunar.empty() ? "" : " (", lunar.c_str(), lunar.empty() ? "" : ")");
    }
}

void json_day(std::string& o, const DayNotes& dn, int entries) {
    char b[96];
    std::snprintf(b, sizeof b, "{\"date\": \"%04d-%02d-%02d\", \"weekday\": %d, \"lunar\": ", dn.year, dn.month,
                  dn.day, zeller(dn.year, dn.month, dn.day));
    o += b;
    if (dn.has_lunar) {
        std::snprintf(b, sizeof b, "{\"year\": %d, \"month\": %d, \"day\": %d, \"leap\": %s}", dn.lunar.year,
                      dn.lunar.month, dn.lunar.day, dn.lunar.leap ? "true" : "false");
        o += b;
    } else {
        o += "null";
    }
    o += ", \"term\": ";
    o += dn.term >= 0 ? json::quote(korean::term_name(dn.term)) : "null";
    o += ", \"holidays\": [";
    for (size_t i = 0; i < dn.holidays.size(); ++i) o += (i ? ", " : "") + json::quote(dn.holidays[i].name);
    o += "], \"anniversaries\": [";
    for (size_t i = 0; i < dn.anniversaries.size(); ++i) o += (i ? ", " : "") + json::quote(dn.anniversaries[i]);
    std::snprintf(b, sizeof b, "], \"entries\": %d}", entries);
    o += b;
}

}  // namespace

int calendar_main(const Context& c, const std::vector<std::string>& args) {
    ParsedArgs pa;
    if (!parse_args(args, {{"--json", false}}, "calendar", c.err, pa)) return 2;
    if (pa.help) {
        std::fputs(kCalendarHelp, c.out);
        return 0;
    }
    const bool as_json = pa.has("--json");
    std::vector<int> numbers;
    for (const std::string& a : pa.operands) {
        int v;
        const int hi = numbers.empty() ? 9999 : 12;
        if (numbers.size() == 2 || !number_arg(a, 1, hi, v)) {
            std::fprintf(c.err, "marubyeol calendar: %s is no %s (see --help)\n", a.c_str(),
                         numbers.size() == 2 ? "argument" : numbers.empty() ? "year from 1 to 9999" : "month from 1 to 12");
            return 2;
        }
        numbers.push_back(v);
    }
    int y, m, d;
    today(y, m, d);
    int first_month = m, last_month = m;
    if (!numbers.empty()) {
        y = numbers[0];
        first_month = numbers.size() > 1 ? numbers[1] : 1;
        last_month = numbers.size() > 1 ? numbers[1] : 12;
    }
    // the diary home is optional: without one there are no entries and no anniversaries
    const bool home = dos::is_directory(c.home.c_str()) && enter_home(c, false);
    // an encrypted home that the password did not open shows nothing of it
    if (!home && dos::is_directory(c.home.c_str()) && vault::encrypted()) return 2;
    Anniversaries anniversaries;
    if (home) {
        anniversaries = load_anniversaries();
        if (anniversaries.unreadable)
            std::fprintf(c.err, "marubyeol calendar: cannot read %s\n", kAnniversaryFile);
        for (const std::string& bad : anniversaries.damaged)
            std::fprintf(c.err, "marubyeol calendar: %s %s is no anniversary, skipped\n", kAnniversaryFile,
                         bad.c_str());
    }
    const std::vector<korean::Holiday> holidays = korean::year_holidays(y);
    std::string o;
    if (as_json) o += "[";
    bool first_day = true;
    for (int month = first_month; month <= last_month; ++month) {
        std::vector<DayNotes> days = month_notes(y, month, holidays, &anniversaries);
        if (as_json) {
            for (const DayNotes& dn : days) {
                o += first_day ? "\n  " : ",\n  ";
                first_day = false;
                json_day(o, dn, entries_of(home, dn.year, dn.month, dn.day));
            }
        } else {
            if (month != first_month) std::fputc('\n', c.out);
            print_month(c.out, y, month, days);
        }
    }
    if (as_json) {
        o += "\n]\n";
        std::fputs(o.c_str(), c.out);
    } else {
        std::fputs("\n* 공휴일  + 기념일  ^ 절기\n", c.out);
    }
    return output_written(c, "calendar") ? 0 : 2;
}

int anniversary_main(const Context& c, const std::vector<std::string>& args) {
    auto usage = [&](const char* what) {
        std::fprintf(c.err, "marubyeol anniversary: %s (see --help)\n", what);
        return 2;
    };
    if (args.size() < 2) return usage("give add, list or remove");
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") {
            std::fputs(kAnniversaryHelp, c.out);
            return 0;
        }
    const std::string& verb = args[1];
    if (verb == "list") {
        if (args.size() > 2) return usage("list takes nothing more");
        if (!dos::is_directory(c.home.c_str())) return 0;  // no diary, no anniversaries
        if (!enter_home(c, false)) return 2;
        Anniversaries list = load_anniversaries();
        if (list.unreadable) {
            std::fprintf(c.err, "marubyeol anniversary: cannot read %s\n", kAnniversaryFile);
            return 2;
        }
        for (const std::string& bad : list.damaged)
            std::fprintf(c.err, "marubyeol anniversary: %s %s is no anniversary, skipped\n", kAnniversaryFile,
                         bad.c_str());
        for (size_t i = 0; i < list.days.size(); ++i)
            std::fprintf(c.out, "%zu %s\n", i + 1, anniversary_line(list.days[i]).c_str());
        return output_written(c, "anniversary") ? 0 : 2;
    }
    if (verb == "add") {
        Anniversary a;
        std::vector<std::string> words;  // MM-DD and the name; after --, words as they are
        bool options = true;
        for (size_t i = 2; i < args.size(); ++i) {
            if (options && args[i] == "--") {
                options = false;
            } else if (options && args[i] == "--lunar") {
                a.lunar = true;
            } else if (options && args[i].rfind("-", 0) == 0) {
                return usage(("no option " + args[i]).c_str());
            } else {
                words.push_back(args[i]);
            }
        }
        if (words.size() < 2) return usage("add needs MM-DD and a name");
        std::string line = (a.lunar ? "음력 " : "") + words[0];
        std::string name;
        for (size_t k = 1; k < words.size(); ++k) name += (k > 1 ? " " : "") + words[k];
        if (!johab::valid_utf8(name)) return usage("the name is not UTF-8");
        if (name.find('\n') != std::string::npos) return usage("the name is one line");
        if (name.size() > kAnniversaryNameMax) return usage("the name is at most 60 bytes of UTF-8 (20 Hangul syllables)");
        if (!parse_anniversary(line + " " + name, a)) {
            return usage(a.lunar ? "give the lunar day as MM-DD (a month 01 to 12, a day 01 to 30) and a name"
                                 : "give the day as MM-DD (a day the month has) and a name");
        }
        if (!enter_home(c, true)) return 2;
        if (add_anniversary(a) != 0) {
            std::fprintf(c.err, "marubyeol anniversary: cannot write %s\n", kAnniversaryFile);
            return 2;
        }
        std::fprintf(c.out, "%s\n", anniversary_line(a).c_str());
        return output_written(c, "anniversary") ? 0 : 2;
    }
    if (verb == "remove") {
        int n;
        if (args.size() != 3 || !number_arg(args[2], 1, 9999, n)) return usage("remove needs the number list shows");
        if (!dos::is_directory(c.home.c_str())) return 1;
        if (!enter_home(c, true)) return 2;
        Anniversaries list = load_anniversaries();
        int r = remove_anniversary(n);
        if (r == 1) {
            std::fprintf(c.err, "marubyeol anniversary: there is no anniversary %d\n", n);
            return 1;
        }
        if (r != 0) {
            std::fprintf(c.err, "marubyeol anniversary: cannot write %s\n", kAnniversaryFile);
            return 2;
        }
        std::fprintf(c.out, "removed %s\n", anniversary_line(list.days[size_t(n - 1)]).c_str());
        return output_written(c, "anniversary") ? 0 : 2;
    }
    return usage("give add, list or remove");
}

}  // namespace cli
