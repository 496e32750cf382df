// The files the diary keeps in its home, which a text saved under a typed name
// must never replace.
#pragma once

#include <string>

// True when `name` (as typed: relative to the home, any letter case) is one of
// the diary's own files: the settings and user files, the parking file, the
// recovery copies, the key file, the import journal, the record of an unfinished
// delete, a temporary file of ours, or anything in the diary directory or in
// backups/.
bool is_own_file(const char* name);
