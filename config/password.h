// Password entry and first-use setup.
#pragma once

#include <cstddef>

// Asks for the password until it is right: mode 1 at start-up (a wrong one ends
// the program), 2 from the privacy screen.
void Input_Password(int mode);
// True once the right password was typed in this run.
bool Password_checked();
// Runs first-use setup when the user record still holds the first-use password.
void Creat_YATOP_KOR();
// First-use setup: a new password, the user's name, whether a sound card is present.
void First_use();
// The password item of the settings screen: the new password typed twice (a
// mismatch asks again). `row` (may be null) is the value row's clean background,
// put back under each label.
void Change_password(int px, int py, const void* row = nullptr);
// The start-up options chooser (password, music, sound effects) of the settings screen.
void Pass_On_Off(int px, int py, const void* screen);

// Empty hooks put into the screen library while a line is typed outside the editor.
void hookinsertmodetoggle_imsi(bool insert);
void hookhangulmodetoggle_imsi(bool hangul);
void ctrlkey_proc_imsi(int* key);
// Points the library's three input hooks at the empty ones and takes away the
// Hanja and paste hooks (a prompt then pastes one line itself).
void install_empty_hooks();

// Masked entry of a password into buf (9 bytes: at most 8 characters and a NUL).
// One "*" per typed character from window pixel (x, y); Backspace and Enter edit,
// any other key (an extended key as its scan code) is stored. The typed bytes never
// reach the screen.
void masked_entry(char* buf, int x, int y);
// The same for at most `max` bytes (buf holds max + 1), showing at most `marks` marks.
void masked_entry_n(char* buf, int max, int marks, int x, int y);
// An encrypted diary's new password from the settings screen: the key file is
// wrapped anew with it when the settings are saved. 0, or -1 when it could not be.
int Save_pending_password();
bool Pending_password();

// Copies a fixed-size record field into out (out_size bytes, NUL-terminated),
// stopping at the field's NUL or at its end.
void field_copy(char* out, size_t out_size, const char* field, size_t field_size);

// Draws one "*" per byte of the stored password at window pixel (x, y), opaque on
// the window's back colour; nothing beside them.
void show_password_marks(int x, int y);

// The start-up option labels, by value of pass_on_off.
extern const char* const kPassLabels[8];
