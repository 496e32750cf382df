// The key codes of the PC BIOS, as the program reads them and the hosts make them.
//
// getxch and hgetch give a key as one code: its character (Enter 13, Esc 27, Ctrl+L
// 12), or, for an extended key, its scan code × 256 (Up 0x4800). getch gives an
// extended key as 0 followed by its scan code alone (Up 0x48); scan_of() turns the
// one form into the other.
#pragma once

namespace keycode {
// Scan codes of the US PC keyboard.
namespace scan {
inline constexpr int Esc = 0x01, Backspace = 0x0E, Tab = 0x0F, Enter = 0x1C, Space = 0x39;
inline constexpr int Q = 0x10, W = 0x11, E = 0x12, R = 0x13, T = 0x14, Y = 0x15, U = 0x16, I = 0x17,
                     O = 0x18, P = 0x19;
inline constexpr int A = 0x1E, S = 0x1F, D = 0x20, F = 0x21, G = 0x22, H = 0x23, J = 0x24, K = 0x25,
                     L = 0x26;
inline constexpr int Z = 0x2C, X = 0x2D, C = 0x2E, V = 0x2F, B = 0x30, N = 0x31, M = 0x32;
inline constexpr int F1 = 0x3B, F2 = 0x3C, F3 = 0x3D, F4 = 0x3E, F5 = 0x3F, F6 = 0x40, F7 = 0x41,
                     F8 = 0x42, F9 = 0x43, F10 = 0x44, F11 = 0x85, F12 = 0x86;
inline constexpr int Home = 0x47, Up = 0x48, PgUp = 0x49, Left = 0x4B, Right = 0x4D, End = 0x4F,
                     Down = 0x50, PgDn = 0x51, Ins = 0x52, Del = 0x53;
}  // namespace scan

// The getxch code of the extended key with this scan code, and back.
constexpr int extended(int scan_code) { return scan_code << 8; }
constexpr int scan_of(int code) { return code >> 8; }

// Keys that give a character.
inline constexpr int Backspace = 8, Tab = 9, Enter = 13, Esc = 27, Space = 32;
// Ctrl + a letter gives the letter's place in the alphabet (Ctrl+A 1 .. Ctrl+Z 26).
constexpr int ctrl(char letter) { return (letter | 0x20) - 'a' + 1; }

// Extended keys.
inline constexpr int F1 = extended(scan::F1), F2 = extended(scan::F2), F3 = extended(scan::F3),
                     F4 = extended(scan::F4), F5 = extended(scan::F5), F6 = extended(scan::F6),
                     F7 = extended(scan::F7), F8 = extended(scan::F8), F9 = extended(scan::F9),
                     F10 = extended(scan::F10), F11 = extended(scan::F11), F12 = extended(scan::F12);
inline constexpr int Home = extended(scan::Home), Up = extended(scan::Up), PgUp = extended(scan::PgUp),
                     Left = extended(scan::Left), Right = extended(scan::Right), End = extended(scan::End),
                     Down = extended(scan::Down), PgDn = extended(scan::PgDn), Ins = extended(scan::Ins),
                     Del = extended(scan::Del);
inline constexpr int ShiftTab = extended(scan::Tab);
// The Ctrl variants of the cursor keys have scan codes of their own.
inline constexpr int CtrlLeft = 0x7300, CtrlRight = 0x7400, CtrlEnd = 0x7500, CtrlPgDn = 0x7600,
                     CtrlHome = 0x7700, CtrlPgUp = 0x8400;
// Alt + a letter key: that key's scan code × 256.
constexpr int alt(int letter_scan) { return extended(letter_scan); }
// F1..F10 (n = 1..10) with Shift, Ctrl or Alt.
constexpr int shift_f(int n) { return extended(0x54 + n - 1); }
constexpr int ctrl_f(int n) { return extended(0x5E + n - 1); }
constexpr int alt_f(int n) { return extended(0x68 + n - 1); }
// Alt + the digit row's keys 1 .. = (scan codes 0x02 .. 0x0D).
constexpr int alt_digit_row(int row_scan) { return extended(row_scan - 0x02 + 0x78); }

// Keys the BIOS had no code for, in codes of the program's own: the Hanja key of a
// Korean keyboard (its scan code there, 0xF1; Right Ctrl pressed alone gives it too),
// Shift+Insert (the BIOS gave it as Insert), and the middle mouse button, which
// pastes the primary selection.
inline constexpr int Hanja = extended(0xF1), ShiftIns = extended(0xF2), MiddlePaste = extended(0xF3);
}  // namespace keycode
