// Plain text files.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "diary/entry.h"

// Writes the text of a page to path, each line and CR LF, whole or not at all.
// An empty last line is not written: the reader gives it back after the last CR
// LF. On failure shows the error in a message box and returns -1.
int SaveText(const char* path, const Page& page = current_page);
// What a text file held that the line table did not take: past the 501st line or
// the first 256 KB, after an end mark (0x1A, unless it is the last byte) or 0xFF,
// and NUL bytes (the rest of their line is kept). Bytes as the table would hold
// them; lines counted by their line breaks.
struct TextLeft {
    size_t lines = 0, bytes = 0;
};
// Reads the text file at path into the line table (emptied first). A file that
// cannot be read changes nothing: the error is shown and -1 returned. What did not
// fit is told in a box, with the warning that saving under that name loses it.
int LoadText(const char* path);
// The same, quiet: what was not read goes to `left`. 0, or -1 (nothing changed).
int text_load(const char* path, TextLeft& left);
// Before a text is written under a name the user gave: the diary's own files are
// refused with a message, and an existing file is written over only when the
// user says yes (Enter and Esc keep it). True when the text may be written.
bool may_write_text(const char* path);
// Text save: asks for a file name and writes the current text there. `mode` (the menu
// passes 2) is not read: every call asks and saves alike.
void Master_Of_Puppets(int mode);

// The bytes SaveText writes for an entry's text.
std::string text_image(const EntryFile& e);
// The text file's bytes as Johab, in the encoding the whole file reads best in
// (Johab, UTF-8 or CP949; "?" for what Johab cannot hold). Applies the DOS text
// reading first (0x1A ends the file, CR LF becomes LF). `cut`: the bytes are the
// start of a longer file. `unheld` (may be null) is raised by the characters of
// a UTF-8 text that Johab cannot hold.
std::string text_as_johab(std::string raw, bool cut = false, TextLeft* left = nullptr, size_t* unheld = nullptr);
// A Johab line cut to entry lines (tabs as six blanks unless `tabs` is false, CR
// left out), appended to out: at the last blank that fits, else between
// characters, never inside one.
void text_cut_line(const std::string& in, std::vector<std::string>& out, bool tabs = true);
// Each TAB made six blanks, as a loaded text file has them.
std::string text_tabs_as_blanks(const std::string& in);
// Fills the line table from Johab text by the line rules (table emptied first).
// Returns what it did not take.
TextLeft text_parse(const std::string& text);
