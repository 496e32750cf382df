// The helper character's window and blink, and the diary book page.
#pragma once

// The helper character's window on the main screen.
void ani_window();
// The helper closes its eyes (with the blink sound), and opens them again.
void ani_eye(int px, int py);
void ani_eye_back(int px, int py);
// The book page with its rings and the paper; leaves the text window current.
void Book_View();
// The book page and the paper again, with the output window from (283, 278) on.
void BoOk();
// The helper character's sprite at (px, py).
void Put_Doumi(int px, int py);
