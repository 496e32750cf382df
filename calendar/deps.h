// Routines of the diary's other parts that the archive calls, declared weak
// until their own headers carry them; a missing one is skipped.
#pragma once

#include "ui/boxes.h"

int SaveText(const char* path) __attribute__((weak));
SavedRegion title_window() __attribute__((weak));
void delete_title_window(SavedRegion& saved) __attribute__((weak));
