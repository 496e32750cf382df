// The journal of an import: every entry it will write, kept in the home (a file
// the diary owns) from before the first entry lands until all are on disk. An
// import cut short is completed, not taken back, by the next import or the next
// start of the program: the journal holds every byte the import meant to write
// and the indexes were free when it was made, so completing gives exactly the
// import that was asked for, and a second run of it then adds nothing.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "diary/entry.h"

namespace import_journal {
inline constexpr char kFile[] = "IMPORT.KVA";

// One entry to write: its file name (DOS name rules, as entry_path gives it) and
// the entry.
struct Planned {
    std::string name;
    EntryFile entry;
};

// Writes the journal, then every entry straight under its name (none may exist),
// flushes them together and removes the journal. 0, or -1 with `error`; after a
// failure past the journal the journal stays, for finish() to complete.
int write_all(const std::vector<Planned>& entries, std::string& error);

struct Finished {
    bool found = false;     // there was a journal
    bool unreadable = false;  // it could not be read (damaged, or sealed and the key not held): it stays
    bool locked = false;      // unreadable because it is sealed and the diary's key is not held
    size_t written = 0;     // entries written or mended now
    size_t in_place = 0;    // entries that were whole already
    size_t moved = 0;       // entries whose index another entry had taken meanwhile, written at the day's next free one
    size_t not_placed = 0;  // such entries of a day without a free index (the journal stays)
};
// Completes an import cut short: every entry of the journal is put in place
// (written when missing or cut short; left when whole), flushed, and the journal
// removed. Quiet; the result says what was done.
Finished finish();
}  // namespace import_journal
