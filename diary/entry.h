// The current entry and the entry files.
#pragma once

void init_title();
