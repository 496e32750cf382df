// The line-table editor.
#pragma once

#include <cstdint>
#include <string>

// The editor: the book page, the title, then the text line by line until ESC.
void newedit();
// Asks for the title of the current entry.
void input_title();
// The editor's hooks in the library: its control keys and its two mode indicators.
void ctrlkey_proc(int* key);
void hookinsertmodetoggle(bool insert);
void hookhangulmodetoggle(bool hangul);

// 1: the editor shows today's date at the top of its screen (0 while the
// calendar borrows the editor).
extern int date_check;
int Return_Date_Check();
// Today's date at the top of the editor screen.
void Date_Display();
// What the editor names beside the date (the day's holidays and anniversaries,
// Johab), given by the calendar at start; null names nothing.
extern std::string (*date_names)(int year, int month, int day);

// Editor state.
extern int16_t cIndex;      // slot being edited, 0..500
extern int16_t yCaret;      // window row of that line, 1..20
extern int16_t END_EDIT;    // ESC: the editor returns after this pass
extern int16_t PRIOR_GO;    // Up: this pass ends on the previous line
extern int16_t CHANGE_KEY;  // the line end of this pass does not move the caret down

// Puts the Hangul automaton in the flag set of a layout (two-set or three-set
// 390) with decomposed writing on or off.
void apply_keyboard_flags(bool two_set, bool split);
// Draws the five status icons for the current states.
void draw_status_icons();
