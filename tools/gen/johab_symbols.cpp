// Writes the table of non-Hangul Johab symbols (lead bytes 0xD8..0xDE) with their
// Unicode code points, as found by glibc's iconv. Used by platform/johab.h.
#include <iconv.h>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include <algorithm>

int main(int argc, char** argv) {
    if (argc != 2) { std::fprintf(stderr, "usage: johab_symbols OUT.inc\n"); return 2; }
    iconv_t cd = iconv_open("UTF-32LE", "JOHAB");
    if (cd == (iconv_t)-1) { std::perror("iconv_open JOHAB"); return 1; }
    std::vector<std::pair<uint32_t, uint16_t>> rows;
    for (int lead = 0xD8; lead <= 0xDE; ++lead) {
        for (int trail = 0x31; trail <= 0xFE; ++trail) {
            char in[2] = {char(lead), char(trail)};
            uint32_t out = 0;
            char* ip = in; size_t il = 2;
            char* op = reinterpret_cast<char*>(&out); size_t ol = 4;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &ip, &il, &op, &ol) == (size_t)-1 || il != 0 || ol != 0) continue;
            if (out < 0x80) continue;
            rows.push_back({out, uint16_t(lead << 8 | trail)});
        }
    }
    iconv_close(cd);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end(),
                           [](auto& a, auto& b) { return a.first == b.first; }), rows.end());
    std::string tmp = std::string(argv[1]) + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "w");
    if (!f) { std::perror(tmp.c_str()); return 1; }
    std::fprintf(f, "// Generated: Unicode code point, Johab code. Sorted by code point.\n");
    for (auto& r : rows) std::fprintf(f, "{0x%X, 0x%04X},\n", r.first, r.second);
    if (std::fclose(f) != 0 || std::rename(tmp.c_str(), argv[1]) != 0) { std::perror(argv[1]); return 1; }
    return rows.empty() ? 1 : 0;
}
