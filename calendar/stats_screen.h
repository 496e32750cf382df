// The statistics screen: the figures of a year and of the whole diary in
// numbers and pictures.
#pragma once

// Shows the statistics of `year` over the whole screen until Esc (PgUp and PgDn
// page the years); the screen is put back.
void stats_screen(int year);
// Draws the statistics of `year` on the screen from the diary as it is now.
void draw_stats(int year);
