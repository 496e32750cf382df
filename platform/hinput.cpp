// Keyboard input: a plain first version without Hangul composition.
#include "hinput.h"

#include <cstring>

#include "hangul.h"
#include "keys.h"

han::key_t _key = {13, 27, 0x4B00, 0x4D00, 0x7300, 0x7400, 0x4700, 0x4F00, 8, 0x5300, 0, 0, 0, 0, 0};
int _hangulmode = 1, _insertmode = 1, _allowmistyping = 0, _issplitmode = 0, _initial2final = 1;
int _splitinitialdouble = 0, _splitmedialcomplex = 0, _splitfinaldouble = 0, _splitfinalcomplex = 1;
int _allowinitialcall = 1;
void (*_hookinsertmodetoggle)(bool) = nullptr;
void (*_hookhangulmodetoggle)(bool) = nullptr;
void (*_hookhgetln)(int*) = nullptr;

struct alpha2han_t { int id; };
namespace {
const alpha2han_t t2{2}, t389{389}, t390{390};
int g_pending = 0;
}
const alpha2han_t* const _alpha2hantbl2 = &t2;
const alpha2han_t* const _alpha2hantbl389 = &t389;
const alpha2han_t* const _alpha2hantbl390 = &t390;
const alpha2han_t* _alpha2hantbl = &t2;

int hgetch() {
    if (g_pending) { int s = g_pending; g_pending = 0; return s; }
    int k = getxch();
    if (k > 0xFF) { g_pending = k >> 8; return 0; }
    return k;
}

int hgetln(char* buf, int max) {
    if (_allowinitialcall) {
        if (_hookinsertmodetoggle) _hookinsertmodetoggle(_insertmode);
        if (_hookhangulmodetoggle) _hookhangulmodetoggle(_hangulmode);
        if (_hookhgetln) _hookhgetln(nullptr);
    }
    int x = hwherepx(), y = hwherepy();
    for (;;) {
        hputspxy(x, y, buf);
        int k = getxch();
        int len = int(std::strlen(buf));
        if (k >= 32 && k < 127 && len < max) { buf[len] = char(k); buf[len + 1] = 0; continue; }
        if (k == 8 && len > 0) { buf[len - 1] = 0; continue; }
        if (_hookhgetln) _hookhgetln(&k);
        if (k == _key.enter || k == _key.cancel) return k;
    }
}

void hsetblock(int, int, int, int) {}
void hsetbold(int, int, int, int) {}
void hsetreverse(int, int, int, int) {}
void hsetfaint(int, int, int, int) {}
void hsetframe(int, int, int, int) {}
void hsetoutline(int, int, int, int) {}
void hsetshadow(int, int, int, int) {}
void hsetthreed(int, int, int, int) {}
void hsetunder(int, int, int, int) {}
void hsetbufcursor(cursorattr_t, cursorattr_t, int) {}
