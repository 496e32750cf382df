// The current entry and the entry files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos.h"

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

// An entry: the header and the lines (Johab, in reading order, each at most
// kLineMax bytes, at most kMaxLines). The value every reader and writer of entry
// files takes and gives (entry_read, entry_write below).
struct EntryFile {
    NEWMARU head{};
    std::vector<std::string> lines;
};

// A page as the editor holds it: the header and the line table. The text runs
// from slot 0 up to the first empty (null) slot; each line buffer is kLineBuf
// bytes from new[], which the line input writes into key by key, so that what
// is typed is on the page at every moment.
struct Page {
    NEWMARU NewMaru{};
    std::array<char*, kMaxLines> QD_Line{};

    Page() = default;
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;
    ~Page() { ReSay(); }
    // Empties the line table; the header is untouched.
    void ReSay();
    // Sets the title to 34 spaces.
    void init_title();
    // Number of lines in the text.
    int line_count() const;
    // The page as a value, and the page set from one (the table emptied first).
    EntryFile value() const;
    void set(const EntryFile& e);
};

// The current entry: today's page, the one the main menu's commands work on.
// NewMaru and QD_Line are its header and its line table.
extern Page current_page;
inline NEWMARU& NewMaru = current_page.NewMaru;
inline std::array<char*, kMaxLines>& QD_Line = current_page.QD_Line;

// Writes the page to path through entry_write. On failure shows the error in a
// message box, waits for a key and returns -1; the page is never changed.
int SaveNewMaru(const char* path, const Page& page = current_page);
// Reads the entry file at path through entry_read into the page. A file that
// cannot be read or is shorter than 167 bytes changes nothing, shows the error
// in a message box and returns -1.
int LoadNewMaru(const char* path, Page& page = current_page);
// The current entry's line table emptied, its title set to 34 spaces.
inline void ReSay() { current_page.ReSay(); }
inline void init_title() { current_page.init_title(); }
// A new kLineBuf-byte buffer (delete[]) holding line reversed.
char* str_vande(const char* line);
// 1 when a file or directory of that name exists (any letter case), else 0.
int fexists(const char* path);

// ---- Entry files: one value type, one reader, one writer ----
//
// Every entry file of the diary is read by entry_read and written by entry_write
// (EntryBatch and entry_move are made of the same two steps); its bytes turn into
// the value and back nowhere else. That is where a file is opened or sealed when
// the home is encrypted, so no caller ever sees a sealed byte.

// The results of entry_read and entry_write.
inline constexpr int kEntryOk = 0;
inline constexpr int kEntryOpenError = -1;   // "Error opening file.": missing, unreadable, shorter than 167 bytes
inline constexpr int kEntryWriteError = -2;  // "Error writing to file."
inline constexpr int kEntryDamaged = -3;     // sealed, but it does not open under its name
inline constexpr int kEntryLocked = -4;      // sealed, and the diary's key is not held

// Reads the entry file `name` (DOS name rules) into `out`. A line over kLineMax
// bytes continues in the next lines, cut between characters; lines beyond the
// 501st are not read; an unfinished last line is dropped. Unless kEntryOk, `out`
// is unspecified.
int entry_read(const char* name, EntryFile& out);
// The same for a host path taken as it is (as list_entries gives them).
int entry_read_path(const std::string& path, EntryFile& out);
// Writes `e` to the entry file `name`, whole or not at all, creating a missing
// directory (owner-only). Lines past kLineMax bytes or kMaxLines are not written.
int entry_write(const char* name, const EntryFile& e);

// Many entries written together: each add() writes a temporary file beside its
// target (a DOS name; missing directories are made); commit() puts them all in
// place at once. Uncommitted, nothing shows.
class EntryBatch {
public:
    bool add(const char* name, const EntryFile& e);
    // 0, or -1 when they could not all be put in place.
    int commit();

private:
    dos::AtomicBatch batch_;
};

// New entry files written straight under their names, for a writer that keeps a
// journal of them (the import): add() creates the file at a host path where none
// is (never replacing one; its directory exists) and writes it, unflushed;
// commit() flushes them all to disk at once. A kill in between may leave some of
// them, the last perhaps cut short: the journal's replay mends them with entry_write.
class NewEntries {
public:
    bool add(const std::string& path, const EntryFile& e);
    // 0, or -1 when they could not be flushed.
    int commit();

private:
    std::vector<std::string> dirs_;
};

// Gives an entry file another name (host paths) without replacing a file there;
// a sealed one is sealed anew under its new name. 0, or -1 when it cannot.
int entry_move(const std::string& from, const std::string& to);

// The file image of an entry and its reading, without the disk: for tests, and
// for the recovery copies, which hold an entry image behind a header of their own.
std::string entry_image(const EntryFile& e);
// False (out unspecified) when `size` is shorter than 167 bytes.
bool entry_decode(const char* data, size_t size, EntryFile& out);
// The title text of a header: the bytes before its NUL.
std::string entry_title(const NEWMARU& head);

// The current entry as a value, and the current entry set from one.
inline EntryFile current_entry() { return current_page.value(); }
inline void set_current_entry(const EntryFile& e) { current_page.set(e); }

// Number of lines in the current text.
inline int line_count() { return current_page.line_count(); }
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
