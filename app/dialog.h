// The start-up's and the settings screen's small questions: three lines in the
// message box, a Y/N answer or a key, a masked password.
#pragma once

#include <cstddef>

namespace app {
// A three-line box at (120, 200); with `ask` waits for Y or N (true for Y), else
// for any key. The screen under it comes back.
bool ask_box(const char* l0, const char* l1, const char* l2, bool ask);
// A box of two lines and a masked entry of at most `max` bytes in the third, after
// `label`: buf holds max + 1 bytes.
void password_box(const char* l0, const char* l1, const char* label, char* buf, int max);
}  // namespace app
