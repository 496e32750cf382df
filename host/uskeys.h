// The US PC keyboard: the scan code of each printable character and whether Shift makes it.
#pragma once

namespace uskeys {
struct Key { unsigned char scan; bool shift; };
// Scan code for ASCII 0x20..0x7E; {0, false} for others.
Key of_char(int c);
// The character a scan code gives, with or without Shift; 0 for none.
int char_of(int scan, bool shift);
// BIOS code for Alt + the key with this scan code (0 when it has none).
int alt_code(int scan);
}  // namespace uskeys
