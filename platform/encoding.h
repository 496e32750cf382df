// Which encoding a Korean text is in, and the text as Johab.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace johab {

enum class Encoding { Johab, Utf8, Cp949 };

// True for the 2,350 Hangul syllables of KS X 1001 (the ones EUC-KR holds).
bool common_syllable(uint32_t cp);

// Decides the encoding of the whole text by how Korean each reading reads:
// common syllables and ASCII count for a reading; symbols, Hanja, rare
// syllables, lone jamo and invalid bytes against. A text valid in one reading
// only takes it; Johab wins a tie. A UTF-8 byte-order mark decides UTF-8.
// `cut`: the bytes are the start of a longer text (an unfinished last
// character is no fault).
Encoding detect(std::string_view bytes, bool cut = false);

// The text as Johab, read in the encoding `detect` chooses: a byte-order mark
// is dropped and what Johab cannot hold becomes "?"; Johab stays as it is.
// `unheld` (may be null) is raised by the characters of a UTF-8 text that became "?".
std::string any_to_johab(std::string_view bytes, bool cut = false, size_t* unheld = nullptr);

// CP949 (EUC-KR and its extension) to Johab; bytes that are no CP949 and
// characters Johab cannot hold become `repl`.
std::string from_cp949(std::string_view bytes, char repl = '?');

}  // namespace johab
