// Writes the table of Johab's 4,888 Hanja (lead bytes 0xE0..0xF9, in code order,
// which is KS X 1001's order): each one's code point as glibc's iconv decodes it,
// its unified form (a compatibility ideograph stands for a character KS X 1001
// repeats under another reading), and the readings as runs of the code order.
//
// KS X 1001 sorts its Hanja by reading. The reading of each place is taken from
// libhangul's Hanja table: the readings it gives the character, the one that keeps
// the order of readings going. Where two readings would both keep it (a character
// at the border of two runs), the one that also keeps the code points of its run
// ascending wins, as a run is in radical order and so, mostly, in code point order.
#include <hangul.h>
#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {
constexpr int kCount = 4888;

[[noreturn]] void die(const std::string& m) {
    std::fprintf(stderr, "johab_hanja: %s\n", m.c_str());
    std::exit(1);
}

uint16_t code_of(int i) {
    int lead = 0xE0 + i / 188, t = i % 188;
    return uint16_t(lead << 8 | (t < 78 ? 0x31 + t : 0x91 + t - 78));
}

std::string utf8(uint32_t cp) {
    std::string s;
    if (cp < 0x80) s += char(cp);
    else if (cp < 0x800) { s += char(0xC0 | cp >> 6); s += char(0x80 | (cp & 0x3F)); }
    else if (cp < 0x10000) {
        s += char(0xE0 | cp >> 12); s += char(0x80 | (cp >> 6 & 0x3F)); s += char(0x80 | (cp & 0x3F));
    } else {
        s += char(0xF0 | cp >> 18); s += char(0x80 | (cp >> 12 & 0x3F));
        s += char(0x80 | (cp >> 6 & 0x3F)); s += char(0x80 | (cp & 0x3F));
    }
    return s;
}

// The one code point of a UTF-8 text of one character, or 0.
uint32_t single(const char* s) {
    const unsigned char* u = reinterpret_cast<const unsigned char*>(s);
    size_t n = std::strlen(s);
    if (n == 3 && (u[0] & 0xF0) == 0xE0) return uint32_t(u[0] & 0x0F) << 12 | uint32_t(u[1] & 0x3F) << 6 | (u[2] & 0x3F);
    if (n == 4 && (u[0] & 0xF8) == 0xF0)
        return uint32_t(u[0] & 0x07) << 18 | uint32_t(u[1] & 0x3F) << 12 | uint32_t(u[2] & 0x3F) << 6 | (u[3] & 0x3F);
    return 0;
}

// Compatibility ideographs and their unified forms, from the Unicode data.
std::map<uint32_t, uint32_t> compat_forms(const char* path) {
    FILE* f = std::fopen(path, "r");
    if (!f) die(std::string("cannot open ") + path + " (install the Debian package unicode-data)");
    std::map<uint32_t, uint32_t> m;
    char line[512];
    while (std::fgets(line, sizeof line, f)) {
        uint32_t cp = uint32_t(std::strtoul(line, nullptr, 16));
        if (cp < 0xF900 || cp > 0xFAFF) continue;
        // field 5: the decomposition
        const char* p = line;
        for (int k = 0; k < 5 && p; ++k) { p = std::strchr(p, ';'); if (p) ++p; }
        if (p && *p != ';') m[cp] = uint32_t(std::strtoul(p, nullptr, 16));
    }
    std::fclose(f);
    if (m.size() < 300) die(std::string(path) + " does not look like UnicodeData.txt");
    return m;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) { std::fprintf(stderr, "usage: johab_hanja UnicodeData.txt OUT.inc\n"); return 2; }
    auto compat = compat_forms(argv[1]);

    iconv_t cd = iconv_open("UTF-32LE", "JOHAB");
    if (cd == iconv_t(-1)) die("iconv cannot read JOHAB");
    std::vector<uint32_t> cp(kCount), uni(kCount);
    for (int i = 0; i < kCount; ++i) {
        uint16_t c = code_of(i);
        char in[2] = {char(c >> 8), char(c & 0xFF)};
        uint32_t out = 0;
        char* ip = in; size_t il = 2;
        char* op = reinterpret_cast<char*>(&out); size_t ol = 4;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &ip, &il, &op, &ol) == size_t(-1) || ol != 0) die("iconv does not decode a Hanja code");
        cp[i] = out;
        auto it = compat.find(out);
        uni[i] = it == compat.end() ? out : it->second;
    }
    iconv_close(cd);
    // Johab decodes no code past the 4,888 in the Hanja rows.
    if (std::set<uint32_t>(cp.begin(), cp.end()).size() != size_t(kCount)) die("two Hanja codes decode alike");

    HanjaTable* table = hanja_table_load(nullptr);
    if (!table) die("libhangul's Hanja table cannot be loaded (install libhangul-data)");
    std::map<uint32_t, std::vector<uint32_t>> readings;  // unified form -> its readings, ascending
    for (uint32_t s = 0xAC00; s <= 0xD7A3; ++s) {
        HanjaList* l = hanja_table_match_exact(table, utf8(s).c_str());
        if (!l) continue;
        for (int k = 0, n = hanja_list_get_size(l); k < n; ++k) {
            uint32_t h = single(hanja_list_get_nth_value(l, unsigned(k)));
            if (h) readings[h].push_back(s);
        }
        hanja_list_delete(l);
    }
    hanja_table_delete(table);

    auto choices = [&](int i) -> const std::vector<uint32_t>& {
        static const std::vector<uint32_t> none;
        auto it = readings.find(uni[i]);
        return it == readings.end() ? none : it->second;
    };
    std::vector<uint32_t> fwd(kCount), back(kCount);
    uint32_t cur = 0xAC00;
    for (int i = 0; i < kCount; ++i) {
        const auto& c = choices(i);
        auto it = std::lower_bound(c.begin(), c.end(), cur);
        if (it == c.end()) die("no reading keeps the order at place " + std::to_string(i));
        fwd[i] = cur = *it;
    }
    cur = 0xD7A3;
    for (int i = kCount - 1; i >= 0; --i) {
        const auto& c = choices(i);
        auto it = std::upper_bound(c.begin(), c.end(), cur);
        if (it == c.begin()) die("no reading keeps the order at place " + std::to_string(i));
        back[i] = cur = *--it;
    }
    std::vector<uint32_t> rd = fwd;
    for (int i = 0; i < kCount; ++i) {
        if (fwd[i] == back[i]) continue;
        // fwd[i] joins the run before, back[i] the run after.
        bool after_prev = i > 0 && fwd[i - 1] == fwd[i] && uni[i - 1] < uni[i];
        bool before_next = i + 1 < kCount && back[i + 1] == back[i] && uni[i] < uni[i + 1];
        if (before_next && !after_prev) rd[i] = back[i];
    }
    for (int i = 1; i < kCount; ++i)
        if (rd[i] < rd[i - 1]) die("readings out of order");

    std::string tmp = std::string(argv[2]) + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "w");
    if (!f) { std::perror(tmp.c_str()); return 1; }
    std::fprintf(f, "// Generated by tools/gen/johab_hanja.cpp. Johab's Hanja in code order.\n");
    std::fprintf(f, "namespace johab::hanja_data {\n");
    std::fprintf(f, "// The code point of each, and its unified form.\ninline constexpr uint32_t kCp[%d] = {\n", kCount);
    for (int i = 0; i < kCount; ++i) std::fprintf(f, "0x%X,%s", cp[i], i % 12 == 11 ? "\n" : "");
    std::fprintf(f, "};\ninline constexpr uint32_t kUnified[%d] = {\n", kCount);
    for (int i = 0; i < kCount; ++i) std::fprintf(f, "0x%X,%s", uni[i], i % 12 == 11 ? "\n" : "");
    std::fprintf(f, "};\n// Runs of one reading: the first place and the reading's code point.\n");
    std::fprintf(f, "struct Run { uint16_t first; uint16_t reading; };\ninline constexpr Run kRuns[] = {\n");
    int runs = 0;
    for (int i = 0; i < kCount; ++i)
        if (i == 0 || rd[i] != rd[i - 1]) { std::fprintf(f, "{%d, 0x%X},%s", i, rd[i], ++runs % 8 == 0 ? "\n" : ""); }
    std::fprintf(f, "};\n}  // namespace johab::hanja_data\n");
    if (std::fclose(f) != 0 || std::rename(tmp.c_str(), argv[2]) != 0) { std::perror(argv[2]); return 1; }
    std::printf("johab_hanja: %d Hanja, %d readings\n", kCount, runs);
    return 0;
}
