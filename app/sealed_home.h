// The encrypted diary in the program: the key at start, and the settings item
// that turns encryption on and off.
#pragma once

namespace app {
// True when the home is encrypted, or holds sealed entries without a key file.
bool sealed_home();
// An encrypted home at start: a missing or damaged key file is offered back from
// the newest backup that holds a whole one (else the program ends); the password
// is asked whatever the start-up options say (a wrong one ends the program, and
// nothing was written), and the key held.
void unlock_at_start();
// Then what waited for the key: a delete and a change of encryption that a kill
// cut short are finished.
void finish_at_start();
// The settings screen's item: turns encryption on (the diary's password, or a new
// one typed twice; the recovery key shown once) or off (the password; a new one of
// at most 8 bytes when it is longer). Made at once.
void lock_item(int px, int py);
}  // namespace app
