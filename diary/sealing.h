// Turning the encrypted diary on and off: every file the diary owns rewritten
// one at a time, each whole, so that a kill at any moment leaves every file
// readable (plain or sealed, its header tells which); the key file's state says
// which way the change goes, and resume() finishes it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/crypto.h"

namespace sealing {

// The files the diary owns in the current home: the entries of the diary
// directory and the home's own files (host paths).
std::vector<std::string> owned_files();

struct Result {
    bool done = false;                 // the change is finished
    std::vector<std::string> damaged;  // files that do not open, left as they are
    std::vector<std::string> failed;   // files or archives that could not be written
    size_t files = 0;                  // files written anew
    size_t archives = 0;               // backup archives written anew
    std::string error;                 // English, when not done for another reason
};

// Turns encryption on with a new password (not empty): a key file with a new
// diary key (the key is held from then on), the password taken out of the user
// file, every file sealed, the backups too. `recovery` gets the recovery key to
// show once: `show` gets it as soon as the key file is written, before any file
// is sealed. A kill on the way is finished by resume().
Result turn_on(const crypto::Secret& password, const std::function<void(const crypto::Secret&)>& show);
// Turns it off (the key held): every file and backup written plain, `short_password`
// (at most 8 bytes) put back into the user file, then the key file removed.
Result turn_off(const std::string& short_password);
// With the key held: finishes a change the key file says is unfinished (nothing
// when it is on). For turning off, the user file's password is left as it is.
Result resume();

// Runs between two files, with the file just written (tests stand for a kill).
void set_step_hook(void (*hook)(const std::string& path));

// The module's state: the step hook (none at the start).
struct State {
    void (*step)(const std::string& path) = nullptr;
};
// The start values.
void reset();

}  // namespace sealing
