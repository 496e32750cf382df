#include "cli/markdown.h"

#include <cstring>

#include "cli/common.h"
#include "diary/weather.h"
#include "platform/johab.h"

namespace cli {
namespace {
constexpr char kHeadMark[] = "<!-- marubyeol header ";
constexpr char kDayMark[] = "<!-- marubyeol day ";

// The number after `key` in a day line, or 0.
int16_t day_field(const std::string& line, const char* key) {
    size_t p = line.find(key);
    if (p == std::string::npos) return 0;
    p += std::strlen(key);
    int v = 0;
    for (int n = 0; p < line.size() && line[p] >= '0' && line[p] <= '9' && n < 4; ++p, ++n) v = v * 10 + (line[p] - '0');
    return int16_t(v);
}

std::vector<std::string> split_lines(const std::string& s) {
    std::vector<std::string> v;
    size_t b = 0;
    for (;;) {
        size_t e = s.find('\n', b);
        if (e == std::string::npos) {
            if (b < s.size()) v.push_back(s.substr(b));
            return v;
        }
        v.push_back(s.substr(b, e - b));
        b = e + 1;
    }
}

// "# YYYY-MM-DD N title" (title may be missing): the date text, number and title.
bool heading(const std::string& l, std::string& date, std::string& title) {
    if (l.size() < 14 || l.compare(0, 2, "# ") != 0 || l[12] != ' ') return false;
    date = l.substr(2, 10);
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (date[size_t(i)] < '0' || date[size_t(i)] > '9') return false;
    if (date[4] != '-' || date[7] != '-') return false;
    size_t p = 13;
    if (p >= l.size() || l[p] < '1' || l[p] > '9') return false;
    while (p < l.size() && l[p] >= '0' && l[p] <= '9') ++p;
    if (p < l.size() && l[p] != ' ') return false;
    title = p < l.size() ? l.substr(p + 1) : std::string();
    return true;
}

int hex(char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}
}  // namespace

std::string fitted_title(const std::string& t) {
    size_t n = 0;
    while (n < t.size()) {
        size_t len = johab::is_lead(static_cast<unsigned char>(t[n])) && n + 1 < t.size() ? 2 : 1;
        if (n + len > size_t(kTitleMax)) break;
        n += len;
    }
    return t.substr(0, n);
}

NEWMARU header_for_title(const std::string& t) {
    NEWMARU h{};
    std::string f = fitted_title(t);
    std::memcpy(h.title, f.data(), f.size());
    return h;
}

namespace {
bool is_hex(char c) { return hex(c) >= 0; }
// "\\xHH" at text[i].
bool escape_at(std::string_view t, size_t i) {
    return i + 3 < t.size() && t[i] == '\\' && t[i + 1] == 'x' && is_hex(t[i + 2]) && is_hex(t[i + 3]);
}
void put_escape(std::string& o, unsigned char b) {
    static const char digits[] = "0123456789ABCDEF";
    o += "\\x";
    o += digits[b >> 4];
    o += digits[b & 15];
}
}  // namespace

std::string header_hex(const NEWMARU& head) {
    const unsigned char* b = reinterpret_cast<const unsigned char*>(&head);
    static const char digits[] = "0123456789abcdef";
    std::string o;
    for (size_t i = 0; i < sizeof head; ++i) o += {digits[b[i] >> 4], digits[b[i] & 15]};
    return o;
}

bool header_from_hex(std::string_view hex_text, NEWMARU& head) {
    if (hex_text.size() < 2 * sizeof head) return false;
    NEWMARU h;
    unsigned char* b = reinterpret_cast<unsigned char*>(&h);
    for (size_t k = 0; k < sizeof h; ++k) {
        int hi = hex(hex_text[2 * k]), lo = hex(hex_text[2 * k + 1]);
        if (hi < 0 || lo < 0) return false;
        b[k] = static_cast<unsigned char>(hi << 4 | lo);
    }
    head = h;
    return true;
}

std::string escape_text(std::string_view jb) {
    std::string o;
    o.reserve(jb.size() * 3 / 2);
    for (size_t i = 0; i < jb.size();) {
        const unsigned char c = static_cast<unsigned char>(jb[i]);
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && !johab::is_lead(c)) || escape_at(jb, i)) {
            put_escape(o, c);
            ++i;
        } else if (c < 0x80) {
            o += char(c);
            ++i;
        } else {
            // a two-byte character that UTF-8 gives back as the same two bytes
            const uint16_t code = i + 1 < jb.size() ? uint16_t(c << 8 | static_cast<unsigned char>(jb[i + 1])) : 0;
            const uint32_t cp = code ? johab::to_unicode(code) : 0;
            if (cp && johab::from_unicode(cp) == code) {
                o += johab::to_utf8(jb.substr(i, 2));
                i += 2;
            } else {
                put_escape(o, c);
                ++i;
            }
        }
    }
    return o;
}

std::string unescape_text(std::string_view jb) {
    std::string o;
    o.reserve(jb.size());
    for (size_t i = 0; i < jb.size();) {
        if (escape_at(jb, i)) {
            o += char(hex(jb[i + 2]) << 4 | hex(jb[i + 3]));
            i += 4;
        } else if (jb[i] == '\t') {
            o.append(6, ' ');  // a TAB typed in the file, as a text file's
            ++i;
        } else {
            const size_t len = johab::is_lead(static_cast<unsigned char>(jb[i])) && i + 1 < jb.size() ? 2 : 1;
            o.append(jb.substr(i, len));
            i += len;
        }
    }
    return o;
}

std::string markdown_entry(const std::string& date, int index, const EntryFile& e) {
    std::string title = entry_title(e.head);
    NEWMARU plain = header_for_title(title);
    // the day's weather and mood alone get a line a person can read
    const int weather = weather_code_of(e.head), mood = mood_code_of(e.head);
    NEWMARU day = plain;
    day.weather = int16_t(weather);
    day.condition = int16_t(mood);
    const bool has_day = weather || mood;
    bool odd = std::memcmp(&day, &e.head, sizeof day) != 0;
    std::string o = "# " + date + " " + std::to_string(index) + " " + escape_text(title) + "\n";
    if (odd) {
        o += kHeadMark + header_hex(e.head) + " -->\n";
    } else if (has_day) {
        o += kDayMark;
        if (weather) o += "weather " + std::to_string(weather) + " " + johab::to_utf8(weather_name(weather));
        if (weather && mood) o += ", ";
        if (mood) o += "mood " + std::to_string(mood) + " " + johab::to_utf8(mood_name(mood));
        o += " -->\n";
    }
    o += "\n";
    for (const std::string& l : e.lines) {
        std::string u = escape_text(l);
        if (!u.empty() && (u[0] == '#' || u[0] == '\\')) o += '\\';
        o += u;
        o += '\n';
    }
    o += "\n";
    return o;
}

bool markdown_shaped(const std::string& jb) {
    std::string d, t;
    for (const std::string& l : split_lines(jb))
        if (heading(l, d, t)) return true;
    return false;
}

bool markdown_parse(const std::string& jb, std::vector<ImportEntry>& out, std::vector<std::string>& stray,
                    std::string& error) {
    std::vector<std::string> lines = split_lines(jb);
    stray.clear();
    bool stray_text = false;
    ImportEntry* cur = nullptr;
    size_t body_from = 0;
    auto finish = [&](size_t end) {
        if (!cur) return;
        // the empty line that ends the entry is not one of its lines
        if (end > body_from && lines[end - 1].empty()) --end;
        for (size_t i = body_from; i < end; ++i) {
            std::string& l = lines[i];
            if (l.size() >= 2 && l[0] == '\\' && (l[1] == '#' || l[1] == '\\')) l.erase(0, 1);
            cur->lines.push_back(unescape_text(l));
        }
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string date, title;
        if (!heading(lines[i], date, title)) {
            if (!cur) {
                stray_text |= lines[i].find_first_not_of(" \t") != std::string::npos;
                stray.push_back(lines[i]);
            }
            continue;
        }
        finish(i);
        ImportEntry e;
        if (!parse_date(date, e.year, e.month, e.day, true)) {
            error = "bad date in the heading " + johab::to_utf8(lines[i]);
            return false;
        }
        e.title = title = unescape_text(title);
        size_t next = i + 1;
        if (next < lines.size() && lines[next].compare(0, sizeof kHeadMark - 1, kHeadMark) == 0) {
            const bool ok = header_from_hex(std::string_view(lines[next]).substr(sizeof kHeadMark - 1), e.head);
            e.has_head = ok;
            ++next;
            // a heading whose title was edited after the export: its title wins
            if (ok && entry_title(e.head) != title) {
                std::string f = fitted_title(title);
                std::memset(e.head.title, 0, sizeof e.head.title);
                std::memcpy(e.head.title, f.data(), f.size());
            }
        }
        if (!e.has_head && next < lines.size() && lines[next].compare(0, sizeof kDayMark - 1, kDayMark) == 0) {
            const std::string& m = lines[next];
            e.head = header_for_title(title);
            e.head.weather = int16_t(weather_code(day_field(m, "weather ")));
            e.head.condition = int16_t(mood_code(day_field(m, "mood ")));
            e.has_head = true;
            ++next;
        }
        if (next < lines.size() && lines[next].empty()) ++next;
        out.push_back(std::move(e));
        cur = &out.back();
        body_from = next;
        i = next - 1;
    }
    finish(lines.size());
    if (!stray_text) stray.clear();
    return true;
}
}  // namespace cli
