// The paper, cursor and text colour pickers: a table of all 256 colour numbers
// over the lower settings screen, and a selector in the item's value row.
#pragma once

// The top-left corner of the colour table.
inline constexpr int temp_win_x = 130;
inline constexpr int temp_win_y = 182;

// The text, cursor and paper colour items of the settings screen at (px, py).
void Font_color_256(int px, int py, const void* screen);
void Cursor_color_256(int px, int py, const void* screen);
void Paper_color_256(int px, int py, const void* screen);
// The paper colour selector alone (the table already shown).
void Hot_angry(int px, int py, const void* screen);
