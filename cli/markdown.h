// The Markdown shape of entries, written by export and read by import:
//   # YYYY-MM-DD N title
//   <!-- marubyeol day weather W NAME, mood M NAME -->
//                                   (when the header holds the day's weather or mood)
//   <!-- marubyeol header HEX -->   (in its place when the header holds more than
//                                   the title, the weather and the mood)
//   (an empty line)
//   the lines, a leading '#' or '\' escaped with '\'
//   (an empty line)
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "diary/entry.h"

namespace cli {
// An entry to import: its day, Johab title and lines (not yet cut to the entry's
// limits), and the whole header when the source gave one.
struct ImportEntry {
    int year = 0, month = 0, day = 0;
    std::string title;
    std::vector<std::string> lines;
    bool has_head = false;
    NEWMARU head{};
    std::string source;  // file name, for reports
};

// The header an import makes for a title: zero but for the title bytes.
NEWMARU header_for_title(const std::string& johab_title);
// The title cut to what the header holds, at a character boundary.
std::string fitted_title(const std::string& johab_title);

// The header record as 110 hex digits, and read back (false: not such digits).
std::string header_hex(const NEWMARU& head);
bool header_from_hex(std::string_view hex_text, NEWMARU& head);

// Johab text (a title or a line) as UTF-8 that reads back byte for byte: a
// control byte (TAB, LF, NUL, 0x1A ...), a byte that is no Johab character the
// UTF-8 gives back, and a backslash that would begin such an escape are written
// \xHH (two hex digits).
std::string escape_text(std::string_view jb);
// The reverse, on Johab text read from an export: each \xHH becomes its byte; a
// TAB typed into the file becomes six spaces, as in a text file.
std::string unescape_text(std::string_view jb);

// One entry as Markdown, in UTF-8.
std::string markdown_entry(const std::string& date, int index, const EntryFile& e);
// True when Johab text has the Markdown shape (a heading line starts an entry).
bool markdown_shaped(const std::string& jb);
// Reads the entries of Markdown-shaped Johab text. The lines before the first
// heading go to `stray` (none when they are all blank). False with `error` for a
// heading with a bad date.
bool markdown_parse(const std::string& jb, std::vector<ImportEntry>& out, std::vector<std::string>& stray,
                    std::string& error);
}  // namespace cli
