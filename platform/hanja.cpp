// Hanja candidates through libhangul's Hanja table, and the readings of the
// Johab Hanja from the table of KS X 1001's order.
#include "hanja.h"

#include <hangul.h>

#include <algorithm>
#include <mutex>
#include <set>

#include "johab.h"
#include "johab_hanja.inc"
#include "utf8.h"

namespace hanja {
namespace {
using johab::hanja_data::kRuns;
using johab::hanja_data::kUnified;
constexpr size_t kRunCount = std::size(kRuns);

// Syllables a word of the table may have (the longest in it is shorter).
constexpr size_t kLongestWord = 12;

HanjaTable* g_table = nullptr;
std::once_flag g_once;

HanjaTable* table() {
    std::call_once(g_once, [] { g_table = hanja_table_load(nullptr); });
    return g_table;
}

// The places [first, end) of the run read as the syllable `reading` (a code point).
std::pair<int, int> run_of(uint32_t reading) {
    size_t lo = 0, hi = kRunCount;
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        if (kRuns[mid].reading < reading) lo = mid + 1; else hi = mid;
    }
    if (lo == kRunCount || kRuns[lo].reading != reading) return {0, 0};
    int end = lo + 1 < kRunCount ? kRuns[lo + 1].first : johab::kHanjaCount;
    return {kRuns[lo].first, end};
}

// The Johab code of the Hanja `cp` (any form) read as `reading`: the place of its
// unified form in that reading's run, else the place of the code point itself, or 0.
uint16_t code_for(uint32_t cp, uint32_t reading) {
    uint16_t own = johab::hanja_from_unicode(cp);
    if (!own) return 0;
    uint32_t unified = kUnified[johab::hanja_index(own)];
    auto [first, end] = run_of(reading);
    for (int i = first; i < end; ++i)
        if (kUnified[i] == unified) return johab::hanja_code(i);
    return own;
}

void put(std::string& s, uint16_t code) {
    s += char(code >> 8);
    s += char(code & 0xFF);
}

bool is_syllable(uint32_t cp) { return cp >= 0xAC00 && cp <= 0xD7A3; }

// The table's value for `key` (code points of syllables) in Johab, or "" when a
// character of it has no Johab code or it does not line up with the key.
std::string value_in_johab(const char* value, const std::vector<uint32_t>& key) {
    std::string out;
    size_t n = std::char_traits<char>::length(value), k = 0;
    for (size_t i = 0; i < n; ++k) {
        utf8::Char ch = utf8::decode(value, n, i);
        if (ch.read != utf8::Read::Ok || k >= key.size()) return "";
        i += ch.len;
        uint16_t code = ch.cp == key[k] ? johab::from_unicode(ch.cp) : code_for(ch.cp, key[k]);
        if (!code) return "";
        put(out, code);
    }
    return k == key.size() ? out : "";
}
}  // namespace

// The table lists most readings' words commonest first (日記 before 一己 under 일기),
// but not all (寒國 and 寒菊 before 韓國 under 한국): the words it explains, the
// ones a reader knows, come first, each group in the table's order.
static void explained_words_first(std::vector<Candidate>& out, size_t from) {
    std::stable_partition(out.begin() + long(from), out.end(), [](const Candidate& c) { return !c.meaning.empty(); });
}

bool load() { return table() != nullptr; }

std::vector<Candidate> candidates(std::string_view before) {
    // The syllables that end the text, back to the first other character.
    std::vector<uint32_t> run;
    for (size_t i = 0; i < before.size();) {
        unsigned char c = static_cast<unsigned char>(before[i]);
        uint32_t cp = 0;
        if (johab::is_lead(c) && i + 1 < before.size())
            cp = johab::to_unicode(uint16_t(c << 8 | static_cast<unsigned char>(before[i + 1])));
        if (is_syllable(cp)) run.push_back(cp); else run.clear();
        i += johab::is_lead(c) ? 2 : 1;
    }
    if (run.size() > kLongestWord) run.erase(run.begin(), run.end() - long(kLongestWord));
    std::vector<Candidate> out;
    HanjaTable* t = run.empty() ? nullptr : table();
    if (!t) return out;
    for (size_t len = run.size(); len >= 1; --len) {
        std::vector<uint32_t> key(run.end() - long(len), run.end());
        std::string key_utf8 = johab::to_utf8(before.substr(before.size() - len * 2));
        std::string reading(before.substr(before.size() - len * 2));
        std::set<std::string> seen;
        const size_t word_start = out.size();
        HanjaList* l = hanja_table_match_exact(t, key_utf8.c_str());
        for (int k = 0, n = l ? hanja_list_get_size(l) : 0; k < n; ++k) {
            std::string h = value_in_johab(hanja_list_get_nth_value(l, unsigned(k)), key);
            if (h.empty() || h == reading || !seen.insert(h).second) continue;
            const char* comment = hanja_list_get_nth_comment(l, unsigned(k));
            out.push_back({h, reading, johab::from_utf8(comment ? comment : "")});
        }
        if (l) hanja_list_delete(l);
        if (len > 1) explained_words_first(out, word_start);
        if (len == 1) {
            // KS X 1001's Hanja of this reading that the table does not list under it
            auto [first, end] = run_of(key[0]);
            for (int p = first; p < end; ++p) {
                std::string h;
                put(h, johab::hanja_code(p));
                if (seen.insert(h).second) out.push_back({h, reading, ""});
            }
        }
    }
    return out;
}

uint16_t reading(uint16_t code) {
    int i = johab::hanja_index(code);
    if (i < 0) return 0;
    size_t lo = 0, hi = kRunCount;
    while (hi - lo > 1) {
        size_t mid = (lo + hi) / 2;
        if (kRuns[mid].first <= i) lo = mid; else hi = mid;
    }
    return johab::from_unicode(kRuns[lo].reading);
}

std::string readings_of(std::string_view jb) {
    std::string s(jb);
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (!johab::is_lead(c) || i + 1 >= s.size()) { ++i; continue; }
        if (uint16_t r = reading(uint16_t(c << 8 | static_cast<unsigned char>(s[i + 1])))) {
            s[i] = char(r >> 8);
            s[i + 1] = char(r & 0xFF);
        }
        i += 2;
    }
    return s;
}

bool has_hanja(std::string_view jb) {
    for (size_t i = 0; i < jb.size();) {
        unsigned char c = static_cast<unsigned char>(jb[i]);
        if (!johab::is_lead(c) || i + 1 >= jb.size()) { ++i; continue; }
        if (johab::hanja_index(uint16_t(c << 8 | static_cast<unsigned char>(jb[i + 1]))) >= 0) return true;
        i += 2;
    }
    return false;
}

}  // namespace hanja
