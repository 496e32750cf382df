// Today's page and its recovery copy: unsaved text survives every exit.
//
// Today's page is the current entry (current_page); the calendar works on pages
// of its own and leaves it alone. Whenever the page holds text that is not
// stored, a copy of it lives in the diary home, written whole; the next start
// offers it back.
#pragma once

#include <string>

#include "diary/entry.h"
#include "diary/home_files.h"

namespace recovery {

// The recovery copy in the diary home: a short header with the page's day, then
// the page as an entry file image.
inline constexpr const char* kFile = kRecoveryFile;

// True when today's page holds text that differs from what was last stored,
// erased or loaded (a title reset to blanks is no change).
bool unsaved();
// What today's page holds now counts as settled (stored, erased or replaced by a
// loaded text): the copy is removed and the page's own day is forgotten.
void settled();
// Brings the copy up to date: written when the page is unsaved, removed when it
// is not. Quiet; 0, or -1 when the copy could not be written. Does nothing before
// the start-up offer has run, so an old copy is never lost unasked.
int keep();

// While the page is hidden behind the privacy screen: a copy written then is
// marked so, and the next start offers it back only after the password.
// Turning it on brings the copy up to date at once.
void hiding(bool on);

// The day that today's page is stored under: the day of a page given back at
// start, else today.
void page_day(int& year, int& month, int& day);

// The calendar's editor on a page of its own (amend, or add for a past day): from
// edit_begin to edit_end, keep() also keeps a copy of that text, in kEditFile,
// when it differs from the entry as it was. The next start puts such a copy aside
// as a text file and says so. edit_end removes it (the edit was stored, dropped
// by choice or put aside).
inline constexpr const char* kEditFile = kRecoveryEditFile;
void edit_begin(const Page& page, int year, int month, int day);
void edit_end();
// True when the calendar's editor holds a changed text.
bool edit_unsaved();

// Writes an entry as a plain text file in the diary home named STEM.TXT (or
// STEM-2.TXT, ... when that exists; nothing is overwritten), the title first
// when it is not blank. Returns the name, or "" when it failed.
std::string put_aside(const std::string& stem, const EntryFile& e);

// The parking file of the calendar (today's page while the calendar is open); it
// is removed when the calendar closes, and one left by a run that ended there is
// offered back at start like a copy, then removed.
inline constexpr const char* kParkFile = "SWAPFILE.KVA";

// At start, after the password: when a copy holds text that was not stored, says
// from which day and offers it back (Y: today's page, kept for storing under its
// day; N: put aside as a text file in the home). A copy whose text is already
// stored as an entry of its day is removed unasked. A copy written while the page
// was hidden is offered only after the password (asked here when the start did
// not ask it; a wrong one ends the program). From here on keep() acts, and
// every exit of the program brings the copy up to date first.
void offer();

// Asks before leaving with unsaved text (today's page, or an edit in the calendar):
// store today's page, leave without storing (the copies stay) or go back. True
// when the program may end. `store` stores today's page (0 when stored).
bool may_leave(int (*store)());
// Asks before a loaded text replaces unsaved text: store it first, replace it,
// or go back. True when the load may go on.
bool may_replace(int (*store)());

// Forgets the state of the run (tests).
void reset();
}  // namespace recovery
