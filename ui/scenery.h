// The tick delay, the start-up logo, the main screen's frame and a file copy.
#pragma once

void wait(int stop);  // delay in clock ticks
int qd_starting(int px, int py);
void design();
int file_copy(const char* oldname, const char* newname);
