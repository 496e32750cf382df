// Plain text files.
#pragma once

#include <string>

// Writes the current text to path, each line and CR LF, whole or not at all. An
// empty last line is not written: the reader gives it back after the last CR LF.
// On failure shows the error in a message box and returns -1; the text is kept.
int SaveText(const char* path);
// Reads the text file at path into the line table (emptied first). A file that
// cannot be read changes nothing: the error is shown and -1 returned.
int LoadText(const char* path);
// Text save: asks for a file name and writes the current text there (mode 2 from the menu).
void Master_Of_Puppets(int mode);

// The bytes SaveText writes for the current text.
std::string text_image();
// The text file's bytes as Johab, in the encoding the whole file reads best in
// (Johab, UTF-8 or CP949; "?" for what Johab cannot hold). Applies the DOS text
// reading first (0x1A ends the file, CR LF becomes LF). `cut`: the bytes are the
// start of a longer file.
std::string text_as_johab(std::string raw, bool cut = false);
// Fills the line table from Johab text by the line rules (table emptied first).
void text_parse(const std::string& text);
