// The settings screen.
#pragma once

// The settings screen, from the main menu.
void Set_enviroment();
// Draws the value texts of all twelve rows. The rows have fixed places: (px, py), the
// screen's place as the menu keeps it, is not read.
void Init_setting(int px, int py);
// The diary directory dialogue of the settings screen.
void input_data_directory();
// The music file choice of the settings screen (its value row is row 8).
void choose_music_file();

// The encrypted diary's item (the twelfth, before 환경 저장): what choosing it
// runs, given from above (turning encryption on and off is the diary's work).
void set_lock_item(void (*item)(int px, int py));

namespace settings_screen {
// The settings screen's state: the lock item's action, given from above.
struct State {
    void (*lock_item)(int px, int py) = nullptr;
};
// The start values (no lock item).
void reset();
}  // namespace settings_screen

// What value row `row` (0..11) shows for the current settings, in a buffer of
// `size` bytes. Row 6 gives the label only; the marks follow it.
void setting_text(int row, char* out, int size);
