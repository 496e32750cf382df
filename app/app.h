// The application shell: start-up, the main menu loop and shutdown.
#pragma once

#include "ui/menu.h"

namespace app {
// Runs the program; never returns (ends through the quit item or an error path).
[[noreturn]] void run();
// Gives the toolkit what it takes from above: the music folder of the settings for
// the file list box and the sound of a confirmed choice. run() does it first; the tests do it too.
void connect_toolkit();
}  // namespace app

extern pulldown_qds_struct menu_data;
// Draws the three menu bar titles at random.
void Random_Menu();
// Seeds the random numbers from the time of day.
void randomize();
// What the quit item and the window's close button do: with unsaved text asks
// first (and returns when the user goes back); then stops the music and ends the
// program with code 0.
void quit_program();
