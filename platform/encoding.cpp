#include "platform/encoding.h"

#include <iconv.h>

#include <bitset>
#include <cerrno>
#include <type_traits>

#include "platform/johab.h"

namespace johab {
namespace {

constexpr uint32_t kFirstSyllable = 0xAC00, kLastSyllable = 0xD7A3;
constexpr uint32_t kSomeHanja = 0x4E00;  // stands for any Hanja of a Johab text
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// A converter from `charset` (UTF-8, CP949 or EUC-KR) to UTF-32LE, opened once per
// thread and charset and reset for each use; iconv_t(-1) for another charset or when
// iconv cannot open it.
iconv_t converter(const char* charset) {
    struct Open {
        const char* charset;
        iconv_t cd;
        ~Open() { if (cd != iconv_t(-1)) iconv_close(cd); }
    };
    thread_local Open open[] = {{"UTF-8", iconv_t(-1)}, {"CP949", iconv_t(-1)}, {"EUC-KR", iconv_t(-1)}};
    for (Open& o : open) {
        if (std::string_view(o.charset) != charset) continue;
        if (o.cd == iconv_t(-1)) o.cd = iconv_open("UTF-32LE", charset);
        if (o.cd != iconv_t(-1)) iconv(o.cd, nullptr, nullptr, nullptr, nullptr);
        return o.cd;
    }
    return iconv_t(-1);
}

// Reads s as `charset` through iconv: put(cp) for each character, bad() for each
// byte that starts none. An unfinished last character is bad unless `cut`. Without a
// converter, ASCII bytes are characters and every other byte is bad.
// Calls bad(); false when it asks the reading to stop (a Bad that returns bool).
template <class Bad>
bool go_on(Bad& bad) {
    if constexpr (std::is_void_v<decltype(bad())>) {
        bad();
        return true;
    } else {
        return bad();
    }
}

template <class Put, class Bad>
void iconv_each(const char* charset, std::string_view s, bool cut, Put put, Bad bad) {
    iconv_t cd = converter(charset);
    if (cd == iconv_t(-1)) {
        for (char c : s) {
            if (static_cast<unsigned char>(c) < 0x80) put(uint32_t(c));
            else if (!go_on(bad)) return;
        }
        return;
    }
    char* ip = const_cast<char*>(s.data());
    size_t il = s.size();
    unsigned char buf[4096];
    while (il > 0) {
        char* op = reinterpret_cast<char*>(buf);
        size_t ol = sizeof buf;
        size_t r = iconv(cd, &ip, &il, &op, &ol);
        int err = errno;
        for (size_t k = 0; k + 4 <= sizeof buf - ol; k += 4)
            put(buf[k] | buf[k + 1] << 8 | buf[k + 2] << 16 | uint32_t(buf[k + 3]) << 24);
        if (r != size_t(-1) || err == E2BIG) continue;
        if (err == EINVAL && cut) break;
        if (!go_on(bad)) return;
        ++ip;
        --il;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
}

// True when the bytes at the end of a text cut short can begin a character, as
// iconv judges them (a lead byte and continuation bytes, the form not checked).
bool can_go_on(std::string_view tail) {
    const unsigned char c = static_cast<unsigned char>(tail[0]);
    if (c < 0xC2 || c > 0xFD) return false;
    for (size_t k = 1; k < tail.size(); ++k)
        if ((static_cast<unsigned char>(tail[k]) & 0xC0) != 0x80) return false;
    return true;
}

// Reads s as strict UTF-8, as iconv does (overlong forms, surrogates and code
// points past U+10FFFF are bad), without its cost on a long text.
template <class Put, class Bad>
void utf8_each(std::string_view s, bool cut, Put put, Bad bad) {
    static constexpr uint32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
    for (size_t i = 0; i < s.size();) {
        const utf8::Char ch = utf8::decode(s.data(), s.size(), i);
        // the old five- and six-byte forms, bad whole, may still be cut at the end
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const size_t old_len = c >= 0xFC ? 6 : c >= 0xF8 ? 5 : 0;
        const bool at_end = ch.read == utf8::Read::Cut || (old_len && s.size() - i < old_len);
        if (cut && at_end && can_go_on(s.substr(i))) break;
        if (ch.read != utf8::Read::Ok || ch.cp < kLeast[ch.len] || (ch.cp >= 0xD800 && ch.cp <= 0xDFFF) ||
            ch.cp > 0x10FFFF) {
            if (!go_on(bad)) return;
            ++i;
            continue;
        }
        put(ch.cp);
        i += ch.len;
    }
}

// Reads s as Johab, as this program shows it.
template <class Put, class Bad>
void johab_each(std::string_view s, bool cut, Put put, Bad bad) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) { put(uint32_t(c)); ++i; continue; }
        if (i + 1 >= s.size()) {
            if (!cut) go_on(bad);
            break;
        }
        unsigned char t = static_cast<unsigned char>(s[i + 1]);
        uint32_t cp = is_lead(c) ? to_unicode(uint16_t(c << 8 | t)) : 0;
        bool hanja = c >= 0xE0 && c <= 0xF9 && ((t >= 0x31 && t <= 0x7E) || t >= 0x91) && t != 0xFF;
        if (cp || hanja) {
            put(cp ? cp : kSomeHanja);
            i += 2;
        } else {
            if (!go_on(bad)) return;
            ++i;
        }
    }
}

const std::bitset<kLastSyllable - kFirstSyllable + 1>& common_table() {
    static const auto table = [] {
        std::bitset<kLastSyllable - kFirstSyllable + 1> b;
        // KS X 1001 rows 0xB0..0xC8 hold its syllables, every cell used.
        std::string s;
        for (int lead = 0xB0; lead <= 0xC8; ++lead)
            for (int trail = 0xA1; trail <= 0xFE; ++trail) {
                s.push_back(char(lead));
                s.push_back(char(trail));
            }
        iconv_each("EUC-KR", s, false,
                   [&](uint32_t cp) { if (cp >= kFirstSyllable && cp <= kLastSyllable) b.set(cp - kFirstSyllable); },
                   [] {});
        return b;
    }();
    return table;
}

struct Reading {
    long score = 0;
    bool valid = true;
    void put(uint32_t cp) { score += cp < 0x80 || common_syllable(cp) ? 1 : -1; }
    void bad() { valid = false; --score; }
};

// With `stop_at_bad` the reading ends at its first bad byte: another reading is
// valid, so this one is out whatever follows.
template <class Each>
Reading read_as(Each each, bool stop_at_bad = false) {
    Reading r;
    each([&](uint32_t cp) { r.put(cp); }, [&] {
        r.bad();
        return !stop_at_bad;
    });
    return r;
}

}  // namespace

bool common_syllable(uint32_t cp) {
    return cp >= kFirstSyllable && cp <= kLastSyllable && common_table().test(cp - kFirstSyllable);
}

Encoding detect(std::string_view s, bool cut) {
    bool ascii = true;
    for (char c : s) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) return Encoding::Johab;
    if (s.substr(0, kBom.size()) == kBom && valid_utf8(s.substr(kBom.size()), cut)) return Encoding::Utf8;

    // UTF-8 is read first, the quickest; a reading that turns bad after another
    // was valid stops there.
    const Reading utf8 = read_as([&](auto put, auto bad) { utf8_each(s, cut, put, bad); });
    const Reading jb = read_as([&](auto put, auto bad) { johab_each(s, cut, put, bad); }, utf8.valid);
    const Reading cp = read_as([&](auto put, auto bad) { iconv_each("CP949", s, cut, put, bad); }, utf8.valid || jb.valid);
    struct Candidate { Encoding encoding; Reading reading; } c[] = {
        {Encoding::Johab, jb},
        {Encoding::Utf8, utf8},
        {Encoding::Cp949, cp},
    };
    bool any_valid = false;
    for (const Candidate& k : c) any_valid = any_valid || k.reading.valid;
    const Candidate* best = nullptr;
    for (const Candidate& k : c) {
        if (any_valid && !k.reading.valid) continue;
        if (!best || k.reading.score > best->reading.score) best = &k;  // the earlier wins a tie
    }
    return best->encoding;
}

std::string from_cp949(std::string_view s, char repl) {
    std::string out;
    out.reserve(s.size());
    iconv_each("CP949", s, false,
               [&](uint32_t cp) {
                   uint16_t j = cp < 0x80 ? 0 : from_unicode(cp);
                   if (cp < 0x80) out.push_back(char(cp));
                   else if (j) { out.push_back(char(j >> 8)); out.push_back(char(j & 0xFF)); }
                   else out.push_back(repl);
               },
               [&] { out.push_back(repl); });
    return out;
}

std::string any_to_johab(std::string_view s, bool cut, size_t* unheld) {
    switch (detect(s, cut)) {
    case Encoding::Utf8: {
        if (s.substr(0, kBom.size()) == kBom) s.remove_prefix(kBom.size());
        size_t n = 0;
        std::string out = from_utf8(s, '?', &n);
        if (unheld) *unheld += n;
        return out;
    }
    case Encoding::Cp949:
        return from_cp949(s);
    case Encoding::Johab:
        break;
    }
    return std::string(s);
}

}  // namespace johab
