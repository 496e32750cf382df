// Routines of other parts of the program that the diary calls while they are
// still being built. Weak references: an absent routine is skipped.
#pragma once

void Date_Display() __attribute__((weak));
