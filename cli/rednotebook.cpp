#include "cli/rednotebook.h"

#include "cli/json.h"

#include <algorithm>
#include <cstdint>

namespace cli {
namespace {
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// YAML line folding of a quoted scalar's raw text: a line break becomes a space,
// n empty lines become n line breaks. In double quotes a '\' at a line's end
// joins the lines without a space.
std::string fold(const std::string& raw, bool dq) {
    std::vector<std::string> parts;
    size_t b = 0;
    for (size_t e; (e = raw.find('\n', b)) != std::string::npos; b = e + 1) parts.push_back(raw.substr(b, e - b));
    parts.push_back(raw.substr(b));
    std::string out;
    int breaks = -1;  // -1: first line
    bool glue = false;
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string p = parts[i];
        if (i > 0) p = p.substr(std::min(p.size(), p.find_first_not_of(" \t")));
        if (i + 1 < parts.size()) {
            size_t e = p.find_last_not_of(" \t");
            p = e == std::string::npos ? "" : p.substr(0, e + 1);
        }
        if (breaks >= 0 && p.empty() && i + 1 < parts.size()) {
            ++breaks;
            continue;
        }
        if (breaks == 0 && !glue) out += ' ';
        if (breaks > 0) out.append(size_t(breaks), '\n');
        glue = false;
        if (dq && !p.empty() && p.back() == '\\') {
            size_t n = p.size() - p.find_last_not_of('\\') - 1;
            if (p.find_last_not_of('\\') == std::string::npos) n = p.size();
            if (n % 2 == 1) {
                p.pop_back();
                glue = true;
            }
        }
        out += p;
        breaks = 0;
    }
    return out;
}

bool unescape(const std::string& s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') { out.push_back(s[i]); continue; }
        if (++i >= s.size()) return false;
        char e = s[i];
        int hexlen = e == 'x' ? 2 : e == 'u' ? 4 : e == 'U' ? 8 : 0;
        if (hexlen) {
            if (i + size_t(hexlen) >= s.size()) return false;
            uint32_t v = 0;
            for (int k = 1; k <= hexlen; ++k) {
                char c = s[i + size_t(k)];
                int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
                if (d < 0) return false;
                v = v << 4 | uint32_t(d);
            }
            i += size_t(hexlen);
            json::append_utf8(out, v);
            continue;
        }
        switch (e) {
        case 'n': out += '\n'; break;
        case 't': case '\t': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '0': break;
        case ' ': out += ' '; break;
        case '"': out += '"'; break;
        case '/': out += '/'; break;
        case '\\': out += '\\'; break;
        case 'N': out += "\xC2\x85"; break;
        case '_': out += "\xC2\xA0"; break;
        default: return false;
        }
    }
    return true;
}

// Reads the scalar at s[p] (after "text:"); `flow` inside { }.
bool scalar(const std::string& s, size_t p, bool flow, size_t key_indent, std::string& out, std::string& error) {
    while (p < s.size() && (s[p] == ' ' || s[p] == '\t')) ++p;
    if (p >= s.size()) { out.clear(); return true; }
    char q = s[p];
    if (q == '\'' || q == '"') {
        std::string raw;
        for (size_t i = p + 1; i < s.size(); ++i) {
            char c = s[i];
            if (q == '\'' && c == '\'') {
                if (i + 1 < s.size() && s[i + 1] == '\'') { raw += "''"; ++i; continue; }
                std::string f = fold(raw, false), o;
                for (size_t k = 0; k < f.size(); ++k) {
                    o.push_back(f[k]);
                    if (f[k] == '\'' && k + 1 < f.size() && f[k + 1] == '\'') ++k;
                }
                out = o;
                return true;
            }
            if (q == '"' && c == '\\' && i + 1 < s.size()) { raw += c; raw += s[++i]; continue; }
            if (q == '"' && c == '"') {
                if (!unescape(fold(raw, true), out)) { error = "a bad escape in a quoted text"; return false; }
                return true;
            }
            raw += c;
        }
        error = "a quoted text without its end";
        return false;
    }
    if (q == '|' || q == '>') {
        char chomp = p + 1 < s.size() && (s[p + 1] == '-' || s[p + 1] == '+') ? s[p + 1] : ' ';
        size_t nl = s.find('\n', p);
        std::vector<std::string> lines;
        size_t indent = std::string::npos;
        for (size_t b = nl == std::string::npos ? s.size() : nl + 1; b < s.size();) {
            size_t e = s.find('\n', b);
            if (e == std::string::npos) e = s.size();
            std::string l = s.substr(b, e - b);
            size_t ind = l.find_first_not_of(' ');
            if (ind != std::string::npos) {
                if (ind <= key_indent) break;
                if (indent == std::string::npos) indent = ind;
                if (ind < indent) break;
            }
            lines.push_back(l);
            b = e + 1;
        }
        out.clear();
        for (std::string& l : lines) out += (l.size() > indent ? l.substr(indent) : std::string()) + "\n";
        if (chomp != '+') while (!out.empty() && out.back() == '\n') out.pop_back();
        if (chomp == ' ' && !lines.empty()) out += '\n';
        return true;
    }
    // A plain text goes on over the lines under it: in a block mapping those
    // indented deeper than its key, in a flow mapping up to its ',' or '}'.
    // A comment ends it.
    std::string raw;
    for (size_t b = p, first = 1; b < s.size(); first = 0) {
        size_t e = s.find('\n', b);
        if (e == std::string::npos) e = s.size();
        std::string l = s.substr(b, e - b);
        b = e + 1;
        size_t ind = l.find_first_not_of(' ');
        if (!first && !flow && ind != std::string::npos && ind <= key_indent) break;
        size_t hash = l.find(" #");
        size_t end = flow ? l.find_first_of(",}") : std::string::npos;
        bool last = hash != std::string::npos || end != std::string::npos;
        if (last) l.resize(std::min(hash, end));
        if (!first) raw += '\n';
        raw += l;
        if (last) break;
    }
    // empty lines before the next key are not part of it
    while (!raw.empty() && (raw.back() == '\n' || raw.back() == ' ' || raw.back() == '\t')) raw.pop_back();
    out = trim(fold(raw, false));
    return true;
}
}  // namespace

bool rednotebook_month(const std::string& y, std::vector<std::pair<int, std::string>>& days, std::string& error) {
    // day keys stand at the start of a line: "12:" or "'12':"
    std::vector<std::pair<int, size_t>> keys;
    for (size_t b = 0; b < y.size();) {
        size_t e = y.find('\n', b);
        if (e == std::string::npos) e = y.size();
        size_t p = b;
        if (p < e && y[p] == '\'') ++p;
        int day = 0, digits = 0;
        while (p < e && y[p] >= '0' && y[p] <= '9' && digits < 3) day = day * 10 + (y[p++] - '0'), ++digits;
        if (p < e && y[p] == '\'') ++p;
        if (digits && p < e && y[p] == ':' && day >= 1 && day <= 31) keys.emplace_back(day, p + 1);
        b = e + 1;
    }
    for (size_t k = 0; k < keys.size(); ++k) {
        size_t from = keys[k].second;
        size_t to = k + 1 < keys.size() ? y.rfind('\n', keys[k + 1].second) : y.size();
        std::string chunk = y.substr(from, to - from);
        // the "text" key of the day's mapping, flow or block
        size_t at = std::string::npos;
        for (size_t p = chunk.find("text:"); p != std::string::npos; p = chunk.find("text:", p + 1)) {
            char before = p ? chunk[p - 1] : ' ';
            if (before == '{' || before == ',' || before == ' ' || before == '\n') { at = p; break; }
        }
        if (at == std::string::npos) continue;  // a day with only categories
        size_t line_start = chunk.rfind('\n', at);
        line_start = line_start == std::string::npos ? 0 : line_start + 1;
        bool flow = chunk.find('{') != std::string::npos && chunk.find('{') < at;
        std::string text;
        if (!scalar(chunk, at + 5, flow, at - line_start, text, error)) {
            error = "day " + std::to_string(keys[k].first) + ": " + error;
            return false;
        }
        days.emplace_back(keys[k].first, text);
    }
    return true;
}
}  // namespace cli
