// Keyboard layout, cursor and font settings handed to the screen library, and
// their choosers on the settings screen.
#pragma once

void init_han_board();
void Change_Cursor();
void nina(int px, int py, const void* screen);
void Cursor_figure(int px, int py, const void* screen);
void View_Font(int px, int py, const void* screen);

// Points the library at the layout for han_board; false for a value outside 0..2.
bool apply_han_board(int board);
// The texts of the choosers, by value.
extern const char* const kBoardLabels[3];
extern const char* const kCursorLabels[9];
extern const char* const kFontLabels[6];
