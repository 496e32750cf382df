#include "diary/tags.h"

#include <algorithm>

void tags_in(std::string_view jb, std::vector<std::string>& out) {
    if (jb.find('#') == std::string_view::npos) return;
    thread_local std::vector<SearchUnit> units;
    search_units(jb, units);
    for (size_t i = 0; i < units.size(); ++i) {
        if (units[i].code != '#') continue;
        size_t j = i + 1;
        while (j < units.size() && is_tag_unit(units[j])) ++j;
        if (j == i + 1) continue;
        std::string tag(jb.substr(units[i + 1].at, units[j - 1].at + units[j - 1].len - units[i + 1].at));
        for (char& c : tag)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        out.push_back(std::move(tag));
        i = j - 1;
    }
}

std::vector<std::string> entry_tags(const EntryFile& e) {
    std::vector<std::string> all;
    tags_in(entry_title(e.head), all);
    for (const std::string& l : e.lines) tags_in(l, all);
    std::vector<std::string> once;
    for (std::string& t : all)
        if (std::find(once.begin(), once.end(), t) == once.end()) once.push_back(std::move(t));
    return once;
}
