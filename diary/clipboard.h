// The desktop's clipboard and the page: copying a page out as UTF-8, and the lines
// a pasted text makes of the line it is pasted into.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct EntryFile;
struct Page;
// An entry as UTF-8 text: the title (its trailing blanks left out) on the first
// line, then the lines; an empty last line is left out.
std::string entry_text(const EntryFile& e);
// Puts a page on the clipboard, as entry_text gives it.
void copy_page(const Page& page);
// Waits for a key on a page shown whole (a view, a check): Ctrl+C copies the page
// and the wait goes on. Returns the key.
int page_key(const Page& page);

struct Pasted {
    std::vector<std::string> lines;  // Johab, in place of the line pasted into
    size_t cursor_line = 0;          // where the cursor goes: a line of `lines` ...
    size_t cursor = 0;               // ... and a byte offset in it
    size_t unheld = 0;               // characters Johab cannot hold, written as '?'
    size_t dropped = 0;              // pasted lines left out for want of room
};
// The Johab `line` with the UTF-8 `text` pasted at byte `at` (a character's start):
// the text's lines (CR LF, CR and LF end a line), cut between words as import cuts
// them, the start of the line before the first and its rest after the last, the
// cursor after the pasted text. At most `room` lines (at least 1): pasted lines past
// them are left out, never the line's own text.
Pasted paste_into(const std::string& line, size_t at, const std::string& text, size_t room);
