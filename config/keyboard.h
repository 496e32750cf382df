// Keyboard layout and cursor settings handed to the screen library.
#pragma once

void init_han_board();
void Change_Cursor();
