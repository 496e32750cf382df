// The DOS services the program uses: keys, the tick clock, the speaker, the date,
// files and directories (names matched without regard to case, as on DOS).
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace host {
struct KeyEvent;
}

// Console keys: a character code, or 0 followed by the scan code at the next call.
int getch();
// Waits for a key: a character code, or the scan code x 256 for an extended key.
int getxch();
int kbhit();

// The speaker: a square wave of `hz` until nosound().
void sound(unsigned hz);
void nosound();

// Sleeps `ms` milliseconds, keeping the window alive.
void delay(unsigned ms);

namespace dos {
// Clock ticks, 18.2 a second, counted from program start. A caller that polls it
// in a loop is put to sleep for a millisecond between polls instead of spinning.
long clock();
// Sleeps until clock() reaches `tick`, waking once, at the moment a loop polling
// clock() would have seen it. At once when it is there already.
void sleep_to_tick(long tick);
inline constexpr double kTicksPerSecond = 1193180.0 / 65536.0;
}  // namespace dos

// The system date.
struct date {
    int da_year;
    char da_day;
    char da_mon;
};
void getdate(struct date* d);

// File attributes for findfirst.
inline constexpr int FA_RDONLY = 0x01;
inline constexpr int FA_HIDDEN = 0x02;
inline constexpr int FA_SYSTEM = 0x04;
inline constexpr int FA_LABEL = 0x08;
inline constexpr int FA_DIREC = 0x10;
inline constexpr int FA_ARCH = 0x20;

// Directory search. Names may be longer than DOS allowed; ff_name holds the whole name.
struct ffblk {
    char ff_attrib;
    long ff_fsize;
    char ff_name[256];
    void* dir_ = nullptr;   // search state
    std::string pattern_;
    int attrib_ = 0;
    int dots_ = 0;          // "." and ".." come first, as on DOS
    ffblk() : ff_attrib(0), ff_fsize(0), ff_name{} {}
    ~ffblk();
    ffblk(const ffblk&) = delete;
    ffblk& operator=(const ffblk&) = delete;
};
// Pattern "DIR/NAME.EXT" with * and ? as on DOS ("*.*" matches every name).
// Directories are found only with FA_DIREC, dot files only with FA_HIDDEN
// (except "." and ".."). Returns 0 when a name was found, -1 when none.
int findfirst(const char* pattern, ffblk* f, int attrib);
int findnext(ffblk* f);
// True when `name` matches the DOS pattern, without regard to case.
bool dos_match(const char* pattern, const char* name);

namespace dos {
// The path of an existing file or directory whose name matches `name` without
// regard to case (each path part is looked up). Parts that do not exist keep their
// spelling, after the existing directories found: "data/NEW" gives "DATA/NEW".
// A backslash in `name` is read as a path separator.
std::string resolve(const char* name);
// The absolute path of an existing directory (links and dots resolved), or "".
std::string real_dir(const std::string& dir);
// fopen with the DOS name rules; a new file gets the name as spelled. Only a
// regular file is opened, and opening never waits (a FIFO or a directory of the
// name gives nullptr at once).
FILE* open(const char* name, const char* mode);
// The same for a host path taken as it is.
FILE* open_path(const std::string& path, const char* mode);
// True when a status query on the name succeeds (any case).
bool exists(const char* name);
// True when the host path is a regular file (or a link to one).
bool is_regular_file(const std::string& path);
// Writes `size` bytes to `name` whole or not at all: a temporary file in the same
// directory, flushed and renamed over the target (a link there is replaced, not
// followed), then the directory flushed. Returns 0, or -1 leaving the old file and
// no temporary file.
int write_file_atomic(const char* name, const void* data, size_t size);
// The same for a host path taken as it is.
int write_path_atomic(const std::string& path, const void* data, size_t size);

// Temporary files. Every file the program writes is first a temporary file beside
// its target, named kTempPrefix and six letters; a name with this prefix is never a
// file of the diary, so one left by a killed run can be removed at the next start.
inline constexpr char kTempPrefix[] = ".mrb-";
bool is_temp_name(const char* name);
// Creates an owner-only temporary file in `dir` (exclusive, never a link). Returns
// its descriptor and sets `path`, or -1.
int create_temp(const std::string& dir, std::string& path);
// Flushes and closes `fd`, renames `temp` over `target` and flushes the directory.
// On any failure the temporary file is removed. Returns 0 or -1.
int commit_temp(int fd, const std::string& temp, const std::string& target);
// Closes and removes a temporary file that is not wanted after all.
void discard_temp(int fd, const std::string& temp);
// Removes the temporary files of our naming in `dir` (and, with `subdirs`, in its
// direct subdirectories, but for the one named `except`). Returns how many were removed.
int remove_stale_temps(const std::string& dir, bool subdirs = false, const std::string& except = "");

// Flushes a directory, so that renames and removals in it survive a power cut.
void sync_dir(const std::string& dir);
// The directory part of a host path ("." when it has none).
std::string dir_of(const std::string& path);

// Makes a directory owner-only (rwx------) when it is ours and wider; with
// `subdirs` also its direct subdirectories (links are not followed). False when
// `dir` cannot be opened.
bool make_owner_only(const std::string& dir, bool subdirs = false);

// An exclusive lock on a directory itself (no file is made for it), held until
// the process ends; a kill releases it too. A process may hold several; asking
// again for one it holds says Held. Unavailable where the file system has no such
// locks.
enum class Lock { Held, InUse, Unavailable };
Lock lock_dir(const std::string& dir);

// Writes a new file at a host path where nothing has the name (never replacing
// or following anything there), owner-only, not flushed: for a writer that keeps
// a journal of what it writes. 0, or -1 (errno EEXIST when the name was taken; a
// file cut short by a failed write is removed).
int create_new_file(const std::string& path, const void* data, size_t size);
// Flushes everything written on the file system of `dir` to disk, then the
// directory itself. 0 or -1.
int flush_file_system(const std::string& dir);

// Many files written whole, flushed to disk together: add() writes each to a
// temporary file beside its target (a host path); commit() flushes them all with
// one sync of the file system, renames each over its target and flushes their
// directories. Before commit() nothing shows; an uncommitted batch leaves nothing.
class AtomicBatch {
public:
    AtomicBatch() = default;
    AtomicBatch(const AtomicBatch&) = delete;
    AtomicBatch& operator=(const AtomicBatch&) = delete;
    ~AtomicBatch();
    bool add(const std::string& target, const void* data, size_t size);
    // 0, or -1 when the flush or a rename fails (files renamed before it stay).
    int commit();

private:
    std::vector<std::pair<std::string, std::string>> files_;  // temporary, target
};
// Reads a regular file at a host path, taken as it is, into `out` (at most `cap`
// bytes): one open that never waits, one status query, the reads. False when it
// is no regular file or cannot be read. For readers of many small files.
bool read_path(const std::string& path, std::string& out, size_t cap = SIZE_MAX);
// The names of the regular files (or links to them) in a directory given as a
// host path, in no order; dot files are left out. Empty when it cannot be read.
std::vector<std::string> file_names(const std::string& dir);
// The same names handed to `visit` one at a time, as they are read.
void each_file_name(const std::string& dir, const std::function<void(const char*)>& visit);
// A file streamed to a temporary file beside `name` and renamed over it by
// commit(), so that it appears whole or not at all; dropped if not committed.
class AtomicFile {
public:
    AtomicFile() = default;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();
    bool open(const char* name);
    FILE* file() { return f_; }
    // Flushes, syncs and renames; 0, or -1 leaving the old file.
    int commit();

private:
    FILE* f_ = nullptr;
    int fd_ = -1;
    std::string temp_, target_;
};
// Reads at most `cap` bytes of a file (DOS name rules) into `out`, through one
// descriptor opened without blocking, so a file replaced by rename meanwhile is read as
// it was when opened; `mtime` (may be null) gets its modification time. False when it
// cannot be opened (not a regular file) or a read fails.
bool read_file(const char* name, std::vector<uint8_t>& out, size_t cap = SIZE_MAX, int64_t* mtime = nullptr);
// The delivered data: a name is looked up in the current directory (the diary home)
// first, then in the data folder. Returns the path to open, or "" when neither has it.
std::string data_path(const char* name);
FILE* open_data(const char* name);
const std::string& data_dir();
void set_data_dir(const std::string& dir);
// Waits for the next key event; a window close runs the close handler, which
// ends the program or returns to go on waiting; without one the program ends.
// A signal to end ends the program with 128 + the signal.
void read_key(host::KeyEvent& ev);
// Ends the program: runs the exit hook once, lets the host finish (final shot,
// audio) and exits with `code`.
[[noreturn]] void exit_program(int code);
// What exit_program runs first (the diary keeps its unsaved text there).
void set_exit_hook(void (*hook)());

// What a status query tells of a file or directory. The stamp changes whenever the
// entry is changed (for a directory: a name added, removed or renamed).
struct Status {
    bool directory = false;
    bool regular = false;
    int64_t size = 0;
    int64_t mtime = 0;     // seconds since 1970
    int64_t stamp_ns = 0;  // last modification, nanoseconds
    int64_t change_ns = 0; // last status change, nanoseconds
};
// False when the name does not exist (DOS name rules). Safe on any thread.
bool status(const char* name, Status& out);
// Creates the directory owner-only, or makes an existing one owner-only. 0, or -1
// when it cannot be made or a non-directory has the name.
int make_private_dir(const char* name);
// The names in a directory, "." and ".." left out, in no particular order. False
// when it cannot be read.
bool list_dir(const char* dir, std::vector<std::string>& names);
}  // namespace dos

// Directories, removal and renaming. Names follow the DOS name rules above.
namespace dos {
// The current directory as an absolute path; "" when it cannot be read.
std::string current_dir();
// Makes `name` the current directory. False when it cannot.
bool change_dir(const char* name);
// True when `name` is a directory.
bool is_directory(const char* name);
// Makes every missing directory of `path` (spelled as given), owner-only.
// Returns 0, or -1 when one cannot be made.
int make_dirs(const std::string& path);
// Removes a file (or an empty directory). Returns 0, or -1 when it cannot.
int remove_file(const char* name);
// Renames a file (over `to` if it exists). Returns 0, or -1 when it cannot.
int rename_file(const char* from, const char* to);
// Renames a host path only when nothing has the new name (never replaces a
// file). Returns 0, or -1 when it cannot.
int rename_no_replace(const std::string& from, const std::string& to);

// Remembers the current directory and goes back to it when it goes out of scope,
// unless keep() is called first.
class DirectoryGuard {
public:
    DirectoryGuard() : saved_(current_dir()) {}
    ~DirectoryGuard() { if (!kept_) restore(); }
    DirectoryGuard(const DirectoryGuard&) = delete;
    DirectoryGuard& operator=(const DirectoryGuard&) = delete;
    // False when the current directory could not be read: nothing will be put back.
    bool saved() const { return !saved_.empty(); }
    // Goes back now. False when it cannot (or nothing was saved).
    bool restore() { return saved() && change_dir(saved_.c_str()); }
    // The directory changed to stays current.
    void keep() { kept_ = true; }
private:
    std::string saved_;
    bool kept_ = false;
};
}  // namespace dos
