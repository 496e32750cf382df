// The application shell: start-up, the main menu loop and shutdown.
#pragma once

#include <string>
#include <vector>

#include "ui/menu.h"

namespace app {
// Runs the program; never returns (ends through the quit item or an error path).
[[noreturn]] void run();
// Gives the toolkit what it takes from above: the music folder of the settings for
// the file list box and the sound of a confirmed choice. run() does it first; the tests do it too.
void connect_toolkit();
// Starts the Hangul screen library in the program's display mode; a missing
// display ends the program with its message.
void open_screen();
// The notice that the diary home is held by another copy of the program: the
// lines (UTF-8, Korean first) in a box of the program's own; with `wait`, until
// a key, a click or the window's close. Never touches the home.
void in_use_notice(const std::vector<std::string>& lines, bool wait);
}  // namespace app

namespace app {
// The shell's state, in one record: the main menu (its bar titles drawn at
// random, the music item's label, where its cursor stands) and whether the
// quit question is open.
struct State {
    pulldown_qds_struct menu_data;
    bool asking = false;
};
const State& state();
// The start values.
void reset();
}  // namespace app

// Draws the three menu bar titles at random.
void Random_Menu();
// Seeds the random numbers from the time of day.
void randomize();
// What the quit item and the window's close button do: with unsaved text asks
// first (and returns when the user goes back); then stops the music and ends the
// program with code 0.
void quit_program();
