#include "diary/delete_entry.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "diary/entry.h"
#include "platform/dos.h"
#include "platform/owned.h"

// The steps of a delete, each leaving a state the next start can finish:
//   1. the note: the day's directory, entry 1, the index, the later indexes there
//   2. the entry renamed to kDeletedName (the delete has begun)
//   3. each later entry renamed one index down, lowest first (never over a file)
//   4. kDeletedName removed
//   5. the note removed
// At start, a note with kDeletedName beside it means steps 3 and 4 are to be
// finished; a note without it means either nothing was changed yet or all is done,
// and only the note goes.

namespace {
constexpr long kIndexStep = 10000000L;
constexpr char kMagic[] = "marubyeol delete 1";

struct Plan {
    std::string dir;  // the day's directory as the host names it
    long first = 0;
    int index = 0;
    std::vector<int> later;  // indexes above `index` that held an entry, ascending
};

std::string path_of(const Plan& p, int k) { return p.dir + "/" + entry_name(p.first + (k - 1) * kIndexStep); }
std::string deleted_path(const Plan& p) { return p.dir + "/" + kDeletedName; }

bool present(const std::string& path) { return dos::exists(path.c_str()); }

std::string encode(const Plan& p) {
    std::string s(kMagic);
    s.push_back('\0');
    s += p.dir;
    s.push_back('\0');
    s += std::to_string(p.first);
    s.push_back('\0');
    s += std::to_string(p.index);
    s.push_back('\0');
    for (int k : p.later) s += std::to_string(k) + " ";
    s.push_back('\0');
    return s;
}

bool decode(const std::string& bytes, Plan& p) {
    std::vector<std::string> fields;
    std::string cur;
    for (char b : bytes) {
        if (b == 0) {
            fields.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(b);
        }
    }
    if (!cur.empty() || fields.size() != 5 || fields[0] != kMagic || fields[1].empty()) return false;
    char* end = nullptr;
    p.dir = fields[1];
    p.first = std::strtol(fields[2].c_str(), &end, 10);
    if (*end || p.first < 10000000L || p.first >= 20000000L) return false;
    p.index = int(std::strtol(fields[3].c_str(), &end, 10));
    if (*end || p.index < 1 || p.index > 9) return false;
    p.later.clear();
    const char* s = fields[4].c_str();
    while (*s) {
        long k = std::strtol(s, &end, 10);
        if (end == s || *end != ' ' || k <= p.index || k > 9 || (!p.later.empty() && k <= p.later.back())) return false;
        p.later.push_back(int(k));
        s = end + 1;
    }
    return true;
}

// Moves the later entries down that have not moved yet, lowest first. Which have
// moved is read from the files: an entry that moved is gone from its index, unless
// the entry above it has moved into it since. A move never replaces a file, so a
// run cut anywhere, or run again, repeats no move and loses nothing.
bool move_later(const Plan& p, int& steps) {
    const size_t n = p.later.size();
    std::vector<bool> moved(n);
    for (size_t i = n; i-- > 0;) {
        const int k = p.later[i];
        const bool above_moved = i + 1 < n && p.later[i + 1] == k + 1 && moved[i + 1];
        moved[i] = above_moved || !present(path_of(p, k));
    }
    for (size_t i = 0; i < n; ++i) {
        if (moved[i]) continue;
        if (steps == 0) return false;
        --steps;
        const int k = p.later[i];
        if (entry_move(path_of(p, k), path_of(p, k - 1)) != 0) return false;
    }
    return true;
}

// Steps 4 and 5, once every later entry has moved.
bool close_delete(const Plan& p, int& steps) {
    dos::sync_dir(p.dir);
    if (steps == 0) return false;
    --steps;
    if (dos::remove_file(deleted_path(p).c_str()) != 0 && present(deleted_path(p))) return false;
    dos::sync_dir(p.dir);
    if (steps == 0) return false;
    --steps;
    if (dos::remove_file(kDeleteNote) != 0) return false;
    dos::sync_dir(".");
    return true;
}
}  // namespace

bool finish_interrupted_delete() {
    if (!present(kDeleteNote)) return true;
    std::string bytes;
    Plan p;
    const owned::Read r = owned::read(kDeleteNote, bytes, 4096);
    // a sealed note waits for the key; it is never thrown away unread
    if (r == owned::Read::Locked || r == owned::Read::Damaged) return false;
    if (r != owned::Read::Ok || !decode(bytes, p)) {
        // not a note of ours: nothing can be done with it
        return dos::remove_file(kDeleteNote) == 0;
    }
    int steps = -1;
    if (!present(deleted_path(p))) {
        // the entry was never taken away, or everything but the note is done
        if (dos::remove_file(kDeleteNote) != 0) return false;
        dos::sync_dir(".");
        return true;
    }
    if (!move_later(p, steps)) return false;
    return close_delete(p, steps);
}

int delete_entry(long first, int index, int steps) {
    if (index < 1 || index > 9) return kNotDeleted;
    // an earlier delete that could not be finished comes first
    if (!finish_interrupted_delete()) return kNotDeleted;
    Plan p;
    p.first = first;
    p.index = index;
    const std::string target = dos::resolve(diary_path(entry_name(first + (index - 1) * kIndexStep).c_str()).c_str());
    p.dir = dos::dir_of(target);
    if (!present(target) || dos::is_directory(target.c_str())) return kNotDeleted;
    for (int k = index + 1; k <= 9; ++k)
        if (present(path_of(p, k))) p.later.push_back(k);
    dos::remove_file(deleted_path(p).c_str());  // left by a run that could not remove it

    if (steps == 0) return kNotDeleted;
    --steps;
    const std::string note = encode(p);
    if (owned::write(kDeleteNote, note) != 0) return kNotDeleted;

    if (steps == 0) return kNotDeleted;
    --steps;
    if (dos::rename_file(path_of(p, index).c_str(), deleted_path(p).c_str()) != 0) {
        dos::remove_file(kDeleteNote);
        return kNotDeleted;
    }
    dos::sync_dir(p.dir);
    if (!move_later(p, steps)) return steps == 0 ? kDeleted : kRenumberUnfinished;
    if (!close_delete(p, steps) && steps != 0) return kRenumberUnfinished;
    return kDeleted;
}
