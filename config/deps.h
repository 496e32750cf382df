// Routines of other parts of the program that this folder calls before their
// headers exist. Weak references: an absent routine is skipped.
#pragma once

void sound_choice() __attribute__((weak));
