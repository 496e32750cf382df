// The user file at start: a missing or damaged one never opens the diary silently.
#pragma once

namespace app {
// When yatop.kor is missing, of the wrong size, zero bytes only or unreadable while
// the diary holds entries: says so and offers it (and a damaged settings file) back
// from the newest daily backup that holds a whole copy; else, after a confirmation,
// lets first use set the diary up again; else ends the program (exit code 1).
// Without entries a damaged user file gives way to the delivered one (first use).
void check_user_file();
}  // namespace app
