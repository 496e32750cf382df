#include "platform/encoding.h"

#include <iconv.h>

#include <bitset>
#include <cerrno>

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
template <class Put, class Bad>
void iconv_each(const char* charset, std::string_view s, bool cut, Put put, Bad bad) {
    iconv_t cd = converter(charset);
    if (cd == iconv_t(-1)) {
        for (char c : s) {
            if (static_cast<unsigned char>(c) < 0x80) put(uint32_t(c));
            else bad();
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
        bad();
        ++ip;
        --il;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
}

// Reads s as Johab, as this program shows it.
template <class Put, class Bad>
void johab_each(std::string_view s, bool cut, Put put, Bad bad) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) { put(uint32_t(c)); ++i; continue; }
        if (i + 1 >= s.size()) {
            if (!cut) bad();
            break;
        }
        unsigned char t = static_cast<unsigned char>(s[i + 1]);
        uint32_t cp = is_lead(c) ? to_unicode(uint16_t(c << 8 | t)) : 0;
        bool hanja = c >= 0xE0 && c <= 0xF9 && ((t >= 0x31 && t <= 0x7E) || t >= 0x91) && t != 0xFF;
        if (cp || hanja) {
            put(cp ? cp : kSomeHanja);
            i += 2;
        } else {
            bad();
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

template <class Each>
Reading read_as(Each each) {
    Reading r;
    each([&](uint32_t cp) { r.put(cp); }, [&] { r.bad(); });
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

    struct Candidate { Encoding encoding; Reading reading; } c[] = {
        {Encoding::Johab, read_as([&](auto put, auto bad) { johab_each(s, cut, put, bad); })},
        {Encoding::Utf8, read_as([&](auto put, auto bad) { iconv_each("UTF-8", s, cut, put, bad); })},
        {Encoding::Cp949, read_as([&](auto put, auto bad) { iconv_each("CP949", s, cut, put, bad); })},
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
