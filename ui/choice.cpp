#include "choice.h"

#include <algorithm>
#include <cstring>

#include "boxes.h"
#include "platform/dos.h"
#include "platform/hangul.h"
#include "platform/johab.h"
#include "platform/keycodes.h"
#include "platform/mouse.h"
#include "platform/palette.h"
#include "scenery.h"

const choice_pull_struct choice_data2 = {
    9,
    {J("  첫  번째 일기 "), J("  두  번째 일기 "), J("  세  번째 일기 "), J("  네  번째 일기 "),
     J("  다섯번째 일기 "), J("  여섯번째 일기 "), J("  일곱번째 일기 "), J("  여덟번째 일기 "),
     J("  아홉번째 일기 ")},
};

const choice_pull_struct choice_data3 = {2, {J("    아 니 요 !"), J("    맘 대 루 .")}};

namespace {

// A key from the console: a character code, or the scan code * 256.
int read_key() {
    int k = getch();
    if (k == 0) return keycode::extended(getch());
    return k;
}

// Moves c within n values for an extended key; false when the key does nothing.
bool move(int key, int n, int& c) {
    switch (key) {
    case keycode::Up: c = (c + n - 1) % n; return true;
    case keycode::Down: c = (c + 1) % n; return true;
    case keycode::PgUp: c = 0; return true;
    case keycode::PgDn: c = n - 1; return true;
    default: return false;
    }
}

const char* label(const choice_pull_struct& d, int i) { return d.string[i] ? d.string[i] : ""; }

int row(int i) { return 22 * i; }

const char g_list_site = 0, g_select_site = 0;

// The list in the current window; returns the index or 108. A pop-up list
// (`popup`) takes a click outside its frame as Esc.
int run_list(const choice_pull_struct& d, int c, bool pause_on_enter, bool popup) {
    int n = d.number;
    qdbar1(0, 0, 156, 22 * n + 11, 4, colour::frame);
    _CW->backcolor = colour::button;
    _CW->forecolor = colour::button_label;
    for (int i = 0; i < n; ++i) {
        qdbar6(6, row(i) + 6, 150, row(i) + 27, colour::button);
        hputspxy(10, row(i) + 10, label(d, i));
    }
    // The mouse: a click on a button chooses it, the wheel walks the buttons.
    const int ox = _CW->x1, oy = _CW->y1;
    mouse::Scope pointer(&g_list_site, [&](const host::KeyEvent& ev) -> std::vector<int> {
        if (ev.pointer == host::kWheelUp) return {keycode::Up};
        if (ev.pointer == host::kWheelDown) return {keycode::Down};
        if (ev.pointer != host::kClick) return {};
        for (int i = 0; i < n; ++i)
            if (mouse::Box{ox + 6, oy + row(i) + 6, ox + 150, oy + row(i) + 27}.has(ev)) {
                std::vector<int> keys = mouse::steps(c, i, n, keycode::Up, keycode::Down, true);
                keys.push_back(keycode::Enter);
                return keys;
            }
        if (popup && !mouse::Box{ox, oy, ox + 156, oy + 22 * n + 11}.has(ev)) return {keycode::Esc};
        return {};
    });
    for (;;) {
        uint8_t* button = Screen_save(6, row(c) + 6, 150, row(c) + 27);
        qdbar6(6, row(c) + 6, 150, row(c) + 27, colour::highlight);
        _CW->backcolor = colour::highlight;
        _CW->forecolor = colour::white;
        hputspxy(10, row(c) + 10, label(d, c));
        int key = read_key();
        hputimage(6, row(c) + 6, button);
        farfree(button);
        if (key > 0xFF) {
            move(key, n, c);
        } else if (key == keycode::Enter) {
            qdbar5(6, row(c) + 6, 150, row(c) + 27, colour::highlight);
            _CW->forecolor = colour::white;
            hputspxy(10, row(c) + 10, label(d, c));
            if (pause_on_enter) wait(2);
            return c;
        } else if (key == keycode::Esc) {
            return kChoiceEscape;
        }
    }
}

int clamp_count(int n) { return n > 12 ? 12 : n; }
}  // namespace

int Choice_pull(int px, int py, const choice_pull_struct& choice_data) {
    choice_pull_struct d = choice_data;
    d.number = int16_t(clamp_count(d.number));
    if (d.number <= 0) return kChoiceEscape;
    // a list that would run past the screen's foot moves up to end on its last row
    py = std::max(0, std::min(py, 479 - (22 * d.number + 20)));
    SavedRegion under = region_save(px, py, px + 190, py + 22 * d.number + 20);
    hwindowpxy(px + 5, py + 5, px + 195, py + std::max(195, 22 * d.number + 20));
    int r = run_list(d, 0, true, true);
    hwindowpxy(0, 0, 800, 600);
    region_restore(under);
    return r;
}

int Choice_pull_nosave(int px, int py, int current, const choice_pull_struct& choice_data) {
    choice_pull_struct d = choice_data;
    d.number = int16_t(clamp_count(d.number));
    if (d.number <= 0) return kChoiceEscape;
    if (current < 0 || current >= d.number) current = 0;
    hwindowpxy(px + 5, py + 5, px + 195, py + 300);
    int r = run_list(d, current, false, false);
    hwindowpxy(0, 0, 800, 600);
    return r;
}

One_select::One_select(int x, int y, int n, const char* const* str)
    : px(int16_t(x)), py(int16_t(y)), number(int16_t(n < 0 ? 0 : n > 260 ? 260 : n)), string{} {
    for (int i = 0; i < number; ++i) string[i] = str[i];
}

int One_select::Sandman_One(int current, const void* screen,
                            const std::function<int(const host::KeyEvent&)>& pick) const {
    auto show = [&](int i, int shadow, int text) {
        const char* s = string[i] ? string[i] : "";
        _CW->forecolor = shadow;
        hputspxy(px + 1, py + 1, s);
        _CW->forecolor = text;
        hputspxy(px, py, s);
    };
    if (number <= 0) return current;
    const int b = current;
    int c = (current >= 0 && current < number) ? current : 0;
    // A value with no label of its own is on the row: clear it before the first label.
    if (c != b && screen) hputimage(px, py - 7, screen);
    // The mouse: a click on the value or the wheel turns it, a click on a picked
    // value takes that one, a click elsewhere leaves as Esc does.
    const int ox = _CW->x1, oy = _CW->y1;
    mouse::Scope pointer(&g_select_site, [&](const host::KeyEvent& ev) -> std::vector<int> {
        if (ev.pointer == host::kWheelUp) return {keycode::Up};
        if (ev.pointer == host::kWheelDown) return {keycode::Down};
        if (ev.pointer != host::kClick) return {};
        int w = int(std::strlen(string[c] ? string[c] : "")) * 8;
        if (mouse::Box{ox + px - 4, oy + py - 4, ox + px + std::max(w, 16) + 4, oy + py + 19}.has(ev))
            return {keycode::Down};
        int to = pick ? pick(ev) : -1;
        if (to < 0 || to >= number) return {keycode::Esc};
        std::vector<int> keys = mouse::steps(c, to, number, keycode::Up, keycode::Down, true);
        keys.push_back(keycode::Enter);
        return keys;
    });
    for (;;) {
        show(c, colour::button, colour::count_6);
        int key = read_key();
        if (screen) hputimage(px, py - 7, screen);
        if (key > 0xFF) {
            move(key, number, c);
        } else if (key == keycode::Enter) {
            show(c, colour::panel_shadow, colour::chooser_text);
            return c;
        } else if (key == keycode::Esc) {
            if (b >= 0 && b < number) show(b, colour::panel_shadow, colour::chooser_text);
            return b;
        }
    }
}
