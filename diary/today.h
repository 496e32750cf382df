// Today's diary commands.
#pragma once

#include "diary/entry.h"
#include "ui/boxes.h"

// Registers the diary font of the settings with the library.
void Change_Font();
// Check: the text of a page on the book page, a page at a time.
void See2(const Page& page = current_page);
// The book page with the first page of the text on it, as the check command
// shows it, in the diary's font and text colour; waits for no key.
void show_page(const Page& page = current_page);
// Draws the title bar with the page's title; returns the screen under it.
SavedRegion title_window(const Page& page = current_page);
// Puts the screen under the title bar back.
void delete_title_window(SavedRegion& saved);
// Erase: clears today's text from memory after asking.
void delete_yegi();
// Text load: picks a file in the file list box and reads it into the editor.
void Enter_The_Sandman();
// Store: the page as the next free entry of the day (see store_page).
void save_man(Page& page = current_page);
// The store command's work: today's page as the next free entry of its day (or,
// on a full day, a text file of the user's naming); any other page (the
// calendar's editor) as an entry of today. 0 when stored, -1 when not.
int store_page(Page& page);
// store_page on today's page.
int store_today();

// The text window of the book page, in screen pixels.
inline constexpr int kTextX1 = 83, kTextY1 = 125, kTextX2 = 587, kTextY2 = 450;
inline constexpr int kTextRows = 20;
// Lines shown on the check page between two pauses.
inline constexpr int kPageLines = 18;
