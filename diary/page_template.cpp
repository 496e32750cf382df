#include "diary/page_template.h"

#include <chrono>
#include <string>
#include <vector>

#include "diary/textfile.h"
#include "platform/owned.h"

namespace page_template {
namespace {
// The module's state: the lines the page was filled with, and the page.
struct State {
    std::vector<std::string> lines;
    const Page* page = nullptr;
};
State g_template;

// Bigger than any template the page can hold.
constexpr size_t kReadMax = 256 * 1024;

// The template's text, read through the one reader of the diary's own files.
bool read_template(const char* name, std::string& out) { return owned::read(name, out, kReadMax) == owned::Read::Ok; }

int weekday_of(int y, int m, int d) {
    using namespace std::chrono;
    const year_month_day ymd{year(y), month(unsigned(m)), day(unsigned(d))};
    if (!ymd.ok()) return -1;
    return int(weekday(sys_days(ymd)).c_encoding());
}
}  // namespace

bool fill(Page& page, int y, int m, int d) {
    if (page.line_count() > 0) return false;
    std::string raw;
    const int wd = weekday_of(y, m, d);
    if (!(wd >= 0 && read_template(kWeekday[wd], raw)) && !read_template(kEveryDay, raw)) return false;
    const bool cut = raw.size() >= kReadMax;
    std::string text = text_as_johab(std::move(raw), cut);
    // the lines as a loaded text has them; blank lines at the end are no part of it
    std::vector<std::string> lines;
    size_t b = 0;
    for (size_t e; b <= text.size(); b = e + 1) {
        e = text.find('\n', b);
        if (e == std::string::npos) e = text.size();
        text_cut_line(text.substr(b, e - b), lines);
    }
    while (!lines.empty() && lines.back().find_first_not_of(' ') == std::string::npos) lines.pop_back();
    if (lines.empty()) return false;
    if (lines.size() > size_t(kMaxLines)) lines.resize(size_t(kMaxLines));
    EntryFile e = page.value();
    e.lines = lines;
    page.set(e);
    g_template.lines = std::move(lines);
    g_template.page = &page;
    return true;
}

bool untouched(const Page& page) {
    if (g_template.page != &page || g_template.lines.empty()) return false;
    if (page.line_count() != int(g_template.lines.size()) && page.line_count() != int(g_template.lines.size()) + 1) return false;
    for (size_t i = 0; i < g_template.lines.size(); ++i)
        if (g_template.lines[i] != page.QD_Line[i]) return false;
    // an empty line the editor left after the last is no change
    return page.line_count() == int(g_template.lines.size()) || page.QD_Line[g_template.lines.size()][0] == 0;
}

void reset() {
    g_template.lines.clear();
    g_template.page = nullptr;
}

}  // namespace page_template
