// Help, about and privacy screens.
#pragma once

void special(int px, int py, int set);
void Intro_Piro(int px, int py);
void Norumi();

// The pages of a help set (3, 4 or 5): a null-terminated list of pages, each a
// null-terminated list of lines; null for any other number.
const char* const* const* help_pages(int set);
