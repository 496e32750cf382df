// The daily backup: a tar.gz of the diary's entry files, the settings file and the
// user file, written into backups/ in the diary home, named by the day, the last
// kKept of them kept.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace backup {

struct Day {
    int year = 0, month = 0, day = 0;
};

inline constexpr int kKept = 30;
inline constexpr char kDir[] = "backups";

enum class Outcome {
    Written,      // today's archive was written (and older ones beyond kKept removed)
    AlreadyDone,  // today's archive was there already and reads whole; nothing of it was touched
    Failed,       // nothing was written or removed; `error` says why
};

struct Result {
    Outcome outcome = Outcome::Failed;
    std::string archive;  // path of today's archive, relative to the home
    size_t entries = 0;   // entry files in it
    int passes = 0;       // reads of the diary (more than one when it changed meanwhile)
    std::string error;    // English, for a log or the command line
};

// "marubyeol-YYYY-MM-DD.tar.gz"
std::string archive_name(Day d);

// Writes today's archive in `home` ("" or "." for the current directory) unless
// one is there already. Each archive is read through once, after it is written or
// at the first run that finds it unread (the name of the last one found whole is
// kept in backups/.checked); one that does not read whole is written again. The
// oldest archives beyond kKept go at every run, whatever else it does. The diary directory is the one the home's settings file
// names. Runs on the calling thread; safe beside a program storing entries.
Result run_daily(const std::string& home, Day today);
// The same, but writes today's archive even when one is there, replacing it.
Result run_now(const std::string& home, Day today);

// For tests: called after each entry file is put in the archive (count so far).
using MemberHook = std::function<void(size_t)>;
Result run_now(const std::string& home, Day today, const MemberHook& after_member);

// The program's start, and each later turn of its menu (a run that lasts past
// midnight backs up the new day before anything more is changed): run_daily on a
// thread beside the program, once a day. The work the program must see first (the
// backups folder made, today's archive looked for) is done before it returns; a
// failure found there is reported like a later one. Nothing is started while the
// last one still runs.
void start_daily(const std::string& home, Day today);
// True while a thread started by start_daily works.
bool running();
// Waits for it to end (also done at exit). Returns its result.
Result wait();
// The newest archive in `home`'s backups that holds a member of the home named
// `name` (without regard to letter case) whose bytes `whole` accepts: its bytes go
// to `bytes` and the archive's name to `archive`. False when none has one.
bool newest_with(const std::string& home, const std::string& name,
                 const std::function<bool(const std::string&)>& whole, std::string& bytes, std::string& archive);

// Turning sealing on or off: every archive of `home`'s backups read and, when a
// member changed, written again (atomically, then read through). `change` gets
// each file member's path in the archive and its bytes (to change in place).
// `added` members go in where an archive has none of that name. Archives that
// cannot be read, or whose members `change` fails, are left as they are and named
// in `failed`. Returns the number of archives written again.
enum class Change { Kept, Changed, Drop, Fail };
using MemberChange = std::function<Change(const std::string& path, std::string& bytes)>;
struct AddedMember {
    std::string name;
    std::string bytes;
    int64_t mtime = 0;
};
int rewrite_archives(const std::string& home, const MemberChange& change, const std::vector<AddedMember>& added,
                     std::vector<std::string>& failed);

// Once per failure: shows in a box that today's backup could not be written. Does
// nothing while the backup runs, after it succeeded, or when it was shown.
void report_failure();

}  // namespace backup
