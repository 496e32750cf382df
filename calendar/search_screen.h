// The calendar's search: F3 asks for words, lists the entries holding them and
// shows the one picked as the view command does.
#pragma once

// Runs the search over the whole screen and puts the screen back afterwards.
// Returns true, with the year and month of the last entry looked at, when the
// user viewed an entry; false leaves them as they are.
bool search_calendar(int& year, int& month);
