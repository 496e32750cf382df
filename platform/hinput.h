// Keyboard input of the Hangul screen library: keys, the Hangul automaton, the
// one-line editor with its hooks, and the text cursor.
#pragma once

#include <cstdint>

// Waits for a key: a character code, or the scan code x 256 for an extended key.
int getxch();
// One key through the Hangul input: a character code, or 0 and then the scan code
// at the next call.
int hgetch();
// One-line editor over buf in place, at most max bytes; returns the ending code.
int hgetln(char* buf, int max);

// Line-editing keys (getxch codes). The type lives in a namespace because POSIX
// already names a key_t.
namespace han {
struct key_t {
    int enter, cancel;
    int leftchar, rightchar, leftword, rightword, linebegin, lineend;
    int delleft, delchar, delword, delafter, delline;
    int leftfield, rightfield;
};
}  // namespace han
extern han::key_t _key;

// Input state.
extern int _hangulmode;
extern int _insertmode;
extern int _allowmistyping;
extern int _issplitmode;
extern int _initial2final;
extern int _splitinitialdouble;
extern int _splitmedialcomplex;
extern int _splitfinaldouble;
extern int _splitfinalcomplex;
extern int _allowinitialcall;

// Keyboard layout tables; _alpha2hantbl points at one of the three.
struct alpha2han_t;
extern const alpha2han_t* _alpha2hantbl;
extern const alpha2han_t* const _alpha2hantbl2;
extern const alpha2han_t* const _alpha2hantbl389;
extern const alpha2han_t* const _alpha2hantbl390;

// Hooks.
extern void (*_hookinsertmodetoggle)(bool insert);
extern void (*_hookhangulmodetoggle)(bool hangul);
extern void (*_hookhgetln)(int* key);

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
// A null attribute keeps the current one.
void hsetbufcursor(cursorattr_t on_char, cursorattr_t on_blank, int color);
