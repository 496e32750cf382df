#include "johab.h"

#include <algorithm>
#include <array>

#include "johab_hanja.inc"

namespace johab {
namespace {

int medial_index(int code) {
    for (int i = 0; i < 21; ++i)
        if (kMedialCode[i] == code) return i;
    return -1;
}

int final_index(int code) {
    if (code == 1) return 0;
    if (code >= 2 && code <= 17) return code - 1;
    if (code >= 19 && code <= 29) return code - 2;
    return -1;
}

void put_utf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | cp >> 6);
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | cp >> 12);
        out += char(0x80 | (cp >> 6 & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | cp >> 18);
        out += char(0x80 | (cp >> 12 & 0x3F));
        out += char(0x80 | (cp >> 6 & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

}  // namespace

uint16_t hanja_from_unicode(uint32_t cp) {
    // The 4,888 code points, sorted, with their places.
    static const auto sorted = [] {
        std::array<std::pair<uint32_t, uint16_t>, std::size(hanja_data::kCp)> a{};
        for (size_t i = 0; i < a.size(); ++i) a[i] = {hanja_data::kCp[i], uint16_t(i)};
        std::sort(a.begin(), a.end());
        return a;
    }();
    auto it = std::lower_bound(sorted.begin(), sorted.end(), std::pair<uint32_t, uint16_t>{cp, 0});
    if (it == sorted.end() || it->first != cp) return 0;
    return hanja_code(it->second);
}

uint32_t to_unicode(uint16_t code) {
    if (code & 0x8000 && (code >> 8) <= 0xD3) {
        int cho = (code >> 10 & 31), jung = (code >> 5 & 31), jong = code & 31;
        int mi = medial_index(jung), fi = final_index(jong);
        if (cho >= 2 && cho <= 20 && mi >= 0 && fi >= 0)
            return 0xAC00 + uint32_t(((cho - 2) * 21 + mi) * 28 + fi);
        // lone jamo: exactly one part present
        if (cho >= 2 && cho <= 20 && jung == 2 && jong == 1) {
            for (int i = 0; i < 30; ++i)
                if (kCompatInitial[i] == cho - 2) return 0x3131 + uint32_t(i);
        }
        if (cho == 1 && mi >= 0 && jong == 1) return 0x314F + uint32_t(mi);
        if (cho == 1 && jung == 2 && fi > 0) {
            for (int i = 0; i < 30; ++i)
                if (kCompatInitial[i] < 0 && kCompatFinal[i] == fi) return 0x3131 + uint32_t(i);
            for (int i = 0; i < 30; ++i)
                if (kCompatFinal[i] == fi) return 0x3131 + uint32_t(i);
        }
        if (cho == 1 && jung == 2 && jong == 1) return 0x3164;  // Hangul filler
        return 0;
    }
    if (in_hanja_rows(code)) {
        int i = hanja_index(code);
        return i < 0 ? 0 : hanja_data::kCp[i];
    }
    if ((code >> 8) < 0xD8 || (code >> 8) > 0xDE) return 0;  // the symbol rows
    for (size_t i = 0; i < kSymbolCount; ++i)
        if (kSymbols[i].code == code) return kSymbols[i].cp;
    return 0;
}

std::string from_utf8(std::string_view s, char repl, size_t* replaced) {
    size_t n = 0;
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const utf8::Char ch = utf8::decode(s.data(), s.size(), i);
        if (ch.read == utf8::Read::Cut) { out += repl; ++n; break; }
        if (ch.read == utf8::Read::Bad) { out += repl; ++n; ++i; continue; }
        const uint32_t cp = ch.cp;
        i += ch.len;
        if (cp < 0x80) { out += char(cp); continue; }
        uint16_t j = from_unicode(cp);
        if (j == 0) { out += repl; ++n; continue; }
        out += char(j >> 8);
        out += char(j & 0xFF);
    }
    if (replaced) *replaced = n;
    return out;
}

std::string to_utf8(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) { out += char(c); ++i; continue; }
        if (i + 1 < s.size()) {
            uint32_t cp = to_unicode(uint16_t(c << 8 | static_cast<unsigned char>(s[i + 1])));
            if (cp) { put_utf8(out, cp); i += 2; continue; }
        }
        put_utf8(out, 0xFFFD);
        ++i;
    }
    return out;
}

bool valid_utf8(std::string_view s, bool cut_end) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) { ++i; continue; }
        if (c < 0xC2 || c > 0xF4) return false;  // C0, C1: overlong; above F4: past U+10FFFF
        const utf8::Char ch = utf8::decode(s.data(), s.size(), i);
        if (ch.read == utf8::Read::Cut) return cut_end;
        if (ch.read == utf8::Read::Bad) return false;
        const size_t len = ch.len;
        const uint32_t cp = ch.cp;
        if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += len;
    }
    return true;
}

std::string_view cut(std::string_view s, size_t max) {
    size_t i = 0;
    while (i < s.size()) {
        size_t len = is_lead(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
        if (i + len > max) break;
        i += len;
    }
    return s.substr(0, i);
}

bool valid(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) { ++i; continue; }
        if (i + 1 >= s.size()) return false;
        if (!to_unicode(uint16_t(c << 8 | static_cast<unsigned char>(s[i + 1])))) return false;
        i += 2;
    }
    return true;
}

}  // namespace johab
