#include "uskeys.h"

#include "../platform/keycodes.h"

namespace uskeys {
namespace {
// Scan code, plain char, shifted char.
struct Row { unsigned char scan; char plain, shifted; };
constexpr Row kRows[] = {
    {0x02, '1', '!'}, {0x03, '2', '@'}, {0x04, '3', '#'}, {0x05, '4', '$'}, {0x06, '5', '%'},
    {0x07, '6', '^'}, {0x08, '7', '&'}, {0x09, '8', '*'}, {0x0A, '9', '('}, {0x0B, '0', ')'},
    {0x0C, '-', '_'}, {0x0D, '=', '+'}, {0x10, 'q', 'Q'}, {0x11, 'w', 'W'}, {0x12, 'e', 'E'},
    {0x13, 'r', 'R'}, {0x14, 't', 'T'}, {0x15, 'y', 'Y'}, {0x16, 'u', 'U'}, {0x17, 'i', 'I'},
    {0x18, 'o', 'O'}, {0x19, 'p', 'P'}, {0x1A, '[', '{'}, {0x1B, ']', '}'}, {0x1E, 'a', 'A'},
    {0x1F, 's', 'S'}, {0x20, 'd', 'D'}, {0x21, 'f', 'F'}, {0x22, 'g', 'G'}, {0x23, 'h', 'H'},
    {0x24, 'j', 'J'}, {0x25, 'k', 'K'}, {0x26, 'l', 'L'}, {0x27, ';', ':'}, {0x28, '\'', '"'},
    {0x29, '`', '~'}, {0x2B, '\\', '|'}, {0x2C, 'z', 'Z'}, {0x2D, 'x', 'X'}, {0x2E, 'c', 'C'},
    {0x2F, 'v', 'V'}, {0x30, 'b', 'B'}, {0x31, 'n', 'N'}, {0x32, 'm', 'M'}, {0x33, ',', '<'},
    {0x34, '.', '>'}, {0x35, '/', '?'}, {0x39, ' ', ' '},
};
}  // namespace

Key of_char(int c) {
    for (const Row& r : kRows) {
        if (r.plain == c) return {r.scan, false};
        if (r.shifted == c) return {r.scan, true};
    }
    return {0, false};
}

int char_of(int scan, bool shift) {
    for (const Row& r : kRows)
        if (r.scan == scan) return shift ? r.shifted : r.plain;
    return 0;
}

int alt_code(int scan) {
    namespace sc = keycode::scan;
    if (scan >= 0x02 && scan <= 0x0D) return keycode::alt_digit_row(scan);  // Alt+1 .. Alt+=
    if ((scan >= sc::Q && scan <= sc::P) || (scan >= sc::A && scan <= sc::L) || (scan >= sc::Z && scan <= sc::M))
        return keycode::alt(scan);
    return 0;
}
}  // namespace uskeys
