#include "calendar/stats.h"

#include <algorithm>
#include <map>

#include "calendar/calendar.h"
#include "calendar/korean.h"
#include "diary/tags.h"
#include "diary/weather.h"

namespace {
void count_text(std::string_view jb, EntryTally& t, std::vector<SearchUnit>& units) {
    search_units(jb, units);
    bool in_word = false;
    for (const SearchUnit& u : units) {
        bool blank = u.code == ' ' || u.code == '\t' || u.code == 0x3000;
        if (!blank && !in_word) ++t.words;
        in_word = !blank;
        if (u.cho >= 0 && u.jung >= 0) ++t.syllables;
    }
}

bool real_day(int year, int month, int day) { return day >= 1 && day <= get_last_day(year, month); }

StatDay day_of(const EntryTally& t) { return {t.year, t.month, t.day}; }

// Adds what an entry counts to a month's or a scope's sums.
template <class Sums>
void add(Sums& s, const EntryTally& t) {
    ++s.entries;
    s.lines += t.lines;
    s.syllables += t.syllables;
    s.words += t.words;
    ++s.weather[t.weather];
    ++s.mood[t.mood];
}
}  // namespace

EntryTally tally_entry(const EntryRef& ref, const EntryFile& e) {
    EntryTally t;
    t.year = ref.year;
    t.month = ref.month;
    t.day = ref.day;
    t.index = ref.index;
    t.weather = weather_code_of(e.head);
    t.mood = mood_code_of(e.head);
    thread_local std::vector<SearchUnit> units;
    count_text(entry_title(e.head), t, units);
    for (const std::string& l : e.lines) {
        if (!l.empty()) ++t.lines;
        count_text(l, t, units);
    }
    t.tags = entry_tags(e);
    return t;
}

std::vector<EntryTally> tally_diary(int year, size_t* unreadable) {
    std::vector<EntryRef> refs = list_entries();
    if (year > 0) std::erase_if(refs, [year](const EntryRef& r) { return r.year != year; });
    std::vector<EntryTally> out(refs.size());
    std::vector<uint8_t> bad(refs.size(), 0);
    read_entries(refs, [&](size_t i, const EntryRef& ref, const EntryFile* e) {
        if (e) out[i] = tally_entry(ref, *e);
        else bad[i] = 1;
    });
    size_t n = 0;
    for (size_t i = refs.size(); i-- > 0;)
        if (bad[i]) {
            out.erase(out.begin() + long(i));
            ++n;
        }
    if (unreadable) *unreadable = n;
    return out;
}

Figures compute_figures(const std::vector<EntryTally>& all, int scope_year, int months_year, StatDay today) {
    Figures f;
    f.months_year = months_year;
    std::map<std::string, int> tags;
    // the days written, in order (the tallies come in date order)
    std::vector<std::pair<long, StatDay>> days, all_days;
    long month_day = -1;  // the last day counted in the months
    for (const EntryTally& t : all) {
        bool real = real_day(t.year, t.month, t.day);
        long serial = real ? korean::day_number(t.year, t.month, t.day) : 0;
        if (real && (all_days.empty() || all_days.back().first != serial)) all_days.push_back({serial, day_of(t)});
        if (t.year == months_year && t.month >= 1 && t.month <= 12) {
            MonthFigures& m = f.months[t.month - 1];
            if (real && serial != month_day) ++m.days, month_day = serial;
            add(m, t);
        }
        if (scope_year > 0 && t.year != scope_year) continue;
        add(f, t);
        for (const std::string& tag : t.tags) ++tags[tag];
        if (real && (days.empty() || days.back().first != serial)) days.push_back({serial, day_of(t)});
    }
    f.days = int(days.size());
    for (const auto& d : days) ++f.weekdays[zeller(d.second.year, d.second.month, d.second.day)];
    // runs of consecutive days
    auto runs = [](const std::vector<std::pair<long, StatDay>>& v, auto&& each) {
        for (size_t i = 0; i < v.size();) {
            size_t j = i + 1;
            while (j < v.size() && v[j].first == v[j - 1].first + 1) ++j;
            each(Streak{int(j - i), v[i].second, v[j - 1].second}, v[j - 1].first);
            i = j;
        }
    };
    runs(days, [&](const Streak& s, long) {
        if (s.days > f.longest.days) f.longest = s;
    });
    // the current run ends today or yesterday; days after today do not count
    long now = korean::day_number(today.year, today.month, today.day);
    std::erase_if(all_days, [now](const auto& d) { return d.first > now; });
    runs(all_days, [&](const Streak& s, long last) {
        if (last == now || last == now - 1) f.current = s;
    });
    for (const auto& [tag, n] : tags) f.tags.push_back({tag, n});
    std::stable_sort(f.tags.begin(), f.tags.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return f;
}

YearDays year_days(const std::vector<EntryTally>& tallies, int year) {
    YearDays y;
    y.year = year;
    for (const EntryTally& t : tallies) {
        if (t.year != year || t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31) continue;
        if (y.count[t.month][t.day] < 255) ++y.count[t.month][t.day];
        if (t.weather) y.weather[t.month][t.day] = uint8_t(t.weather);
        if (t.mood) y.mood[t.month][t.day] = uint8_t(t.mood);
    }
    return y;
}
