// The tick delay, the start-up logo, the main screen's frame and a file copy.
#pragma once

void wait(int stop);  // delay in clock ticks
// The start-up logo at (px, py); waits for a key and returns it.
int qd_starting(int px, int py);
// The main screen: background, frame and picture.
void design();
int file_copy(const char* oldname, const char* newname);
// The sound of a confirmed choice, as the program above the toolkit gives it at
// set-up (ui::Hooks); silent while none is.
void chosen_sound();
