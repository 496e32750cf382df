// marubyeol stats: the diary in numbers, as text with a bar chart or as JSON.
#include <algorithm>
#include <cstring>
#include <ctime>

#include "calendar/stats.h"
#include "cli/args.h"
#include "cli/common.h"
#include "cli/json.h"
#include "diary/weather.h"
#include "platform/johab.h"

namespace cli {
namespace {
constexpr const char* kHelp =
    "Usage: marubyeol stats [--home DIR] [--year YYYY] [--today YYYY-MM-DD] [--json]\n"
    "The diary in numbers: days written (days with at least one entry), entries,\n"
    "lines (not empty, titles not counted), Hangul syllables and words (runs of\n"
    "non-blank characters) of titles and lines; the longest run of consecutive\n"
    "days written and the current one (ending today or yesterday); entries and\n"
    "syllables by month, days written by weekday (Sunday first), the tags (#word)\n"
    "by the number of entries holding them, the weather and the mood.\n"
    "  --year YYYY   the figures of that year; the months are that year's\n"
    "                (without it: the whole diary, the months of this year)\n"
    "  --today DATE  the day taken as today\n"
    "  --json        one JSON object\n"
    "Exit status: 0 done, 2 bad arguments or an entry that cannot be read\n"
    "(the others are still counted).\n";

constexpr const char* kWeekdays[] = {"일", "월", "화", "수", "목", "금", "토"};

std::string day_text(const StatDay& d) {
    char b[16];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d", d.year, d.month, d.day);
    return b;
}

std::string streak_json(const Streak& s) {
    if (!s.days) return "{\"days\": 0, \"from\": null, \"to\": null}";
    return "{\"days\": " + std::to_string(s.days) + ", \"from\": \"" + day_text(s.from) + "\", \"to\": \"" +
           day_text(s.to) + "\"}";
}

// {"1": 3, "4": 2}: the codes in use and their entries.
std::string codes_json(const int* counts, int kinds) {
    std::string o = "{";
    for (int c = 1; c <= kinds; ++c) {
        if (!counts[c]) continue;
        if (o.size() > 1) o += ", ";
        o += '"';
        o += std::to_string(c);
        o += "\": ";
        o += std::to_string(counts[c]);
    }
    return o + "}";
}

void print_json(FILE* f, const Figures& g, int scope_year) {
    std::fprintf(f, "{\"year\": %s, \"days\": %d, \"entries\": %d, \"lines\": %d, \"syllables\": %d, \"words\": %d,\n",
                 scope_year ? std::to_string(scope_year).c_str() : "null", g.days, g.entries, g.lines, g.syllables,
                 g.words);
    std::fprintf(f, " \"longest_streak\": %s,\n \"current_streak\": %s,\n", streak_json(g.longest).c_str(),
                 streak_json(g.current).c_str());
    std::fprintf(f, " \"months_year\": %d, \"months\": [", g.months_year);
    for (int m = 0; m < 12; ++m)
        std::fprintf(f, "%s\n  {\"month\": %d, \"entries\": %d, \"syllables\": %d}", m ? "," : "", m + 1,
                     g.months[m].entries, g.months[m].syllables);
    std::fputs("],\n \"weekdays\": [", f);
    for (int w = 0; w < 7; ++w) std::fprintf(f, "%s%d", w ? ", " : "", g.weekdays[w]);
    std::fputs("],\n \"tags\": [", f);
    for (size_t i = 0; i < g.tags.size(); ++i)
        std::fprintf(f, "%s{\"tag\": %s, \"count\": %d}", i ? ", " : "",
                     json::quote(johab::to_utf8(g.tags[i].first)).c_str(), g.tags[i].second);
    std::fprintf(f, "],\n \"weather\": %s,\n \"mood\": %s}\n", codes_json(g.weather, kWeatherKinds).c_str(),
                 codes_json(g.mood, kMoodKinds).c_str());
}

// A bar of `width` cells for value out of top, in eighths of a block.
std::string bar(int value, int top, int width) {
    static const char* kEighths[] = {"", "▏", "▎", "▍", "▌", "▋", "▊", "▉"};
    if (top <= 0 || value <= 0) return "";
    long eighths = (long(value) * width * 8 + top - 1) / top;
    std::string o;
    for (long i = 0; i < eighths / 8; ++i) o += "█";
    return o + kEighths[eighths % 8];
}

// A label padded with spaces to `cols` terminal columns (Hangul takes two).
std::string padded(const char* utf8, int cols) {
    std::string o = utf8;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8); *p; ++p)
        if ((*p & 0xC0) != 0x80) cols -= *p >= 0xE1 ? 2 : 1;
    return o + std::string(size_t(std::max(cols, 1)), ' ');
}

std::string streak_text(const Streak& s) {
    if (!s.days) return "0일";
    return std::to_string(s.days) + "일 (" + day_text(s.from) + " ~ " + day_text(s.to) + ")";
}

void print_text(FILE* f, const Figures& g, int scope_year) {
    if (scope_year) std::fprintf(f, "%d년의 일기\n", scope_year);
    else std::fputs("모든 일기\n", f);
    auto row = [&](const char* label, const std::string& value) {
        std::fprintf(f, "  %s%s\n", padded(label, 14).c_str(), value.c_str());
    };
    row("쓴 날", std::to_string(g.days) + "일");
    row("일기", std::to_string(g.entries) + "편");
    row("줄", std::to_string(g.lines) + "줄");
    row("글자", std::to_string(g.syllables) + "자 (한글 음절)");
    row("낱말", std::to_string(g.words) + "개");
    row("가장 긴 연속", streak_text(g.longest));
    row("지금 연속", streak_text(g.current));
    int top = 0;
    for (const MonthFigures& m : g.months) top = std::max(top, m.syllables);
    std::fprintf(f, "\n%d년 달마다 쓴 글자\n", g.months_year);
    for (int m = 0; m < 12; ++m)
        std::fprintf(f, "  %2d월 %6d자 %2d편 %s\n", m + 1, g.months[m].syllables, g.months[m].entries,
                     bar(g.months[m].syllables, top, 40).c_str());
    std::fputs("\n요일마다 쓴 날\n", f);
    int wtop = *std::max_element(g.weekdays, g.weekdays + 7);
    for (int w = 0; w < 7; ++w)
        std::fprintf(f, "  %s %5d일 %s\n", kWeekdays[w], g.weekdays[w], bar(g.weekdays[w], wtop, 40).c_str());
    if (!g.tags.empty()) {
        std::fputs("\n태그\n", f);
        for (const auto& [tag, n] : g.tags) std::fprintf(f, "  #%s %d\n", johab::to_utf8(tag).c_str(), n);
    }
    auto codes = [&](const char* label, const int* counts, int kinds, const char* (*name)(int)) {
        std::string line;
        for (int c = 1; c <= kinds; ++c)
            if (counts[c])
                line += (line.empty() ? "" : ", ") + johab::to_utf8(name(c)) + " " + std::to_string(counts[c]);
        if (!line.empty()) std::fprintf(f, "\n%s  %s\n", label, line.c_str());
    };
    codes("날씨", g.weather, kWeatherKinds, weather_name);
    codes("기분", g.mood, kMoodKinds, mood_name);
}
}  // namespace

int stats_main(const Context& c, const std::vector<std::string>& args) {
    ParsedArgs a;
    if (!parse_args(args, {{"--year", true}, {"--today", true}, {"--json", false}}, "stats", c.err, a)) return 2;
    if (a.help) {
        std::fputs(kHelp, c.out);
        return 0;
    }
    if (!a.operands.empty()) {
        std::fprintf(c.err, "marubyeol stats: unknown argument %s (see --help)\n", a.operands[0].c_str());
        return 2;
    }
    const std::string year_text = a.value("--year"), today_text = a.value("--today");
    const bool as_json = a.has("--json");
    StatDay today;
    if (!today_text.empty()) {
        if (!parse_date(today_text, today.year, today.month, today.day)) {
            std::fprintf(c.err, "marubyeol stats: bad --today %s (want YYYY-MM-DD)\n", today_text.c_str());
            return 2;
        }
    } else {
        std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        today = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
    }
    int year = 0;
    if (!year_text.empty()) {
        bool digits = year_text.size() == 4 && year_text.find_first_not_of("0123456789") == std::string::npos;
        year = digits ? std::stoi(year_text) : 0;
        if (year < 1900 || year > 2099) {
            std::fprintf(c.err, "marubyeol stats: bad --year %s (want 1900 to 2099)\n", year_text.c_str());
            return 2;
        }
    }
    if (!enter_home(c, false)) return 2;
    size_t unreadable = 0;
    std::vector<EntryTally> all = tally_diary(0, &unreadable);
    Figures g = compute_figures(all, year, year ? year : today.year, today);
    if (as_json) print_json(c.out, g, year);
    else print_text(c.out, g, year);
    if (unreadable) std::fprintf(c.err, "marubyeol stats: %zu entries could not be read\n", unreadable);
    if (!output_written(c, "stats")) return 2;
    return unreadable ? 2 : 0;
}
}  // namespace cli
