// Page templates: a starting text for today's page, from a file in the diary home.
#pragma once

#include "diary/entry.h"
#include "diary/home_files.h"

namespace page_template {

// The template files: one for the day's weekday ("template-mon.txt" ..
// "template-sun.txt") before the one for every day ("template.txt"); UTF-8, CP949
// or Johab, read as a text file is (long lines cut between words, 501 lines).
// Names are matched without regard to letter case, as every file of the home.
inline constexpr const char* kEveryDay = kTemplateFile;
inline constexpr const char* const* kWeekday = kWeekdayTemplateFiles;

// Fills the page from the template of its day (year, month, day) when it holds no
// lines; true when it did. With no template, or one that cannot be read, the page
// stays as it was.
bool fill(Page& page, int year, int month, int day);
// True while the page's lines are those of the template it was filled with, as
// filled: such a page counts as holding no text.
bool untouched(const Page& page);
// Forgets the template a page was filled with (tests).
void reset();

}  // namespace page_template
