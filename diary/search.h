// Finding entries by what was written in them: the word matcher and the walk
// over the diary directory, shared by the calendar and the commands.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "diary/entry.h"

// One character of Johab text as the matcher sees it.
struct SearchUnit {
    uint16_t code = 0;     // lower-cased ASCII, or the two-byte Johab code
    int8_t cho = -1;       // Hangul initial 0..18, or -1
    int8_t jung = -1;      // Hangul medial 0..20, or -1
    int8_t jong = 0;       // Hangul final 1..27, or 0 for none
    uint32_t at = 0;       // byte offset in the text
    uint8_t len = 1;       // bytes
    uint16_t reading = 0;  // a Hanja: the Johab syllable it is read as (cho, jung
                           // and jong are that syllable's), so Hangul words find it
};

// Splits Johab text into characters.
void search_units(std::string_view jb, std::vector<SearchUnit>& out);

// True for a character that a tag (#여행, #work) may hold: a Hangul syllable,
// an ASCII letter or digit, or '_'.
bool is_tag_unit(const SearchUnit& u);

// A query: words of Johab text, each a run of characters.
inline constexpr size_t kSearchMaxWords = 64;  // words the matcher tells apart
struct SearchQuery {
    std::vector<std::vector<SearchUnit>> words;
    bool empty() const { return words.empty(); }
};
// Words are separated by spaces. A word of '#' and tag characters finds that
// tag as a whole (#여행 finds "#여행" and "#여행." but not "#여행을").
SearchQuery search_parse(std::string_view johab_query);

// A found word in a line or title: bytes [begin, end). `by_reading`: Hanja in it
// were found by their reading (한국 finding 韓國).
struct SearchSpan {
    size_t begin, end;
    bool by_reading = false;
};
// Every place in `text` (Johab) where a word of the query occurs, in order, not overlapping.
std::vector<SearchSpan> search_spans(const SearchQuery& q, std::string_view text);
// True when every word of the query occurs in the title or in some line of the entry.
bool search_matches(const SearchQuery& q, const EntryFile& e);

// An entry file of the diary directory, known by its name.
struct EntryRef {
    int year = 0, month = 0, day = 0, index = 0;
    std::string path;
};
// Reads an 8-digit entry name (index, century digit 9 or 0, year, month, day);
// false for any other name.
bool entry_ref_of(const char* name, EntryRef& ref);
// The entry files of the diary directory, in date and index order.
std::vector<EntryRef> list_entries();
// The first and the last of them, found in one look at the names (no list made,
// nothing sorted); false when there is none.
bool first_and_last_entry(EntryRef& first, EntryRef& last);

// Reads the entries of refs, a few threads sharing them, and calls visit with
// each entry's place in refs, its ref and the entry (null when it cannot be read).
// visit runs on several threads at once, for different places.
void read_entries(const std::vector<EntryRef>& refs,
                  const std::function<void(size_t, const EntryRef&, const EntryFile*)>& visit);

// One entry found: where it is, its title and its first line holding a word (the
// title when no line does), with the words marked.
struct SearchHit {
    EntryRef ref;
    std::string title;
    std::string line;
    std::vector<SearchSpan> spans;
};
// Walks every entry of the diary directory in date order, reading one at a time,
// and calls `found` for each entry that matches. Returns the number found. The
// entries that cannot be read go to `unreadable` when it is given.
size_t search_diary(const SearchQuery& q, const std::function<void(const SearchHit&)>& found,
                    std::vector<EntryRef>* unreadable = nullptr);
