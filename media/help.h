// Help, about and privacy screens.
#pragma once

// The help pages of a set (3 menu, 4 calendar, 5 editor, 6 year view) in a window at (px, py).
void special(int px, int py, int set);
// The about screen.
void Intro_Piro(int px, int py);
// The privacy screen: hides the diary until the password is typed.
void Norumi();

// The pages of a help set (3 to 6): a null-terminated list of pages, each a
// null-terminated list of lines; null for any other number.
const char* const* const* help_pages(int set);
