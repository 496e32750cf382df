// A file the diary owns: read whole and written whole (atomically), sealed when
// the home is encrypted. Every file the program writes on its own goes through
// here (entries, the recovery copies, the record of an unfinished delete, and
// the other files of the diary); the callers never see a sealed byte. Files the
// user saves under a name of their choosing do not: they stay plain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace owned {

enum class Read {
    Ok,
    Missing,     // no such file
    Unreadable,  // not a regular file, or reading it failed
    Damaged,     // sealed, but it does not open under its name (changed, cut short, moved)
    Locked,      // sealed, and the diary's key is not held
};

// Reads the file whole (at most `cap` bytes of its content) into `out`: the plain
// bytes, opened when sealed. `out` is empty unless Ok. DOS name rules.
Read read(const char* name, std::string& out, size_t cap = SIZE_MAX);
// The same for a host path taken as it is.
Read read_path(const std::string& path, std::string& out, size_t cap = SIZE_MAX);

// Writes `data` whole or not at all (temporary file, flush, rename, directory
// flush), sealed when the home is encrypted. 0, or -1 leaving the old file.
int write(const char* name, std::string_view data);
int write_path(const std::string& path, std::string_view data);

// The bytes that go to disk for `data` at `path`: sealed when the home is
// encrypted, else `data` itself (for writers of many files at once).
std::string image(const std::string& path, std::string_view data);

// The plain bytes of `raw`, the bytes of the file at `path` as they are on disk
// (for files met elsewhere than on disk, as in an archive).
Read decode(const std::string& path, const std::string& raw, std::string& out);

// True for the name of a file the program keeps in the diary home for itself
// (not the settings, the user file or the key file): the recovery copies, the
// parking file, the put-aside texts, the record of an unfinished delete, ...
bool home_file(const std::string& name);

// True while writes are sealed: a key is held and the diary is not being turned back to plain.
bool sealing();

// A short English word for a result, for the command line and logs.
const char* describe(Read r);

}  // namespace owned
