// The current entry and the entry files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#pragma pack(push, 1)
struct NEWMARU {
    double todate;      // unused; kept as read
    int16_t weather;    // unused; kept as read
    int16_t condition;  // unused; kept as read
    int16_t number;     // unused; kept as read
    char title[41];     // NUL-terminated, at most 34 bytes of text
};
#pragma pack(pop)
static_assert(sizeof(NEWMARU) == 55, "the entry header is 55 bytes");

inline constexpr int kMaxLines = 501;    // slots of the line table
inline constexpr int kLineMax = 62;      // bytes of text in a line
inline constexpr int kLineBuf = 63;      // a line buffer: text and NUL
inline constexpr int kTitleMax = 34;     // bytes of text in a title
inline constexpr size_t kEntryBody = 168;  // offset of the first body line

// The current entry: the header and the line table. The text runs from slot 0 up
// to the first empty (null) slot; each line buffer is kLineBuf bytes from new[].
extern NEWMARU NewMaru;
extern char* QD_Line[kMaxLines];

// Writes the current entry to path, whole or not at all, creating a missing
// directory (owner-only). On failure shows the error in a message box, waits
// for a key and returns -1; the current entry is never changed.
int SaveNewMaru(const char* path);
// Reads the entry file at path into NewMaru and QD_Line from slot 0 (the caller
// has emptied the table). A file that cannot be opened or is shorter than 167
// bytes changes nothing, shows the error in a message box and returns -1.
int LoadNewMaru(const char* path);
// Empties the line table; NewMaru is untouched.
void ReSay();
// Sets the title to 34 spaces.
void init_title();
// A new kLineBuf-byte buffer (delete[]) holding line reversed.
char* str_vande(const char* line);
// 1 when a file or directory of that name exists (any letter case), else 0.
int fexists(const char* path);

// The error results of the quiet forms below.
inline constexpr int kEntryOk = 0;
inline constexpr int kEntryOpenError = -1;   // "Error opening file."
inline constexpr int kEntryWriteError = -2;  // "Error writing to file."

// The entry file image of the current entry, and its quiet writer and reader
// (no message on failure; the result says what went wrong).
std::string entry_image();
int entry_write(const char* path);
int entry_read(const char* path);
// Reads an entry file image of `size` bytes into the current entry; -1 (and
// nothing changed) when it is shorter than 167 bytes. A line over kLineMax
// bytes continues in the next slots, cut between characters; lines beyond the
// 501st are not read.
int entry_parse(const char* data, size_t size);

// An entry read from its file apart from the current entry: the header and the
// lines (Johab, in reading order, each at most kLineMax bytes, at most kMaxLines).
struct EntryFile {
    NEWMARU head{};
    std::vector<std::string> lines;
};
// Reads an entry file image by the same rules as entry_parse; false (out
// unspecified) when it is shorter than 167 bytes.
bool entry_decode(const char* data, size_t size, EntryFile& out);
// Reads the entry file at path quietly; false when it cannot be read or is too short.
bool entry_load(const char* path, EntryFile& out);
// The same for a host path taken as it is (as list_entries gives them).
bool entry_load_path(const std::string& path, EntryFile& out);
// The file image of an entry (lines past kLineMax bytes or kMaxLines are not written).
std::string entry_image(const EntryFile& e);
// The title text of a header: the bytes before its NUL.
std::string entry_title(const NEWMARU& head);

// Number of lines in the current text.
int line_count();
// A new empty line buffer, or one holding a copy of s (at most kLineMax bytes).
char* new_line(const char* s = "");

// Entry numbers: index k (1..9) of the day, then 9 for the 1900s or 0 after,
// then the two-digit year, month and day.
long entry_number(int year, int month, int day, int k);
// The 8-digit file name of an entry number.
std::string entry_name(long number);
// A file in the diary directory: the directory and the name joined with "/", or
// the bare name when the configured directory is empty.
std::string diary_path(const char* name);
// The path of entry k of a day.
std::string entry_path(int year, int month, int day, int k);
// The lowest index 1..9 of the day whose file does not exist, or 0 when the day is full.
int free_entry_index(int year, int month, int day);

// Shows a file error in a message box: the message and a short Hangul line
// saying what became of the text; waits for a key and puts the screen back.
void file_error_box(const char* message, const char* line);
// Creates the missing directories above path, owner-only. 0 or -1.
int make_parent_dirs(const char* path);
