// Keyboard layout, cursor and font settings handed to the screen library, and
// their choosers on the settings screen.
#pragma once

// Hands the keyboard layout of the settings to the library.
void init_han_board();
// Hands the cursor shape and colour of the settings to the library.
void Change_Cursor();
// The keyboard layout chooser of the settings screen.
void nina(int px, int py, const void* screen);
// The cursor shape chooser of the settings screen.
void Cursor_figure(int px, int py, const void* screen);
// The diary font chooser of the settings screen, with a sample of each font.
void View_Font(int px, int py, const void* screen);

// Points the library at the layout for han_board; false for a value outside 0..2.
bool apply_han_board(int board);
// The texts of the choosers, by value.
extern const char* const kBoardLabels[3];
extern const char* const kCursorLabels[9];
extern const char* const kFontLabels[6];
