// The anniversaries file: read, changed line by line, written whole.
#include "calendar/anniversary.h"

#include <cstdio>

#include "calendar/calendar.h"
#include "platform/johab.h"
#include "platform/owned.h"

namespace {

const char* const kLunarWords[] = {"음력", "lunar", "L", "l"};

bool two_digits(const std::string& s, size_t at, int& v) {
    if (at + 2 > s.size() || s[at] < '0' || s[at] > '9' || s[at + 1] < '0' || s[at + 1] > '9') return false;
    v = (s[at] - '0') * 10 + (s[at + 1] - '0');
    return true;
}

std::string trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size()) {
        size_t nl = text.find('\n', at);
        if (nl == std::string::npos) nl = text.size();
        out.push_back(text.substr(at, nl - at));
        at = nl + 1;
    }
    return out;
}

}  // namespace

bool anniversary_day_valid(int month, int day) {
    return month >= 1 && month <= 12 && day >= 1 && day <= (month == 2 ? 29 : get_last_day(2000, month));
}

bool parse_anniversary(const std::string& raw, Anniversary& out, bool* comment) {
    if (comment) *comment = false;
    std::string s = trimmed(raw);
    if (s.empty() || s[0] == '#') {
        if (comment) *comment = true;
        return false;
    }
    Anniversary a;
    for (const char* w : kLunarWords) {
        std::string word = w;
        if (s.compare(0, word.size(), word) == 0 && s.size() > word.size() &&
            (s[word.size()] == ' ' || s[word.size()] == '\t')) {
            a.lunar = true;
            s = trimmed(s.substr(word.size()));
            break;
        }
    }
    if (s.size() < 5 || s[2] != '-' || !two_digits(s, 0, a.month) || !two_digits(s, 3, a.day)) return false;
    // a lunar month has at most 30 days, a solar one as the month allows
    if (a.lunar ? (a.month < 1 || a.month > 12 || a.day < 1 || a.day > 30) : !anniversary_day_valid(a.month, a.day))
        return false;
    if (s.size() > 5 && s[5] != ' ' && s[5] != '\t') return false;
    a.name = trimmed(s.substr(5));
    if (a.name.empty() || !johab::valid_utf8(a.name) || a.name.size() > kAnniversaryNameMax) return false;
    out = a;
    return true;
}

std::string anniversary_line(const Anniversary& a) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d-%02d ", a.month, a.day);
    return (a.lunar ? std::string("음력 ") : std::string()) + b + a.name;
}

Anniversaries read_anniversaries(const std::string& text) {
    Anniversaries out;
    out.text = text;
    std::vector<std::string> lines = lines_of(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        Anniversary a;
        bool comment = false;
        if (parse_anniversary(lines[i], a, &comment)) {
            a.line = int(i) + 1;
            out.days.push_back(a);
        } else if (!comment) {
            std::string shown = johab::valid_utf8(lines[i]) ? trimmed(lines[i]) : "(not UTF-8)";
            out.damaged.push_back("line " + std::to_string(i + 1) + ": " + shown);
            out.damaged_lines.push_back(int(i) + 1);
        }
    }
    return out;
}

Anniversaries load_anniversaries() {
    std::string text;
    owned::Read r = owned::read(kAnniversaryFile, text, 1 << 20);
    if (r == owned::Read::Missing) return {};
    if (r != owned::Read::Ok) {
        Anniversaries out;
        out.unreadable = true;
        return out;
    }
    return read_anniversaries(text);
}

int save_anniversaries_text(const std::string& text) { return owned::write(kAnniversaryFile, text); }

int add_anniversary(const Anniversary& a) {
    Anniversaries now = load_anniversaries();
    if (now.unreadable) return -1;
    std::string text = now.text;
    if (!text.empty() && text.back() != '\n') text += '\n';
    text += anniversary_line(a) + "\n";
    return save_anniversaries_text(text);
}

int remove_anniversary(int n) {
    Anniversaries now = load_anniversaries();
    if (now.unreadable) return -1;
    if (n < 1 || n > int(now.days.size())) return 1;
    const int gone = now.days[size_t(n - 1)].line;
    std::vector<std::string> lines = lines_of(now.text);
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i)
        if (int(i) + 1 != gone) text += lines[i] + "\n";
    return save_anniversaries_text(text);
}

bool anniversary_falls_on(const Anniversary& a, int year, int month, int day, const korean::LunarDate* lunar) {
    if (!a.lunar) {
        if (a.month == 2 && a.day == 29 && !is_leap_year(year)) return month == 2 && day == 28;
        return a.month == month && a.day == day;
    }
    if (!lunar || lunar->leap || lunar->month != a.month) return false;
    if (lunar->day == a.day) return true;
    // the 30th of a month that has 29 days that year
    return a.day == 30 && lunar->day == 29 && korean::lunar_month_days(lunar->year, lunar->month, false) == 29;
}

std::vector<std::string> anniversaries_on(const Anniversaries& list, int year, int month, int day) {
    std::vector<std::string> out;
    if (list.days.empty()) return out;
    korean::LunarDate l;
    bool has_lunar = korean::to_lunar(year, month, day, l);
    for (const Anniversary& a : list.days)
        if (anniversary_falls_on(a, year, month, day, has_lunar ? &l : nullptr)) out.push_back(a.name);
    return out;
}
