// The word matcher and the walk over the entries of the diary directory.
#include "diary/search.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "platform/dos.h"
#include "platform/hanja.h"
#include "platform/johab.h"

namespace {
// Medial and final indexes of the 5-bit Johab codes (-1: none of them).
struct JamoTables {
    int8_t medial[32], final_[32];
    constexpr JamoTables() : medial{}, final_{} {
        for (int c = 0; c < 32; ++c) {
            medial[c] = -1;
            for (int i = 0; i < 21; ++i)
                if (johab::kMedialCode[i] == c) medial[c] = int8_t(i);
            final_[c] = c == 1 ? 0 : c >= 2 && c <= 17 ? int8_t(c - 1) : c >= 19 && c <= 29 ? int8_t(c - 2) : -1;
        }
    }
};
constexpr JamoTables kJamo;

// The initial that a final turns into when it moves to the next syllable, or -1.
constexpr int8_t kFinalAsInitial[28] = {-1, 0, 1, -1, 2, -1, -1, 3, 5, -1, -1, -1, -1, -1,
                                        -1, -1, 6, 7, -1, 9, 10, 11, 12, 14, 15, 16, 17, 18};
// Compound finals: the first and the second consonant (final indexes).
struct Pair { int8_t whole, first, second; };
constexpr Pair kCompoundFinals[] = {{3, 1, 19},  {5, 4, 22},  {6, 4, 27},  {9, 8, 1},
                                    {10, 8, 16}, {11, 8, 17}, {12, 8, 19}, {13, 8, 25},
                                    {14, 8, 26}, {15, 8, 27}, {18, 17, 19}};
// Compound medials that grow from a simpler one as the next vowel is typed.
constexpr Pair kCompoundMedials[] = {{9, 8, 0}, {10, 8, 1}, {11, 8, 20}, {10, 9, 20}, {14, 13, 4},
                                     {15, 13, 5}, {16, 13, 20}, {15, 14, 20}, {19, 18, 20}};

bool is_syllable(const SearchUnit& u) { return u.cho >= 0 && u.jung >= 0; }
bool is_lone_initial(const SearchUnit& u) { return u.cho >= 0 && u.jung < 0 && u.jong == 0; }

bool medial_grows(int8_t from, int8_t to) {
    if (from == to) return true;
    for (const Pair& p : kCompoundMedials)
        if (p.first == from && p.whole == to) return true;
    return false;
}

// The last syllable of a query word, perhaps unfinished: its jamo are a prefix of
// the jamo of the text from syllable t on (`next` is the syllable after t, or null).
bool unfinished_matches(const SearchUnit& q, const SearchUnit& t, const SearchUnit* next) {
    if (!is_syllable(t) || t.cho != q.cho) return false;
    if (q.jong == 0) return medial_grows(q.jung, t.jung);
    if (t.jung != q.jung) return false;
    if (t.jong == q.jong) return true;
    bool next_starts = next && is_syllable(*next);
    for (const Pair& p : kCompoundFinals) {
        // a final that grew into a compound: 달 finds 닭
        if (p.first == q.jong && p.whole == t.jong) return true;
        // a compound whose second consonant moved on: 닭 finds 달기
        if (p.whole == q.jong && t.jong == p.first && next_starts && next->cho == kFinalAsInitial[p.second])
            return true;
    }
    // the final moved on to start the next syllable: 간 finds 가나
    return t.jong == 0 && next_starts && kFinalAsInitial[q.jong] >= 0 && next->cho == kFinalAsInitial[q.jong];
}

bool unit_matches(const SearchUnit& q, bool last, const SearchUnit& t, const SearchUnit* next) {
    if (is_lone_initial(q)) return (is_syllable(t) && t.cho == q.cho) || t.code == q.code;
    if (last && is_syllable(q) && q.code != t.code) return unfinished_matches(q, t, next);
    return t.code == q.code || (t.reading && t.reading == q.code);
}

// A query word that is a whole tag: '#' and tag characters only.
bool is_tag_word(const std::vector<SearchUnit>& w) {
    if (w.size() < 2 || w[0].code != '#') return false;
    for (size_t k = 1; k < w.size(); ++k)
        if (!is_tag_unit(w[k])) return false;
    return true;
}

// Length in characters of the word matched at text[i], or 0.
size_t match_at(const std::vector<SearchUnit>& w, const std::vector<SearchUnit>& text, size_t i) {
    if (i + w.size() > text.size()) return 0;
    if (is_tag_word(w)) {
        for (size_t k = 0; k < w.size(); ++k)
            if (text[i + k].code != w[k].code) return 0;
        size_t after = i + w.size();
        return after < text.size() && is_tag_unit(text[after]) ? 0 : w.size();
    }
    for (size_t k = 0; k < w.size(); ++k) {
        size_t at = i + k;
        const SearchUnit* next = at + 1 < text.size() ? &text[at + 1] : nullptr;
        if (!unit_matches(w[k], k + 1 == w.size(), text[at], next)) return 0;
    }
    return w.size();
}

bool contains(const std::vector<SearchUnit>& w, const std::vector<SearchUnit>& text) {
    for (size_t i = 0; i < text.size(); ++i)
        if (match_at(w, text, i)) return true;
    return false;
}
}  // namespace

bool is_tag_unit(const SearchUnit& u) {
    if (is_syllable(u)) return true;
    uint16_t c = u.code;
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

void search_units(std::string_view jb, std::vector<SearchUnit>& out) {
    out.clear();
    for (size_t i = 0; i < jb.size();) {
        SearchUnit u;
        u.at = uint32_t(i);
        unsigned char c = static_cast<unsigned char>(jb[i]);
        if (johab::is_lead(c) && i + 1 < jb.size()) {
            uint16_t code = uint16_t(c << 8 | static_cast<unsigned char>(jb[i + 1]));
            u.code = code;
            u.len = 2;
            // a Hanja counts as the syllable it is read as, beside its own code
            uint16_t sound = c <= 0xD3 ? code : (u.reading = hanja::reading(code));
            if (sound) {  // the Hangul rows: initial, medial and final in five bits each
                int cho = (sound >> 10) & 31, jung = (sound >> 5) & 31, jong = sound & 31;
                int8_t m = kJamo.medial[jung], f = kJamo.final_[jong];
                if (cho >= 2 && cho <= 20 && f >= 0 && (m >= 0 || jung == 2)) {
                    u.cho = int8_t(cho - 2);
                    u.jung = m;
                    u.jong = f;
                }
            }
            i += 2;
        } else {
            u.code = c < 0x80 ? uint16_t(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) : c;
            ++i;
        }
        out.push_back(u);
    }
}

SearchQuery search_parse(std::string_view q) {
    SearchQuery out;
    std::vector<SearchUnit> all;
    search_units(q, all);
    std::vector<SearchUnit> word;
    for (const SearchUnit& u : all) {
        bool space = u.code == ' ' || u.code == '\t';
        if (!space) word.push_back(u);
        if (space && !word.empty()) out.words.push_back(std::move(word)), word.clear();
    }
    if (!word.empty()) out.words.push_back(std::move(word));
    return out;
}

std::vector<SearchSpan> search_spans(const SearchQuery& q, std::string_view text) {
    std::vector<SearchSpan> spans;
    std::vector<SearchUnit> t;
    search_units(text, t);
    for (size_t i = 0; i < t.size();) {
        size_t best = 0;
        const std::vector<SearchUnit>* by = nullptr;
        for (const auto& w : q.words)
            if (size_t n = match_at(w, t, i); n > best) best = n, by = &w;
        if (!best) {
            ++i;
            continue;
        }
        const SearchUnit& last = t[i + best - 1];
        bool by_reading = false;
        for (size_t k = 0; k < best; ++k) by_reading |= t[i + k].reading && t[i + k].code != (*by)[k].code;
        spans.push_back({t[i].at, last.at + last.len, by_reading});
        i += best;
    }
    return spans;
}

namespace {
// Which words of the query occur in text: bit k for word k (at most kSearchMaxWords).
uint64_t words_in(const SearchQuery& q, std::string_view text, std::vector<SearchUnit>& scratch) {
    search_units(text, scratch);
    uint64_t bits = 0;
    static_assert(kSearchMaxWords == 64, "one bit a word");
    for (size_t k = 0; k < q.words.size() && k < kSearchMaxWords; ++k)
        if (contains(q.words[k], scratch)) bits |= uint64_t(1) << k;
    return bits;
}

uint64_t all_words(const SearchQuery& q) {
    size_t n = std::min(q.words.size(), kSearchMaxWords);
    return n == kSearchMaxWords ? ~uint64_t(0) : (uint64_t(1) << n) - 1;
}
}  // namespace

bool search_matches(const SearchQuery& q, const EntryFile& e) {
    if (q.empty()) return false;
    std::vector<SearchUnit> scratch;
    uint64_t want = all_words(q);
    uint64_t have = words_in(q, entry_title(e.head), scratch);
    for (size_t i = 0; i < e.lines.size() && have != want; ++i) have |= words_in(q, e.lines[i], scratch);
    return have == want;
}

bool entry_ref_of(const char* name, EntryRef& ref) {
    if (std::strlen(name) != 8) return false;
    int d[8];
    for (int i = 0; i < 8; ++i) {
        if (name[i] < '0' || name[i] > '9') return false;
        d[i] = name[i] - '0';
    }
    if (d[0] == 0 || (d[1] != 9 && d[1] != 0)) return false;
    ref.index = d[0];
    ref.year = (d[1] == 9 ? 1900 : 2000) + d[2] * 10 + d[3];
    ref.month = d[4] * 10 + d[5];
    ref.day = d[6] * 10 + d[7];
    // day 0 is what an add on a leading empty cell of the calendar stores
    return ref.month >= 1 && ref.month <= 12 && ref.day <= 31;
}

namespace {
// The diary directory as a host path.
std::string entries_dir() {
    std::string probe = diary_path("x");  // the directory and "/x", or "x" alone
    return probe.size() > 2 ? dos::resolve(probe.substr(0, probe.size() - 2).c_str()) : ".";
}

bool entry_before(const EntryRef& a, const EntryRef& b) {
    if (a.year != b.year) return a.year < b.year;
    if (a.month != b.month) return a.month < b.month;
    if (a.day != b.day) return a.day < b.day;
    return a.index < b.index;
}
}  // namespace

std::vector<EntryRef> list_entries() {
    std::vector<EntryRef> out;
    const std::string dir = entries_dir();
    for (const std::string& name : dos::file_names(dir)) {
        EntryRef ref;
        if (!entry_ref_of(name.c_str(), ref)) continue;
        ref.path = dir + "/" + name;
        out.push_back(std::move(ref));
    }
    std::sort(out.begin(), out.end(), entry_before);
    return out;
}

bool first_and_last_entry(EntryRef& first, EntryRef& last) {
    const std::string dir = entries_dir();
    bool any = false;
    std::string first_name, last_name;
    dos::each_file_name(dir, [&](const char* name) {
        EntryRef ref;
        if (!entry_ref_of(name, ref)) return;
        if (!any || entry_before(ref, first)) first = ref, first_name = name;
        if (!any || entry_before(last, ref)) last = ref, last_name = name;
        any = true;
    });
    first.path = dir + "/" + first_name;
    last.path = dir + "/" + last_name;
    return any;
}

void read_entries(const std::vector<EntryRef>& refs,
                  const std::function<void(size_t, const EntryRef&, const EntryFile*)>& visit) {
    // A few threads share the reading; each holds one entry at a time.
    size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
    if (refs.size() < 512) threads = 1;
    auto range = [&](size_t from, size_t to) {
        EntryFile e;
        for (size_t i = from; i < to; ++i) visit(i, refs[i], entry_read_path(refs[i].path, e) == kEntryOk ? &e : nullptr);
    };
    std::vector<std::thread> pool;
    for (size_t t = 0; t < threads; ++t) {
        size_t from = refs.size() * t / threads, to = refs.size() * (t + 1) / threads;
        if (t + 1 == threads) range(from, to);
        else pool.emplace_back(range, from, to);
    }
    for (std::thread& th : pool) th.join();
}

size_t search_diary(const SearchQuery& q, const std::function<void(const SearchHit&)>& found,
                    std::vector<EntryRef>* unreadable) {
    if (q.empty()) return 0;
    const std::vector<EntryRef> refs = list_entries();
    const uint64_t want = all_words(q);
    // 0 no match, 1 a hit, 2 unreadable; the hits by their place in refs
    std::vector<uint8_t> state(refs.size(), 0);
    std::vector<SearchHit> hits(refs.size());
    read_entries(refs, [&](size_t i, const EntryRef& ref, const EntryFile* e) {
        if (!e) {
            state[i] = 2;
            return;
        }
        thread_local std::vector<SearchUnit> scratch;
        std::string title = entry_title(e->head);
        uint64_t have = words_in(q, title, scratch);
        int first = -1;
        for (size_t l = 0; l < e->lines.size(); ++l) {
            uint64_t w = words_in(q, e->lines[l], scratch);
            if (w && first < 0) first = int(l);
            have |= w;
        }
        if (have != want) return;
        SearchHit& hit = hits[i];
        hit.ref = ref;
        hit.title = std::move(title);
        hit.line = first >= 0 ? e->lines[size_t(first)] : hit.title;
        hit.spans = search_spans(q, hit.line);
        state[i] = 1;
    });
    size_t n = 0;
    for (size_t i = 0; i < refs.size(); ++i) {
        if (state[i] == 2 && unreadable) unreadable->push_back(refs[i]);
        if (state[i] != 1) continue;
        found(hits[i]);
        ++n;
    }
    return n;
}
