// The key file of the diary home (the current directory) and the diary key the
// process holds: what the window, the commands and the turning on and off share.
#pragma once

#include <string>

#include "platform/crypto.h"

namespace vault {

enum class Found { None, Whole, Damaged };
// The key file of the home: none, whole (parsed into `out` when given) or damaged.
Found find(crypto::KeyFile* out = nullptr);
// True when the home is encrypted: it has a key file, whole or not.
bool encrypted();
// Writes the key file whole or not at all. 0 or -1.
int save(const crypto::KeyFile& k);
// Removes the key file. 0 or -1.
int remove();

enum class Unlock {
    Ok,        // the key is held
    Wrong,     // the password does not open the key file
    NoMemory,  // the key derivation could not get its memory
    Missing,   // no key file
    Damaged,   // a key file that is not one of ours
};
// Opens the key file with the password and holds the diary key.
Unlock unlock(const crypto::Secret& password);
// Opens it with the recovery key as typed, and holds the diary key.
Unlock unlock_recovery(const std::string& typed);
// True when the password opens the key file to the key held now (nothing changes).
bool check(const crypto::Secret& password);
// The key file's state written anew (the held state follows). 0 or -1.
int set_state(crypto::State s);
// A new password for the held key: the key file re-wrapped. 0 or -1.
int change_password(const crypto::Secret& password);

// The limits new key files get: the default, or what set_limits chose.
crypto::Limits limits();
void set_limits(crypto::Limits l);

// An English line for a failed unlock, for the command line.
const char* describe(Unlock u);

}  // namespace vault
