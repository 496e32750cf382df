// Bevelled boxes and the save-under of screen regions.
#pragma once

#include <cstdint>

// A frame `wide` pixels wide in `color`, bevelled outside and in (the fill is left).
void qdbar1(int px1, int py1, int px2, int py2, int wide, int color);
// A filled panel, raised: lit top-left edge, shaded bottom-right.
void qdbar2(int px1, int py1, int px2, int py2, int color);
// A dotted fill: every other pixel in a checkerboard, the rest shows through.
void qdbar3(int px1, int py1, int px2, int py2, int color);
// A fill drawn line by line: type 1 from the middle outward then from both sides
// inward, type 2 from both sides inward; any other type draws nothing.
void qdbar4(int px1, int py1, int px2, int py2, int type, int color);
// A filled panel, sunken: shaded top-left edge, lit bottom-right.
void qdbar5(int px1, int py1, int px2, int py2, int color);
// A filled panel, raised with a black shadow edge.
void qdbar6(int px1, int py1, int px2, int py2, int color);
// The message box, 396 x 69 at (px, py): dotted fill in a frame.
void box_semi_pro(int px, int py);
// The message box with an input field; the text position is left in the field.
void box_pro(int px, int py);
// Writes row 0..2 of a box_semi_pro box at (px, py) on an opaque strip of colour
// 126 as wide as the box, in the current text colour, so that it reads over
// whatever shows through the box's dotted fill.
void box_line(int px, int py, int row, const char* text);
// Black or white, whichever reads on the palette colour `background`.
int readable_on(int background);
// A new ordinary-memory buffer (free with farfree) holding the rectangle's image.
uint8_t* Screen_save(int px1, int py1, int px2, int py2);
// Ordinary memory, as the DOS runtime gave it (never null for size 0).
void* farmalloc(uint32_t size);
void farfree(void* p);

// The region save of an open window: the image lives in extended memory while the
// window is open, or in ordinary memory when extended memory cannot take it.
struct SavedRegion {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    uint32_t size = 0;
    int handle = -1;          // extended-memory block, or -1
    uint8_t* fallback = nullptr;  // ordinary-memory copy when no block could be had
};
// Saves the rectangle (window-relative, in the current window).
SavedRegion region_save(int x1, int y1, int x2, int y2);
// Puts the image back at its corner in the current window and releases it.
void region_restore(SavedRegion& r);
// Puts the image back and keeps it saved (for a window that wipes and redraws).
void region_put_back(const SavedRegion& r);

// Reads a file name at the cursor with hgetln: the input starts in English
// (Han/Yeong still switches) and the input mode is put back afterwards.
int hgetln_file_name(char* name, int max);

// A key read after a "< Y : 응 , N : 아니 >" question drawn as `text` at (x, y) in
// the current window: an extended key is read whole and gives 0; a click on the
// question's Y or N part gives 'Y' or 'N'.
int yes_no_key(int x, int y, const char* text);
