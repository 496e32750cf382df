#include "app/dialog.h"

#include <cstring>

#include "config/password.h"
#include "platform/hangul.h"
#include "platform/hinput.h"
#include "platform/palette.h"
#include "ui/boxes.h"

namespace app {
namespace {
constexpr int kX = 120, kY = 200;

struct Box {
    window_t kept = *_CW;
    int mode = hgetoutputmode();
    SavedRegion under;
    Box(const char* l0, const char* l1, const char* l2) {
        hwindowpxy(0, 0, 800, 600);
        under = region_save(kX, kY, kX + 395, kY + 68);
        box_semi_pro(kX, kY);
        _CW->forecolor = colour::white;
        box_line(kX, kY, 0, l0);
        box_line(kX, kY, 1, l1);
        box_line(kX, kY, 2, l2);
    }
    ~Box() {
        region_restore(under);
        *_CW = kept;
        hsetoutputmode(mode);
    }
};
}  // namespace

bool ask_box(const char* l0, const char* l1, const char* l2, bool ask) {
    Box box(l0, l1, l2);
    if (!ask) {
        any_key();
        return false;
    }
    for (;;) {
        int c = getch();
        if (c == 0) {
            getch();  // an extended key's scan code
            continue;
        }
        if (c == 'Y' || c == 'y') return true;
        if (c == 'N' || c == 'n') return false;
    }
}

void password_box(const char* l0, const char* l1, const char* label, char* buf, int max) {
    Box box(l0, l1, label);
    std::memset(buf, 0, size_t(max) + 1);
    const int x = kX + 9 + 8 * int(std::strlen(label));
    const int marks = (kX + 395 - 12 - x) / 8;
    install_empty_hooks();
    _CW->backcolor = colour::field;
    const int hangul = _hangulmode;
    _hangulmode = 0;
    masked_entry_n(buf, max, marks < max ? marks : max, x, kY + 9 + 17 * 2);
    _hangulmode = hangul;
}
}  // namespace app
