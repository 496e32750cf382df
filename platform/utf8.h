// Reading UTF-8: the one decoder of the program and of its build tools.
#pragma once

#include <cstddef>
#include <cstdint>

namespace utf8 {
enum class Read { Ok, Bad, Cut };
struct Char {
    uint32_t cp = 0;
    size_t len = 1;
    Read read = Read::Bad;
};

// The character that starts at s[i] (i < n), its lead byte told by its top bits.
// Bad: a byte that starts no character or a broken continuation (len 1); Cut: the
// text ends inside the character (len: the bytes it would take). Overlong forms and
// surrogates are not checked here.
constexpr Char decode(const char* s, size_t n, size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    Char r;
    if (c < 0x80) return {c, 1, Read::Ok};
    if ((c & 0xE0) == 0xC0) { r.cp = c & 0x1F; r.len = 2; }
    else if ((c & 0xF0) == 0xE0) { r.cp = c & 0x0F; r.len = 3; }
    else if ((c & 0xF8) == 0xF0) { r.cp = c & 0x07; r.len = 4; }
    else return {0, 1, Read::Bad};
    if (i + r.len > n) {
        r.read = Read::Cut;
        return r;
    }
    for (size_t k = 1; k < r.len; ++k) {
        const unsigned char t = static_cast<unsigned char>(s[i + k]);
        if ((t & 0xC0) != 0x80) return {0, 1, Read::Bad};
        r.cp = r.cp << 6 | (t & 0x3F);
    }
    r.read = Read::Ok;
    return r;
}
}  // namespace utf8
