// Tags: '#' and a run of letters or digits (Hangul syllables, ASCII letters,
// digits, '_') in a title or a line, ASCII letters without regard to case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "diary/search.h"

// The tags of Johab text in order of appearance (repeats kept), each without
// its '#' and with ASCII letters in lower case.
void tags_in(std::string_view jb, std::vector<std::string>& out);
// The tags of an entry, title first, each once, in order of first appearance.
std::vector<std::string> entry_tags(const EntryFile& e);
