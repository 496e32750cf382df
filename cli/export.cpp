// marubyeol export: every entry in date order as text, Markdown, HTML or JSON.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#include "cli/args.h"
#include "cli/common.h"
#include "cli/json.h"
#include "cli/markdown.h"
#include "diary/tags.h"
#include "platform/dos.h"
#include "platform/output_file.h"
#include "platform/johab.h"

namespace cli {
namespace {
constexpr const char* kHelp =
    "Usage: marubyeol export [--home DIR] --format txt|md|html|json\n"
    "                        [--from YYYY-MM-DD] [--to YYYY-MM-DD] [-o PATH]\n"
    "Writes every entry of the diary in date order, in UTF-8, to PATH or to\n"
    "standard output (no -o, or -o -). A file is replaced whole or not at all (a\n"
    "symbolic link is followed to the file it names); a device or a FIFO is\n"
    "written into as it is. md can be imported again; html is one page with its\n"
    "styles inside; json is an array of objects. The diary is not changed. Exit status: 0 done, 2 bad arguments or a file that cannot be written.\n";

std::string html_escape(std::string_view s) {
    std::string o;
    o.reserve(s.size());
    for (char c : s) {
        switch (c) {
        case '&': o += "&amp;"; break;
        case '<': o += "&lt;"; break;
        case '>': o += "&gt;"; break;
        case '"': o += "&quot;"; break;
        default: o.push_back(c);
        }
    }
    return o;
}

constexpr const char* kMonths[] = {"", "1월", "2월", "3월", "4월", "5월", "6월",
                                   "7월", "8월", "9월", "10월", "11월", "12월"};

// The night colours of the diary, a page that prints on white.
constexpr const char* kStyle = R"(
:root { color-scheme: dark; }
body { margin: 0; background: #0b1230; color: #e9e6d6;
  font: 17px/1.6 "NanumGothic", "Noto Sans CJK KR", "UnDotum", sans-serif; }
header { padding: 28px 40px 18px; background: linear-gradient(#050a1f, #0b1230);
  border-bottom: 1px solid #2a3766; }
h1 { margin: 0; font-size: 30px; color: #f5d76e; letter-spacing: 2px; }
header p { margin: 4px 0 0; color: #9aa6cf; }
nav { padding: 14px 40px; border-bottom: 1px solid #2a3766; background: #0e1738; }
nav .year { margin: 4px 0; }
nav .year b { display: inline-block; width: 4.2em; color: #f5d76e; }
nav a { display: inline-block; margin: 2px 4px; padding: 0 8px; border-radius: 10px;
  color: #cfd7f7; background: #1a2656; text-decoration: none; font-size: 15px; }
nav a:hover { background: #2c3c80; }
main { padding: 10px 40px 40px; max-width: 900px; }
section.month > h2 { margin: 30px 0 8px; color: #f5d76e; font-size: 22px;
  border-bottom: 2px solid #3a4a8a; padding-bottom: 4px; }
article { margin: 14px 0; padding: 12px 18px; background: #121c45; border: 1px solid #27346a;
  border-left: 4px solid #f5d76e; border-radius: 6px; break-inside: avoid; }
article h3 { margin: 0 0 6px; font-size: 17px; color: #ffffff; }
article h3 .date { color: #f5d76e; margin-right: 8px; }
article h3 .num { color: #8c9bd6; margin-right: 10px; font-weight: normal; }
article .text { white-space: pre-wrap; color: #e9e6d6; font-family: inherit; margin: 0; }
@media print {
  :root { color-scheme: light; }
  html, body { background: #fff; color: #000; }
  @page { margin: 16mm 14mm; }
  section.month > h2 { break-after: avoid; page-break-after: avoid; }
  header, nav { background: none; border-color: #999; }
  h1, header p, nav .year b, section.month > h2, article h3 .date { color: #000; }
  nav a { background: none; color: #000; }
  article { background: none; border: 1px solid #bbb; border-left: 4px solid #555; }
  article h3, article .text, article h3 .num { color: #000; }
}
)";

class Writer {
public:
    explicit Writer(const std::string& format) : format_(format) {}

    void begin(FILE* f, const std::vector<EntryRef>& refs) {
        f_ = f;
        if (format_ == "json") std::fputs("[", f_);
        if (format_ != "html") return;
        std::fputs("<!DOCTYPE html>\n<html lang=\"ko\">\n<head>\n<meta charset=\"utf-8\">\n"
                   "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                   "<title>마루별 일기</title>\n<style>", f_);
        std::fputs(kStyle, f_);
        std::fputs("</style>\n</head>\n<body>\n<header><h1>마루별 일기</h1>", f_);
        std::fprintf(f_, "<p>%zu개의 일기", refs.size());
        if (!refs.empty())
            std::fprintf(f_, " · %s ~ %s", date_text(refs.front()).c_str(), date_text(refs.back()).c_str());
        std::fputs("</p></header>\n<nav>\n", f_);
        // the index: months by year, with their counts
        std::map<int, std::map<int, int>> months;
        for (const EntryRef& r : refs) ++months[r.year][r.month];
        for (const auto& [y, ms] : months) {
            std::fprintf(f_, "<div class=\"year\"><b>%d년</b>", y);
            for (const auto& [m, n] : ms) std::fprintf(f_, "<a href=\"#m%04d-%02d\">%s <small>%d</small></a>", y, m, kMonths[m], n);
            std::fputs("</div>\n", f_);
        }
        std::fputs("</nav>\n<main>\n", f_);
    }

    void entry(const EntryRef& r, const EntryFile& e) {
        std::string title = entry_title(e.head);
        std::string date = date_text(r);
        if (format_ == "md") {
            std::string block = markdown_entry(date, r.index, e);
            std::fwrite(block.data(), 1, block.size(), f_);
        } else if (format_ == "txt") {
            std::fprintf(f_, "%s%s %d %s\n", count_ ? "\n" : "", date.c_str(), r.index, shown_title(title).c_str());
            for (const std::string& l : e.lines) std::fprintf(f_, "%s\n", johab::to_utf8(l).c_str());
        } else if (format_ == "json") {
            std::fprintf(f_, "%s\n {\"date\": \"%s\", \"number\": %d, \"title\": %s, \"lines\": [", count_ ? "," : "",
                         date.c_str(), r.index, json::quote(escape_text(title)).c_str());
            for (size_t i = 0; i < e.lines.size(); ++i)
                std::fprintf(f_, "%s%s", i ? ", " : "", json::quote(escape_text(e.lines[i])).c_str());
            char todate[40];
            std::snprintf(todate, sizeof todate, "%.17g", e.head.todate);
            if (std::strchr(todate, 'n') || std::strchr(todate, 'i')) std::strcpy(todate, "null");  // not a number
            std::fputs("], \"tags\": [", f_);
            std::vector<std::string> tags = entry_tags(e);
            for (size_t i = 0; i < tags.size(); ++i)
                std::fprintf(f_, "%s%s", i ? ", " : "", json::quote(johab::to_utf8(tags[i])).c_str());
            // the header's fields as stored; `mood` is the condition field by its meaning
            std::fprintf(f_, "], \"file\": \"%s\", \"todate\": %s, \"weather\": %d, \"mood\": %d, \"condition\": %d, \"header_number\": %d, \"header\": \"%s\"}",
                         entry_name(entry_number(r.year, r.month, r.day, r.index)).c_str(), todate, e.head.weather,
                         e.head.condition, e.head.condition, e.head.number, header_hex(e.head).c_str());
        } else if (format_ == "html") {
            if (r.year != year_ || r.month != month_) {
                if (year_) std::fputs("</section>\n", f_);
                year_ = r.year;
                month_ = r.month;
                std::fprintf(f_, "<section class=\"month\" id=\"m%04d-%02d\">\n<h2>%d년 %s</h2>\n", r.year, r.month,
                             r.year, kMonths[r.month]);
            }
            std::fprintf(f_, "<article data-date=\"%s\" data-number=\"%d\">\n<h3><span class=\"date\">%s</span>"
                             "<span class=\"num\">%d</span>%s</h3>\n<pre class=\"text\">",
                         date.c_str(), r.index, date.c_str(), r.index, html_escape(shown_title(title)).c_str());
            for (size_t i = 0; i < e.lines.size(); ++i)
                std::fprintf(f_, "%s%s", i ? "\n" : "", html_escape(johab::to_utf8(e.lines[i])).c_str());
            std::fputs("</pre>\n</article>\n", f_);
        }
        ++count_;
    }

    void end() {
        if (format_ == "json") std::fputs(count_ ? "\n]\n" : "]\n", f_);
        if (format_ == "html") {
            if (year_) std::fputs("</section>\n", f_);
            if (!count_) std::fputs("<p>아직 쓴 일기가 없어요.</p>\n", f_);
            std::fputs("</main>\n</body>\n</html>\n", f_);
        }
    }

private:
    std::string format_;
    FILE* f_ = nullptr;
    size_t count_ = 0;
    int year_ = 0, month_ = 0;
};

long day_key(int y, int m, int d) { return long(y) * 10000 + m * 100 + d; }
}  // namespace

int export_main(const Context& c, const std::vector<std::string>& args) {
    ParsedArgs a;
    if (!parse_args(args, {{"--format", true}, {"--from", true}, {"--to", true}, {"-o", true}}, "export", c.err, a))
        return 2;
    if (a.help) {
        std::fputs(kHelp, c.out);
        return 0;
    }
    if (!a.operands.empty()) {
        std::fprintf(c.err, "marubyeol export: unknown argument %s (see --help)\n", a.operands[0].c_str());
        return 2;
    }
    std::string format = a.value("--format"), from = a.value("--from"), to = a.value("--to"),
                out_path = a.value("-o");
    if (format != "txt" && format != "md" && format != "html" && format != "json") {
        std::fputs("marubyeol export: --format must be txt, md, html or json\n", c.err);
        return 2;
    }
    long lo = 0, hi = 99999999;
    int y, m, d;
    if (!from.empty()) {
        if (!parse_date(from, y, m, d)) {
            std::fprintf(c.err, "marubyeol export: bad --from %s (want YYYY-MM-DD)\n", from.c_str());
            return 2;
        }
        lo = day_key(y, m, d);
    }
    if (!to.empty()) {
        if (!parse_date(to, y, m, d)) {
            std::fprintf(c.err, "marubyeol export: bad --to %s (want YYYY-MM-DD)\n", to.c_str());
            return 2;
        }
        hi = day_key(y, m, d);
    }
    if (!out_path.empty() && out_path != "-") out_path = c.path(out_path);
    if (!enter_home(c, false)) return 2;

    std::vector<EntryRef> refs;
    for (EntryRef& r : list_entries()) {
        // a day-0 entry goes with the first of its month
        long k = day_key(r.year, r.month, std::max(r.day, 1));
        if (k >= lo && k <= hi) refs.push_back(std::move(r));
    }
    dos::OutputFile file;
    if (!file.open(out_path.empty() ? "-" : out_path, c.out)) {
        std::fprintf(c.err, "marubyeol export: cannot write %s: %s\n", out_path.c_str(), std::strerror(errno));
        return 2;
    }
    FILE* f = file.file();
    Writer w(format);
    w.begin(f, refs);
    EntryFile e;
    int unreadable = 0;
    for (const EntryRef& r : refs) {
        if (entry_read_path(r.path, e) != kEntryOk) {
            std::fprintf(c.err, "marubyeol export: cannot read the entry %s\n", r.path.c_str());
            ++unreadable;
            continue;
        }
        w.entry(r, e);
    }
    w.end();
    if (file.commit() != 0) {
        if (out_path.empty() || out_path == "-") output_written(c, "export");
        else std::fprintf(c.err, "marubyeol export: cannot write %s\n", out_path.c_str());
        return 2;
    }
    return unreadable ? 2 : 0;
}
}  // namespace cli
