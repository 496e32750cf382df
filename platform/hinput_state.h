// The Hangul input's switches, keys, layout tables and hooks, in one record that
// the line editor and the automaton both read.
#pragma once

#include <cstddef>
#include <string>

#include "keycodes.h"

// Line-editing keys (getxch codes). The type lives in a namespace because POSIX
// already names a key_t.
namespace han {
// A field of 0 is no key. Defaults: enter 13, cancel 27 (Esc), leftchar Left,
// rightchar Right, leftword Ctrl+Left, rightword Ctrl+Right, linebegin Home
// (column 1), lineend End (after the last non-blank), delleft Backspace, delchar
// Del, delword Ctrl+T (the word right of the cursor and its blanks), delafter
// Ctrl+K (to the end of the line), delline Ctrl+Y, leftfield Ctrl+Home and
// rightfield Ctrl+End (the very start and end of the field, blanks included).
// Insert toggles insert mode; Shift+Space and Han/Yeong switch Hangul
// and English input.
struct key_t {
    int enter, cancel;
    int leftchar, rightchar, leftword, rightword, linebegin, lineend;
    int delleft, delchar, delword, delafter, delline;
    int leftfield, rightfield;
};
}  // namespace han
struct alpha2han_t;
namespace hinput {
// The input library's state, in one record; the library's names below refer to
// its fields. reset() puts back the start values.
struct State {
    han::key_t key = {keycode::Enter,     keycode::Esc,       keycode::Left,      keycode::Right,
                      keycode::CtrlLeft,  keycode::CtrlRight, keycode::Home,      keycode::End,
                      keycode::Backspace, keycode::Del,       keycode::ctrl('T'), keycode::ctrl('K'),
                      keycode::ctrl('Y'), keycode::CtrlHome,  keycode::CtrlEnd};
    int hangulmode = 1, insertmode = 1, allowmistyping = 0, issplitmode = 0, initial2final = 1;
    int splitinitialdouble = 0, splitmedialcomplex = 0, splitfinaldouble = 0, splitfinalcomplex = 1;
    int allowinitialcall = 1;
    const alpha2han_t* alpha2hantbl = nullptr;  // null: the 2-set table (set by reset)
    void (*hookinsertmodetoggle)(bool) = nullptr;
    void (*hookhangulmodetoggle)(bool) = nullptr;
    void (*hookhgetln)(int*) = nullptr;
    bool (*hookhanja)(std::string& line, size_t& cursor, size_t max) = nullptr;
    int (*hookpaste)(std::string& line, size_t& cursor, size_t max, const std::string& utf8) = nullptr;
    int startcursor = -1;
};
extern State state;
// The start values of every switch, key and hook, the 2-set layout, and no key,
// byte or syllable pending.
void reset();
}  // namespace hinput

inline han::key_t& _key = hinput::state.key;

// Input state. Every change takes effect on the next key.
inline int& _hangulmode = hinput::state.hangulmode;       // 1 Hangul composition (start), 0 English letters
inline int& _insertmode = hinput::state.insertmode;       // 1 insert (start), 0 overwrite
// Typo tolerance: jamo typed out of order are put in order (ㅏ then ㄱ gives 가).
inline int& _allowmistyping = hinput::state.allowmistyping;
// Decomposed writing: Backspace takes back the syllable under composition one jamo
// at a time (과, 고, ㄱ); off, Backspace takes the whole syllable away.
inline int& _issplitmode = hinput::state.issplitmode;
// 2-set: a consonant after a vowel is held as the final but moves on as the next
// syllable's initial when a vowel follows (안 + ㅕ = 아녀); off, a typed final stays
// where it is (안ㅕ). 3-set layouts have keys of their own for finals, so a final
// never moves there and this flag changes nothing.
inline int& _initial2final = hinput::state.initial2final;
// The split flags, with decomposed writing on: Backspace on a compound jamo built
// from two keys takes back its second part (1) or the whole compound (0).
inline int& _splitinitialdouble = hinput::state.splitinitialdouble;  // ㄲ ㄸ ㅃ ㅆ ㅉ as initials (ㄲ to ㄱ)
inline int& _splitmedialcomplex = hinput::state.splitmedialcomplex;  // ㅘ ㅙ ㅚ ㅝ ㅞ ㅟ ㅢ (과 to 고)
inline int& _splitfinaldouble = hinput::state.splitfinaldouble;    // ㄲ ㅆ as finals (갔 to 갓)
inline int& _splitfinalcomplex = hinput::state.splitfinalcomplex;   // ㄳ ㄵ ㄶ ㄺ ㄻ ㄼ ㄽ ㄾ ㄿ ㅀ ㅄ (닭 to 달)
// hgetln calls the insert hook, the Hangul hook and the key hook (null) at its start.
inline int& _allowinitialcall = hinput::state.allowinitialcall;

// Keyboard layout tables; _alpha2hantbl points at one of the three: 2-set, 3-set
// 389 and 3-set 390. Any other value is read as 2-set.
inline const alpha2han_t*& _alpha2hantbl = hinput::state.alpha2hantbl;
extern const alpha2han_t* const _alpha2hantbl2;
extern const alpha2han_t* const _alpha2hantbl389;
extern const alpha2han_t* const _alpha2hantbl390;

// Hooks (null: none). The mode hooks get the new state. The key hook gets every
// key that the line editing does not use (Enter and Esc included) and may change
// the code; the line ends when it is then _key.enter or _key.cancel. A syllable
// under composition is finished before the hook runs.
inline void (*&_hookinsertmodetoggle)(bool insert) = hinput::state.hookinsertmodetoggle;
inline void (*&_hookhangulmodetoggle)(bool hangul) = hinput::state.hookhangulmodetoggle;
inline void (*&_hookhgetln)(int* key) = hinput::state.hookhgetln;
// The Hanja hook: the Hanja key and F9 hand it the line being edited (Johab, the
// syllable under composition finished) and the cursor (a byte offset); it may
// change both, the line within `max` bytes, and returns true when it did. Without
// it the two keys go to the key hook as any other.
inline bool (*&_hookhanja)(std::string& line, size_t& cursor, size_t max) = hinput::state.hookhanja;
// The paste hook: Ctrl+V, Shift+Insert (clipboard) and the middle button (primary
// selection) hand it the line, the cursor and the pasted text (UTF-8). It returns 0
// to go on editing the line as it left it, a key code that then ends the input as
// the key hook's codes do, or -1 to paste as without it: the first line of the text
// put in at the cursor, as Johab, cut to the room left.
inline int (*&_hookpaste)(std::string& line, size_t& cursor, size_t max, const std::string& utf8) =
    hinput::state.hookpaste;
// The byte offset the cursor starts at in the next hgetln (once; -1: after the
// text), as where a paste ended.
inline int& _startcursor = hinput::state.startcursor;
