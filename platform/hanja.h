// Hanja: the candidates for Hangul text, from libhangul's Hanja table, as Johab
// codes (KS X 1001's 4,888), and the reading of a stored Hanja.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hanja {

struct Candidate {
    std::string hanja;    // Johab, two bytes a character (Hangul in a word stays Hangul)
    std::string reading;  // the Johab Hangul it replaces, as long as `hanja`
    std::string meaning;  // Johab, from the table ("" when it gives none)
};

// The candidates for the Hangul syllables that end `before` (Johab: the text
// before the cursor): the words of the table for the longest run of those
// syllables first, then for shorter ones, down to the last syllable alone, whose
// list also holds the KS X 1001 Hanja of that reading the table lacks. Each
// Hanja is the KS X 1001 code of the reading it is offered under (樂 as 낙, 락, 악
// or 요). A word with a character Johab cannot hold is not offered. Empty when
// `before` ends in no syllable or the table cannot be read.
std::vector<Candidate> candidates(std::string_view before);

// The Hangul syllable (Johab code) a Hanja code is read as, or 0 for any other code.
uint16_t reading(uint16_t code);
// The text with every Hanja replaced by its reading: as long as the text, byte
// for byte in the same places.
std::string readings_of(std::string_view johab);
// True when the Johab text holds a Hanja.
bool has_hanja(std::string_view johab);

// Loads libhangul's table now (it is loaded at the first use otherwise); false
// when it cannot be read.
bool load();

}  // namespace hanja
