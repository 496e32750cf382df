// Johab (KSSM) text: every string the program shows or stores is Johab bytes.
// Source code writes texts as UTF-8 literals with the J("...") macro; they are
// turned into Johab at compile time, and a character Johab cannot hold stops the build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "utf8.h"

namespace johab {

struct SymbolRow { uint32_t cp; uint16_t code; };
inline constexpr SymbolRow kSymbols[] = {
#include "johab_symbols.inc"
};
inline constexpr size_t kSymbolCount = sizeof(kSymbols) / sizeof(kSymbols[0]);

// 5-bit medial codes for jungseong index 0..20 (ㅏ..ㅣ).
inline constexpr uint8_t kMedialCode[21] = {3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15,
                                            18, 19, 20, 21, 22, 23, 26, 27, 28, 29};
// 5-bit final code for jongseong index 0..27 (0 = none).
constexpr uint8_t final_code(int jong) { return uint8_t(jong == 0 ? 1 : jong <= 16 ? jong + 1 : jong + 2); }
constexpr uint16_t syllable(int cho, int jung, int jong) {
    return uint16_t(0x8000 | (cho + 2) << 10 | kMedialCode[jung] << 5 | final_code(jong));
}

// Compatibility jamo U+3131..U+314E: initial index, or -1, and final index, or 0.
inline constexpr int8_t kCompatInitial[30] = {0, 1, -1, 2, -1, -1, 3, 4, 5, -1, -1, -1, -1, -1, -1,
                                              -1, 6, 7, 8, -1, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
inline constexpr int8_t kCompatFinal[30] = {1, 2, 3, 4, 5, 6, 7, 0, 8, 9, 10, 11, 12, 13, 14,
                                            15, 16, 17, 0, 18, 19, 20, 21, 22, 0, 23, 24, 25, 26, 27};

// The Hanja: Johab code of a code point (a compatibility ideograph gives the code
// of the reading it stands for), or 0.
uint16_t hanja_from_unicode(uint32_t cp);
// True for a code in the Hanja rows (lead bytes 0xE0..0xF9), named or not.
constexpr bool in_hanja_rows(uint16_t code) { return (code >> 8) >= 0xE0 && (code >> 8) <= 0xF9; }
// The Hanja rows hold 188 codes a lead byte (trail bytes 0x31..0x7E, 0x91..0xFE),
// 4,888 in all, in KS X 1001's order: a code's place in that order, or -1.
inline constexpr int kHanjaCount = 4888;
constexpr int hanja_index(uint16_t code) {
    if (!in_hanja_rows(code)) return -1;
    int t = code & 0xFF, col = t >= 0x31 && t <= 0x7E ? t - 0x31 : t >= 0x91 && t <= 0xFE ? t - 0x91 + 78 : -1;
    return col < 0 ? -1 : ((code >> 8) - 0xE0) * 188 + col;
}
constexpr uint16_t hanja_code(int index) {
    int t = index % 188;
    return uint16_t((0xE0 + index / 188) << 8 | (t < 78 ? 0x31 + t : 0x91 + t - 78));
}

// Johab code of a Unicode code point, or 0 when Johab has none. ASCII is not handled
// here. Hanja are not found while compiling (a J() literal cannot hold them).
constexpr uint16_t from_unicode(uint32_t cp) {
    if (cp >= 0xAC00 && cp <= 0xD7A3) {
        uint32_t s = cp - 0xAC00;
        return syllable(int(s / 588), int(s / 28 % 21), int(s % 28));
    }
    if (cp >= 0x3131 && cp <= 0x314E) {
        int i = int(cp - 0x3131);
        if (kCompatInitial[i] >= 0) return uint16_t(0x8000 | (kCompatInitial[i] + 2) << 10 | 2 << 5 | 1);
        return uint16_t(0x8000 | 1 << 10 | 2 << 5 | final_code(kCompatFinal[i]));
    }
    if (cp >= 0x314F && cp <= 0x3163) return uint16_t(0x8000 | 1 << 10 | kMedialCode[cp - 0x314F] << 5 | 1);
    size_t lo = 0, hi = kSymbolCount;
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        if (kSymbols[mid].cp < cp) lo = mid + 1; else hi = mid;
    }
    if (lo < kSymbolCount && kSymbols[lo].cp == cp) return kSymbols[lo].code;
    if (std::is_constant_evaluated()) return 0;
    return hanja_from_unicode(cp);
}

// Unicode code point of a 2-byte Johab code, or 0 when it names nothing.
uint32_t to_unicode(uint16_t code);

// True when byte b starts a 2-byte Johab character.
constexpr bool is_lead(unsigned char b) { return b >= 0x84 && b != 0xFF; }

// UTF-8 text to Johab; characters Johab cannot hold become `repl` (counted in
// `*replaced` when given).
std::string from_utf8(std::string_view utf8, char repl = '?', size_t* replaced = nullptr);
// Johab text to UTF-8; bytes that are no valid Johab become U+FFFD.
std::string to_utf8(std::string_view jb);
// True when the bytes are strict UTF-8 (no overlong forms, no surrogates); with
// `cut_end`, an incomplete sequence at the very end is allowed (a file cut short).
bool valid_utf8(std::string_view s, bool cut_end = false);
// The longest start of the Johab text within `max` bytes that ends on a character's end.
std::string_view cut(std::string_view jb, size_t max);
// True when the bytes are well-formed Johab (no lone lead byte, no unknown code).
bool valid(std::string_view jb);

namespace detail {
template <size_t N>
struct Lit {
    char s[N]{};
    consteval Lit(const char (&a)[N]) {
        for (size_t i = 0; i < N; ++i) s[i] = a[i];
    }
};

template <size_t N>
struct Out { char d[N]{}; };

inline void not_encodable() {}  // not constexpr: calling it stops compilation

template <Lit L>
consteval auto convert() {
    constexpr size_t N = sizeof(L.s);
    Out<N> r{};
    size_t o = 0;
    for (size_t i = 0; i + 1 < N;) {
        const utf8::Char ch = utf8::decode(L.s, N - 1, i);
        if (ch.read != utf8::Read::Ok) not_encodable();
        const uint32_t cp = ch.cp;
        i += ch.len;
        if (cp < 0x80) { r.d[o++] = char(cp); continue; }
        uint16_t j = from_unicode(cp);
        if (j == 0) not_encodable();
        r.d[o++] = char(j >> 8);
        r.d[o++] = char(j & 0xFF);
    }
    r.d[o] = 0;
    return r;
}

template <Lit L>
struct Holder { static constexpr auto value = convert<L>(); };
}  // namespace detail
}  // namespace johab

// J("한글") gives a `const char*` to the Johab bytes of the literal.
#define J(s) (::johab::detail::Holder<::johab::detail::Lit(s)>::value.d)

namespace johab::detail {
// Never called: at a call of it the compiler checks a printf format against its arguments.
[[gnu::format(printf, 1, 2)]] inline void printf_format(const char*, ...) {}
}  // namespace johab::detail

// JF("%d개", n) gives J("%d개"), n: a printf format in Johab followed by its arguments,
// for hprintf, std::snprintf and the like. The compiler checks the UTF-8 literal as the
// format against the arguments (J keeps the ASCII of the conversions as it is), and the
// build makes a mismatch an error. The arguments are evaluated once.
#define JF(fmt, ...) \
    (false ? (::johab::detail::printf_format(fmt, __VA_ARGS__), J(fmt)) : J(fmt)), __VA_ARGS__
