// The operations on the entries of a past day.
#pragma once

#include "diary/entry.h"

// Each takes the entry number of index 1 of the day.
void Dragon_Lord(long file);    // view
// Shows one entry, given its own entry number, on the book page as the view does.
void view_entry(long number);
void Dragon_Master(long file);  // delete
void Bark_Master(long file);    // export as a text file in the home
void Dragon_Edit(long file);    // amend
void add_entry(long file);      // add, for a day that was missed
// Stores a page under the first free index of the day whose index-1 entry
// number text is `savefile`; a full day asks for a file name instead. Returns 0
// when stored, -1 when it could not be written.
int Save_Avatar(const char* savefile, const Page& page = current_page);
