// Keyboard input of the Hangul screen library: keys, the Hangul automaton, the
// one-line editor with its hooks, and the text cursor.
#pragma once

#include <cstdint>

#include "dos.h"
#include "hinput_state.h"
#include "keycodes.h"

// The same where any key will do: a click counts as a key (Enter).
int any_key();
// One key through the Hangul input: a character code, or 0 and then the scan code
// at the next call. In Hangul input the letter keys are composed without an echo
// and a finished syllable comes as its two Johab bytes, lead byte first, one per
// call; the key that finished it follows. Shift+Space and Han/Yeong switch the
// input (calling the Hangul hook) and are not returned.
int hgetch();
// One-line editor over buf in place, at the current text position: at most max
// bytes of Johab (buf holds at least max + 1 bytes), a 2-byte character never
// split, the syllable under composition shown at the cursor and counted in max.
// Returns the key code that ended it (_key.enter or _key.cancel after the key
// hook). Cancel puts back the line as it was when the call began. In insert mode
// trailing blanks give way to typed text, so a field prefilled with blanks works.
// Text that cannot be shown as a character (a lone lead byte at the end) becomes
// a blank; a null buf returns -1 at once.
int hgetln(char* buf, int max);

// Text cursor. An attribute function draws the cursor over the cell at screen
// pixel (x, y), `width` pixels wide (8 or 16), 16 high, in `color`.
using cursorattr_t = void (*)(int x, int y, int width, int color);
void hsetblock(int x, int y, int width, int color);
void hsetbold(int x, int y, int width, int color);
void hsetreverse(int x, int y, int width, int color);
void hsetfaint(int x, int y, int width, int color);
void hsetframe(int x, int y, int width, int color);
void hsetoutline(int x, int y, int width, int color);
void hsetshadow(int x, int y, int width, int color);
void hsetthreed(int x, int y, int width, int color);
void hsetunder(int x, int y, int width, int color);
// The attributes: block = the lower half reversed, bold = glyph thickened in the
// colour, reverse = the whole cell reversed, faint = every other glyph pixel in
// the colour, frame = a box round the cell, outline = hollow glyph edged in the
// colour, shadow = a shadow of the glyph down-right in the colour, threed = a
// raised bevel with the glyph in the colour, under = a 2-pixel underline. Bold,
// faint, outline and shadow draw an underline on a cell without glyph pixels, so
// the cursor is never invisible. The glyph is the cell's pixels in _CW->forecolor.
// A null attribute keeps the current one. Start: block on both, colour 15.
void hsetbufcursor(cursorattr_t on_char, cursorattr_t on_blank, int color);
// Draws the text cursor as set by hsetbufcursor over the cell at screen pixel (x, y).
void hdrawcursor(int x, int y, int width, bool blank);
