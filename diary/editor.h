// The line-table editor.
#pragma once

#include <cstdint>
#include <string>

#include "diary/clipboard.h"
#include "diary/entry.h"

// The editor on a page: the book page, the title, then the text line by line
// until ESC. The page is edited in place; nothing else is touched.
void newedit(Page& page = current_page);
// Asks for the title of a page.
void input_title(Page& page = current_page);
// The editor's hooks in the library: its control keys and its two mode indicators.
void ctrlkey_proc(int* key);
void hookinsertmodetoggle(bool insert);
void hookhangulmodetoggle(bool hangul);

namespace editor {
// What the editor takes from the program above it, given at set-up.
struct Hooks {
    // What it names beside the date (the day's holidays and anniversaries,
    // Johab); null names nothing.
    std::string (*date_names)(int year, int month, int day) = nullptr;
};
// The editor's state, in one record held by the editor alone.
struct State {
    Hooks hooks;
    Page* page = &current_page;  // the page being edited
    int16_t cIndex = 0;          // slot being edited, 0..500
    int16_t yCaret = 1;          // window row of that line, 1..20
    int16_t END_EDIT = 0;        // ESC: the editor returns after this pass
    int16_t PRIOR_GO = 0;        // Up: this pass ends on the previous line
    int16_t CHANGE_KEY = 0;      // the line end of this pass does not move the caret down
    // 1: the editor shows today's date at the top of its screen (0 while the
    // calendar is open).
    int date_check = 1;
    // Set while the title is asked: a paste there takes one line, as in any prompt.
    bool in_title = false;
    // After a paste over several lines: the slot and the cursor the editing goes
    // on at, and what the paste could not take, told when the page shows it.
    int jump_slot = -1;
    size_t jump_cursor = 0;
    Pasted told;
};
// Gives the editor its hooks.
void set_up(const Hooks& hooks);
// The state as the editor left it (tests, and the hooks' callers).
const State& state();
// Sets date_check.
void set_date_check(int on);
// The start values.
void reset();
}  // namespace editor

int Return_Date_Check();
// Today's date at the top of the editor screen.
void Date_Display();

// Puts the Hangul automaton in the flag set of a layout (two-set or three-set
// 390) with decomposed writing on or off.
void apply_keyboard_flags(bool two_set, bool split);
// Draws the five status icons for the current states.
void draw_status_icons();
