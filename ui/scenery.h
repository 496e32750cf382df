// The main screen's scenery, the helper character's animations, the diary book,
// the tick delay and a file copy.
#pragma once

void wait(int stop);  // delay in clock ticks
int qd_starting(int px, int py);
void design();
void ani_window();
void ani_eye(int px, int py);
void ani_eye_back(int px, int py);
void Book_View();
void BoOk();
void Put_Doumi(int px, int py);
int file_copy(const char* oldname, const char* newname);
