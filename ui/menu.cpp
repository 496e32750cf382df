#include "menu.h"

#include <algorithm>
#include <cstring>

#include "boxes.h"
#include "platform/dos.h"
#include "platform/hangul.h"
#include "platform/keycodes.h"
#include "platform/mouse.h"
#include "platform/palette.h"

namespace {
using namespace keycode;
constexpr int kW = 144;  // item text width: 18 cells
constexpr int kMaxMenus = 10, kMaxItems = 15;

int row_y(int y, int i) { return (y + i) * 29; }

// Where the mouse finds an item of the pop-up and a title of the bar.
mouse::Box item_box(int X, int y, int i) { return {X - 6, row_y(y, i) + 6, X + kW + 5, row_y(y, i) + 33}; }
mouse::Box title_box(const pulldown_qds_struct* m, int i) {
    int p = m->x[i] * 8, L = int(std::strlen(m->string[i] ? m->string[i] : ""));
    return {p - 8, 44, p + 8 * L + 8, 78};
}
const char g_popup_site = 0, g_bar_site = 0;

void item_normal(int X, int y, int i, const char* s) {
    _CW->forecolor = colour::menu_item_text;
    _CW->backcolor = colour::menu_item;
    hclrscrpxy(X - 2, row_y(y, i) + 10, X + kW + 1, row_y(y, i) + 29);
    qdbar1(X - 6, row_y(y, i) + 6, X + kW + 5, row_y(y, i) + 33, 3, colour::paper_default);
    hputspxy(X, row_y(y, i) + 12, s);
}

void item_high(int X, int y, int c, const char* s, bool wide_clear) {
    _CW->forecolor = colour::menu_item_hi;
    _CW->backcolor = colour::highlight_fill;
    int d = wide_clear ? 1 : 0;
    hclrscrpxy(X - 2 - d, row_y(y, c) + 10 - d, X + kW + 1 + d, row_y(y, c) + 29 + d);
    qdbar1(X - 6, row_y(y, c) + 6, X + kW + 5, row_y(y, c) + 33, 3, colour::highlight_rim);
    hputspxy(X, row_y(y, c) + 12, s);
}

void title_normal(const pulldown_qds_struct* m, int i) {
    int p = m->x[i] * 8, L = int(std::strlen(m->string[i] ? m->string[i] : ""));
    _CW->forecolor = colour::menu_bar_text;
    _CW->backcolor = colour::panel;
    qdbar2(p - 8, 44, p + 8 * L + 8, 78, colour::panel);
    qdbar1(p - 5, 47, p + 8 * L + 5, 75, 3, colour::frame);
    hputspxy(p, 53, m->string[i] ? m->string[i] : "");
}
}  // namespace

int popup_qds(int x, int y, const char* const* string, int number, int16_t* current) {
    number = std::min(number, kMaxItems);  // the record holds no more
    if (number <= 0) {
        int k = getxch();
        if (k == Left || k == Right) return k;
        if (k == Enter) return Enter;
        if (k == Esc) return Esc;
        return 0;
    }
    const int X = x * 8;
    int c = *current;
    if (c < 0 || c >= number) c = 0;
    *current = int16_t(c);
    const int bx1 = X - 15, by1 = y * 29 - 3, bx2 = X + kW + 14, by2 = row_y(y, number - 1) + 42;
    uint32_t size = himagesize(bx1, by1, bx2, by2);
    auto* under = static_cast<uint8_t*>(farmalloc(size));
    if (!under) puterr("out of memory!", 1);
    hgetimage(bx1, by1, bx2, by2, under);

    for (int i = 0; i < number; ++i) item_normal(X, y, i, string[i] ? string[i] : "");
    qdbar1(bx1, by1, bx2, by2, 4, colour::menu_box);
    item_high(X, y, c, string[c] ? string[c] : "", false);

    // The mouse: a click on an item chooses it, the wheel walks the items.
    mouse::Scope pointer(&g_popup_site, [&](const host::KeyEvent& ev) -> std::vector<int> {
        if (ev.pointer == host::kWheelUp) return {Up};
        if (ev.pointer == host::kWheelDown) return {Down};
        if (ev.pointer != host::kClick) return {};
        for (int i = 0; i < number; ++i)
            if (item_box(X, y, i).has(ev)) {
                std::vector<int> keys = mouse::steps(c, i, number, Up, Down, true);
                keys.push_back(Enter);
                return keys;
            }
        return {};
    });
    int key;
    for (;;) {
        key = getxch();
        bool moves = key == Up || key == Down || key == Left || key == Right || key == Home || key == End;
        if (moves) item_normal(X, y, c, string[c] ? string[c] : "");
        bool close = key == Enter || key == Esc || key == Left || key == Right;
        if (key == Home) c = 0;
        else if (key == End) c = number - 1;
        else if (key == Up) c = (number + c - 1) % number;
        else if (key == Down) c = (c + 1) % number;
        *current = int16_t(c);
        if (moves) item_high(X, y, c, string[c] ? string[c] : "", true);
        _CW->forecolor = colour::white;
        if (close) break;
    }
    hputimage(bx1, by1, under);
    farfree(under);
    return key;
}

int pulldown_qds(pulldown_qds_struct* m) {
    const int number = std::min<int>(m->number, kMaxMenus);  // the record holds no more
    if (number <= 0) return Esc;
    if (m->current < 0 || m->current >= number) m->current = 0;
    _CW->forecolor = colour::menu_bar_text;
    _CW->backcolor = colour::panel;
    for (int i = 0; i < number; ++i) title_normal(m, i);
    for (;;) {
        int c = m->current;
        int p = m->x[c] * 8, L = int(std::strlen(m->string[c] ? m->string[c] : ""));
        _CW->forecolor = colour::menu_bar_hi;
        _CW->backcolor = colour::highlight_fill;
        hsolidbarpxy(p - 4, 48, p + 8 * L + 4, 74, colour::highlight_fill);
        qdbar1(p - 8, 44, p + 8 * L + 8, 78, 3, colour::highlight_rim);
        hputspxy(p, 54, m->string[c] ? m->string[c] : "");
        ViewPCX256(p - 8, 1, "sori.spr");
        auto& sm = m->sub_menu[c];
        // A click on another title opens its menu.
        mouse::Scope pointer(&g_bar_site, [&](const host::KeyEvent& ev) -> std::vector<int> {
            if (ev.pointer != host::kClick) return {};
            for (int i = 0; i < number; ++i)
                if (i != c && title_box(m, i).has(ev)) return mouse::steps(c, i, number, Left, Right, false);
            return {};
        });
        int r = popup_qds(sm.box_x, sm.box_y, sm.string, sm.number, &sm.current);
        if (r == Esc || r == Enter) return r;
        _CW->forecolor = colour::menu_bar_text;
        _CW->backcolor = colour::panel;
        hsolidbarpxy(p - 8, 1, p + 8 * L + 2, 50, colour::screen);
        qdbar2(p - 8, 44, p + 8 * L + 8, 78, colour::panel);
        hputspxy(p, 53, m->string[c] ? m->string[c] : "");
        qdbar1(p - 5, 47, p + 8 * L + 5, 75, 3, colour::frame);
        if (r == Left) m->current = int16_t((m->current + number - 1) % number);
        else if (r == Right) m->current = int16_t((m->current + 1) % number);
    }
}
