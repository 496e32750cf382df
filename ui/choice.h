// Choice lists (a framed column of buttons) and the single-choice selector that
// cycles one value in place on a settings row.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/host.h"

struct choice_pull_struct {
    int16_t number;          // items in use, 1 to 12
    const char* string[12];  // Johab labels, at most 17 bytes each
};

// Which entry of the day (a caller takes a copy and sets its `number`), and the
// yes/no question: index 0 is no, index 1 is yes.
extern const choice_pull_struct choice_data2;
extern const choice_pull_struct choice_data3;

// Escape result of both lists.
inline constexpr int kChoiceEscape = 108;

// Saves the screen under the list, lets the user pick, puts the screen back.
// Returns the chosen index or 108 on Escape.
int Choice_pull(int px, int py, const choice_pull_struct& choice_data);
// The same list starting on `current`, saving and restoring nothing.
int Choice_pull_nosave(int px, int py, int current, const choice_pull_struct& choice_data);
inline int Choice_pull(int px, int py, const choice_pull_struct* d) { return Choice_pull(px, py, *d); }
inline int Choice_pull_nosave(int px, int py, int current, const choice_pull_struct* d) {
    return Choice_pull_nosave(px, py, current, *d);
}

class One_select {
public:
    // Keeps the first n pointers of str; the strings must outlive the object.
    One_select(int x, int y, int n, const char* const* str);
    // The selector: the user steps through the values in place on the row and
    // accepts one with Enter. `screen` is an image (hgetimage) of the strip behind
    // the value, taken at (px, py - 7). Returns the accepted index, or `current` on Escape. With the
    // mouse, `pick` gives the index a click stands for (-1 for none), as on a table
    // of the values drawn beside it.
    int Sandman_One(int current, const void* screen,
                    const std::function<int(const host::KeyEvent&)>& pick = {}) const;
    int Getpx() const { return px; }
    int Getpy() const { return py; }

private:
    int16_t px;
    int16_t py;
    int16_t number;
    const char* string[260];
};
