// marubyeol import: entries from Markdown and text files, a jrnl JSON export and
// a RedNotebook data folder, each to its day at the next free index.
#include <algorithm>
#include <cstring>
#include <ctime>
#include <map>
#include <set>

#include "cli/args.h"
#include "cli/common.h"
#include "cli/json.h"
#include "cli/markdown.h"
#include "cli/rednotebook.h"
#include "config/records.h"
#include "diary/backup.h"
#include "diary/import_journal.h"
#include "diary/textfile.h"
#include "platform/encoding.h"
#include "platform/dos.h"
#include "platform/johab.h"

namespace cli {
namespace {
constexpr const char* kHelp =
    "Usage: marubyeol import [--home DIR] [--dry-run] [--date YYYY-MM-DD] [--] FILE|FOLDER...\n"
    "Adds entries to the diary, each to its day at the next free index (1 to 9):\n"
    "  Markdown or text in the shape export --format md writes (# YYYY-MM-DD N title),\n"
    "    in UTF-8, CP949 or Johab; a plain text file, or the text before the first\n"
    "    heading, is one entry of the day --date;\n"
    "  a jrnl JSON export (or a JSON export of this diary);\n"
    "  a RedNotebook data folder (its YYYY-MM.txt month files).\n"
    "Long lines are cut between words or syllables; text past an entry's last line\n"
    "goes on in the day's next entry. A day without a free index is reported and\n"
    "nothing of that entry is written. Nothing is written when a file cannot be read.\n"
    "--dry-run  report what would be written, write nothing.\n"
    "Exit status: 0 done, 1 some entries found no free index, 2 bad arguments or\n"
    "unreadable files.\n";

constexpr size_t kMaxInput = size_t(256) << 20;

// The daily backup runs before an import writes anything (the home is current).
bool run_daily_backup(const Context& c) {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    backup::Result r = backup::run_daily("", backup::Day{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday});
    if (r.outcome == backup::Outcome::Failed) {
        std::fprintf(c.err, "marubyeol import: the daily backup failed: %s\n", r.error.c_str());
        return false;
    }
    return true;
}

// UTF-8 as Johab; `unheld` counts the characters Johab cannot hold (written as '?').
std::string johab_of(std::string_view utf8, size_t& unheld) {
    size_t n = 0;
    std::string jb = johab::from_utf8(utf8, '?', &n);
    unheld += n;
    return jb;
}

std::vector<std::string> text_lines(const std::string& utf8_or_jb, bool utf8, size_t& unheld) {
    std::string t = text_tabs_as_blanks(utf8 ? johab_of(utf8_or_jb, unheld) : utf8_or_jb);
    std::vector<std::string> v;
    size_t b = 0;
    for (size_t e; (e = t.find('\n', b)) != std::string::npos; b = e + 1) v.push_back(t.substr(b, e - b));
    v.push_back(t.substr(b));
    // blank lines around the text are not kept
    while (!v.empty() && v.back().find_first_not_of(" \t\r") == std::string::npos) v.pop_back();
    size_t lead = 0;
    while (lead < v.size() && v[lead].find_first_not_of(" \t\r") == std::string::npos) ++lead;
    v.erase(v.begin(), v.begin() + long(lead));
    return v;
}

bool read_input(const Context& c, const std::string& path, std::string& raw) {
    std::vector<uint8_t> bytes;
    if (!dos::is_regular_file(path) || !dos::read_file(path.c_str(), bytes, kMaxInput)) {
        std::fprintf(c.err, "marubyeol import: cannot read %s\n", path.c_str());
        return false;
    }
    raw.assign(bytes.begin(), bytes.end());
    return true;
}

// A jrnl export ({"entries": [...]}) or this diary's JSON export ([...]).
bool from_json(const Context& c, const std::string& path, const json::Value& doc, std::vector<ImportEntry>& out,
               size_t& unheld) {
    const json::Value* list = doc.kind == json::Value::Array ? &doc : doc.get("entries");
    if (!list || list->kind != json::Value::Array) {
        std::fprintf(c.err, "marubyeol import: %s: JSON without a list of entries\n", path.c_str());
        return false;
    }
    for (const json::Value& v : list->items) {
        const json::Value* date = v.get("date");
        ImportEntry e;
        e.source = path;
        if (!date || date->kind != json::Value::String || !parse_date(date->text, e.year, e.month, e.day, true)) {
            std::fprintf(c.err, "marubyeol import: %s: an entry without a date YYYY-MM-DD\n", path.c_str());
            return false;
        }
        const json::Value* title = v.get("title");
        if (title && title->kind == json::Value::String) e.title = unescape_text(johab_of(title->text, unheld));
        if (const json::Value* body = v.get("body"); body && body->kind == json::Value::String)
            e.lines = text_lines(body->text, true, unheld);
        if (const json::Value* lines = v.get("lines"); lines && lines->kind == json::Value::Array)
            for (const json::Value& l : lines->items) e.lines.push_back(unescape_text(johab_of(l.text, unheld)));
        // the header fields of this diary's own export
        const json::Value *w = v.get("weather"), *k = v.get("condition"), *n = v.get("header_number"), *t = v.get("todate");
        if (w && k && n && t) {
            e.head = header_for_title(e.title);
            e.head.weather = int16_t(std::atoi(w->text.c_str()));
            e.head.condition = int16_t(std::atoi(k->text.c_str()));
            e.head.number = int16_t(std::atoi(n->text.c_str()));
            e.head.todate = t->kind == json::Value::Number ? std::strtod(t->text.c_str(), nullptr) : 0;
            e.has_head = true;
        }
        // the whole record, as this diary's export gives it; a title edited since wins
        const json::Value* h = v.get("header");
        if (h && h->kind == json::Value::String && header_from_hex(h->text, e.head)) {
            e.has_head = true;
            if (entry_title(e.head) != e.title) {
                NEWMARU t2 = header_for_title(e.title);
                std::memcpy(e.head.title, t2.title, sizeof t2.title);
            }
        }
        out.push_back(std::move(e));
    }
    return true;
}

bool from_rednotebook(const Context& c, const std::string& dir, std::vector<ImportEntry>& out, size_t& unheld) {
    std::vector<std::string> months;
    ffblk f;
    for (int r = findfirst((dir + "/*.txt").c_str(), &f, 0); r == 0; r = findnext(&f)) {
        std::string n = f.ff_name;
        int y, m;
        if (n.size() == 11 && std::sscanf(n.c_str(), "%4d-%2d", &y, &m) == 2) months.push_back(n);
    }
    if (months.empty()) {
        std::fprintf(c.err, "marubyeol import: %s holds no RedNotebook month files (YYYY-MM.txt)\n", dir.c_str());
        return false;
    }
    std::sort(months.begin(), months.end());
    for (const std::string& n : months) {
        std::string path = dir + "/" + n, raw, error;
        if (!read_input(c, path, raw)) return false;
        std::vector<std::pair<int, std::string>> days;
        // as a Windows copy of the folder may have them: a byte-order mark, CR LF line ends
        if (raw.compare(0, 3, "\xEF\xBB\xBF") == 0) raw.erase(0, 3);
        std::string text;
        text.reserve(raw.size());
        for (size_t i = 0; i < raw.size(); ++i)
            if (raw[i] != '\r' || i + 1 >= raw.size() || raw[i + 1] != '\n') text.push_back(raw[i]);
        raw.swap(text);
        if (!johab::valid_utf8(raw) || !rednotebook_month(raw, days, error)) {
            std::fprintf(c.err, "marubyeol import: %s: %s\n", path.c_str(), error.empty() ? "not UTF-8" : error.c_str());
            return false;
        }
        for (auto& [day, text] : days) {
            ImportEntry e;
            e.source = path;
            if (!parse_date(n.substr(0, 7) + (day < 10 ? "-0" : "-") + std::to_string(day), e.year, e.month, e.day)) {
                std::fprintf(c.err, "marubyeol import: %s: no day %d in that month\n", e.source.c_str(), day);
                return false;
            }
            e.lines = text_lines(text, true, unheld);
            if (!e.lines.empty()) out.push_back(std::move(e));
        }
    }
    return true;
}

bool from_file(const Context& c, const std::string& path, const std::string& date, std::vector<ImportEntry>& out,
               size_t& unheld) {
    std::string raw;
    if (!read_input(c, path, raw)) return false;
    // a UTF-8 byte-order mark may stand before a JSON text
    std::string_view body(raw);
    if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
    size_t first = body.find_first_not_of(" \t\r\n");
    bool json_like = first != std::string::npos && (body[first] == '{' || body[first] == '[');
    std::string json_error;
    if (json_like) {
        json::Value doc;
        if (json::parse(body, doc, json_error)) return from_json(c, path, doc, out, unheld);
    }
    // The byte-order mark goes before the encoding is chosen: the text after it
    // reads in whichever encoding it reads best in, as a file without one.
    if (raw.compare(0, 3, "\xEF\xBB\xBF") == 0) raw.erase(0, 3);
    std::string jb = text_as_johab(std::move(raw), false, nullptr, &unheld);
    if (markdown_shaped(jb)) {
        std::vector<std::string> stray;
        std::string error;
        size_t before = out.size();
        if (!markdown_parse(jb, out, stray, error)) {
            std::fprintf(c.err, "marubyeol import: %s: %s\n", path.c_str(), error.c_str());
            return false;
        }
        for (size_t i = before; i < out.size(); ++i) out[i].source = path;
        if (stray.empty()) return true;
        // the text before the first heading is kept as an entry of --date, never dropped
        ImportEntry e;
        if (date.empty() || !parse_date(date, e.year, e.month, e.day)) {
            std::fprintf(c.err, "marubyeol import: %s: text before the first heading; give its day with --date "
                                "YYYY-MM-DD or take it out\n", path.c_str());
            return false;
        }
        e.source = path;
        std::string text;
        for (const std::string& l : stray) text += l + "\n";
        e.lines = text_lines(text, false, unheld);  // without the blank lines around it
        out.push_back(std::move(e));
        return true;
    }
    ImportEntry e;
    e.source = path;
    if (date.empty() && json_like) {
        std::fprintf(c.err, "marubyeol import: %s is not valid JSON: %s\n", path.c_str(), json_error.c_str());
        return false;
    }
    if (date.empty() || !parse_date(date, e.year, e.month, e.day)) {
        std::fprintf(c.err, "marubyeol import: %s has no \"# YYYY-MM-DD N title\" headings; give its day with --date YYYY-MM-DD\n",
                     path.c_str());
        return false;
    }
    // a plain file keeps its blank lines but the last line break
    size_t b = 0;
    for (size_t e2; (e2 = jb.find('\n', b)) != std::string::npos; b = e2 + 1) e.lines.push_back(text_tabs_as_blanks(jb.substr(b, e2 - b)));
    if (b < jb.size()) e.lines.push_back(text_tabs_as_blanks(jb.substr(b)));
    out.push_back(std::move(e));
    return true;
}

struct Planned {
    int year, month, day, index;
    EntryFile file;
};

std::string lines_text(size_t n) { return counted(n, "line"); }

// The same title (its padding aside) and the same lines.
bool same_text(const EntryFile& a, const EntryFile& b) {
    auto bare = [](std::string t) {
        while (!t.empty() && t.back() == ' ') t.pop_back();
        return t;
    };
    return a.lines == b.lines && bare(entry_title(a.head)) == bare(entry_title(b.head));
}

}  // namespace

int import_main(const Context& c, const std::vector<std::string>& args) {
    ParsedArgs a;
    if (!parse_args(args, {{"--dry-run", false}, {"--date", true}}, "import", c.err, a)) return 2;
    if (a.help) {
        std::fputs(kHelp, c.out);
        return 0;
    }
    bool dry = a.has("--dry-run");
    std::string date = a.value("--date");
    if (a.has("--date")) {
        int y, m, d;
        if (!parse_date(date, y, m, d)) {
            std::fprintf(c.err, "marubyeol import: bad --date %s (want YYYY-MM-DD, 1900 to 2099)\n", date.c_str());
            return 2;
        }
    }
    std::vector<std::string> inputs;
    for (const std::string& in : a.operands) inputs.push_back(c.path(in));
    if (inputs.empty()) {
        std::fputs("marubyeol import: give the files to import (see --help)\n", c.err);
        return 2;
    }
    // Everything is read before anything is written.
    std::vector<ImportEntry> entries;
    for (const std::string& in : inputs) {
        size_t unheld = 0;  // characters the diary cannot hold, written as '?'
        bool ok = dos::is_directory(in.c_str()) ? from_rednotebook(c, in, entries, unheld)
                                                : from_file(c, in, date, entries, unheld);
        if (!ok) return 2;
        if (unheld)
            std::fprintf(c.err, "marubyeol import: %s: %s the diary cannot hold written as '?'\n", in.c_str(),
                         counted(unheld, "character").c_str());
    }
    std::stable_sort(entries.begin(), entries.end(), [](const ImportEntry& a, const ImportEntry& b) {
        return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
    });
    // A dry run into a home that does not exist yet finds every index free.
    bool no_home = dry && !dos::is_directory(c.home.c_str());
    if (!no_home && !enter_home(c, !dry)) return 2;
    if (!no_home && !dry) {
        // An import cut short is completed before anything else, and what a killed
        // run left half written goes.
        if (!complete_cut_short_import(c, "import")) return 2;
        dos::remove_stale_temps(".", true);
        if (*Return_data_directory()) dos::remove_stale_temps(dos::resolve(Return_data_directory()));
    }
    // The diary directory's names, read once: an index is free when no name has it.
    const std::string probe = entry_path(2000, 1, 1, 1);
    const std::string dir_name = dos::dir_of(probe);
    const std::string dir = no_home ? "" : dos::resolve(dir_name.c_str());
    std::set<std::string> present;
    if (!no_home) {
        std::vector<std::string> names;
        dos::list_dir(dir.c_str(), names);
        present.insert(names.begin(), names.end());
    }
    // The entries each touched day held before this import, for telling what is there already.
    std::map<long, std::vector<EntryFile>> before;
    auto day_before = [&](int y, int m, int d) -> const std::vector<EntryFile>& {
        long key = long(y) * 10000 + m * 100 + d;
        auto it = before.find(key);
        if (it != before.end()) return it->second;
        std::vector<EntryFile>& v = before[key];
        for (int k = 1; k <= 9; ++k) {
            std::string name = entry_name(entry_number(y, m, d, k));
            EntryFile e;
            if (present.count(name) && entry_read_path(dir + "/" + name, e) == kEntryOk) v.push_back(std::move(e));
        }
        return v;
    };

    std::vector<Planned> plan;
    std::set<long> taken;  // entry numbers planned in this run
    int full = 0;
    std::string report;
    for (const ImportEntry& e : entries) {
        std::vector<std::string> lines;
        std::string title = fitted_title(e.title);
        std::string rest = e.title.substr(title.size());
        // a title longer than the header holds is kept whole as the first line
        if (rest.find_first_not_of(' ') != std::string::npos) text_cut_line(e.title, lines, false);
        for (const std::string& l : e.lines) text_cut_line(l, lines, false);
        NEWMARU head = e.has_head ? e.head : header_for_title(title);
        size_t parts = std::max<size_t>(1, (lines.size() + kMaxLines - 1) / kMaxLines);
        // The parts not on the day already (an import run twice adds nothing).
        std::vector<EntryFile> files;
        for (size_t p = 0; p < parts; ++p) {
            EntryFile f;
            f.head = head;
            size_t from = p * kMaxLines, to = std::min(lines.size(), from + kMaxLines);
            f.lines.assign(lines.begin() + long(from), lines.begin() + long(to));
            bool there = false;
            for (const EntryFile& old : day_before(e.year, e.month, e.day)) there |= same_text(old, f);
            if (!there) {
                files.push_back(std::move(f));
                continue;
            }
            char day[16];
            std::snprintf(day, sizeof day, "%04d-%02d-%02d", e.year, e.month, e.day);
            report += std::string("already there ") + day + " " + shown_title(entry_title(f.head)) + " (" +
                      lines_text(f.lines.size()) + ")\n";
        }
        std::vector<int> free;
        for (int k = 1; k <= 9 && free.size() < files.size(); ++k) {
            long num = entry_number(e.year, e.month, e.day, k);
            if (!taken.count(num) && !present.count(entry_name(num))) free.push_back(k);
        }
        if (free.size() < files.size()) {
            std::fprintf(c.err, "%04d-%02d-%02d: no free index for \"%s\" from %s; nothing of it is written\n", e.year,
                         e.month, e.day, shown_title(title).c_str(), e.source.c_str());
            ++full;
            continue;
        }
        for (size_t p = 0; p < files.size(); ++p) {
            taken.insert(entry_number(e.year, e.month, e.day, free[p]));
            plan.push_back(Planned{e.year, e.month, e.day, free[p], std::move(files[p])});
        }
    }
    if (!dry && !plan.empty() && !run_daily_backup(c)) {
        std::fputs("marubyeol import: the daily backup failed; nothing is written\n", c.err);
        return 2;
    }
    // All or nothing, across a crash too: the journal first, then the entries.
    std::vector<import_journal::Planned> writes;
    writes.reserve(plan.size());
    for (Planned& p : plan) {
        EntryRef r{p.year, p.month, p.day, p.index, ""};
        report += std::string(dry ? "would write " : "wrote ") + date_text(r) + " " + std::to_string(r.index) + " " +
                  shown_title(entry_title(p.file.head)) + " (" + lines_text(p.file.lines.size()) + ")\n";
        if (!dry) writes.push_back({entry_path(p.year, p.month, p.day, p.index), std::move(p.file)});
    }
    if (!writes.empty()) {
        make_parent_dirs(writes.front().name.c_str());
        std::string error;
        if (import_journal::write_all(writes, error) != 0) {
            // What was begun is completed now, or else by the next import or start.
            import_journal::Finished f = import_journal::finish();
            if (!f.found) {
                std::fprintf(c.err, "marubyeol import: %s; nothing is imported\n", error.c_str());
                return 2;
            }
            if (f.unreadable || f.not_placed) {
                std::fprintf(c.err, "marubyeol import: %s; the entries are not all in place yet: the next import or "
                                    "start of the program puts them there (%s)\n", error.c_str(), import_journal::kFile);
                return 2;
            }
        }
    }
    std::fputs(report.c_str(), c.out);
    if (!output_written(c, "import")) return 2;
    return full ? 1 : 0;
}
}  // namespace cli
