// The Hanja candidate list: a framed column of numbered buttons, a page at a time.
#pragma once

#include <vector>

#include "platform/hanja.h"

// Shows the candidates near the text cell at screen pixel (x, y) (below it, or above
// when there is no room) and lets the user choose: digits 1-9 on the page, Up and
// Down, PgUp and PgDn (or Left and Right, Space) for the pages, Enter; Esc or a click
// outside leaves. A click on a button chooses it, the wheel walks the list. The
// screen under the list is put back. Returns the index chosen, or -1.
int hanja_choose(int x, int y, const std::vector<hanja::Candidate>& candidates);
