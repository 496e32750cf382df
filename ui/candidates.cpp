#include "candidates.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "boxes.h"
#include "platform/dos.h"
#include "platform/hangul.h"
#include "platform/johab.h"
#include "platform/keycodes.h"
#include "platform/mouse.h"
#include "platform/palette.h"

namespace {
constexpr int kPage = 9;          // buttons a page
constexpr int kCols = 40;         // bytes a button shows
constexpr int kW = kCols * 8 + 28, kRowH = 22;
constexpr int kH = 30 + kPage * kRowH + 10;

const char g_site = 0;

// "1 韓 나라 이름 한": the number, the Hanja, the meaning (or the reading).
std::string label(int number, const hanja::Candidate& c) {
    std::string s = std::to_string(number) + " " + c.hanja + " " + (c.meaning.empty() ? c.reading : c.meaning);
    std::string out(johab::cut(s, kCols));
    out.append(size_t(kCols) - out.size(), ' ');
    return out;
}

struct List {
    int x, y;  // top-left corner, screen pixels
    const std::vector<hanja::Candidate>& c;
    int pages() const { return (int(c.size()) + kPage - 1) / kPage; }
    int row_y(int r) const { return y + 30 + r * kRowH; }
    mouse::Box button(int r) const { return {x + 8, row_y(r), x + kW - 9, row_y(r) + kRowH - 2}; }

    void draw_page(int page) const {
        hsolidbarpxy(x, y, x + kW - 1, y + kH - 1, colour::button);
        qdbar1(x, y, x + kW - 1, y + kH - 1, 4, colour::frame);
        qdbar2(x + 8, y + 7, x + kW - 9, y + 25, colour::highlight_fill);
        char pg[32];
        std::snprintf(pg, sizeof pg, "%d/%d", page + 1, pages());
        _CW->backcolor = colour::highlight_fill;
        _CW->forecolor = colour::white;
        std::string head = J(" 한자로 바꾸기");
        head.append(size_t(kCols - 1) - head.size() - std::char_traits<char>::length(pg), ' ');
        hputspxy(x + 12, y + 9, (head + pg).c_str());
        for (int r = 0; r < kPage; ++r) draw_button(page, r, false);
    }
    void draw_button(int page, int r, bool on) const {
        int i = page * kPage + r;
        mouse::Box b = button(r);
        if (i >= int(c.size())) {
            hsolidbarpxy(b.x1, b.y1, b.x2, b.y2, colour::button);
            return;
        }
        qdbar6(b.x1, b.y1, b.x2, b.y2, on ? colour::highlight : colour::button);
        _CW->backcolor = on ? 128 : 197;
        _CW->forecolor = on ? 15 : 3;
        hputspxy(b.x1 + 6, b.y1 + 3, label(r + 1, c[size_t(i)]).c_str());
    }
};
}  // namespace

int hanja_choose(int x, int y, const std::vector<hanja::Candidate>& candidates) {
    if (candidates.empty()) return -1;
    window_t keep = *_CW;
    const int mode = hgetoutputmode();
    hwindowpxy(0, 0, 800, 600);
    hsetoutputmode(_putfont16);
    // Below the cell when the list fits there, else above it; within the screen.
    int lx = std::clamp(x, 0, kScreenW - kW);
    int ly = y + 18 + kH <= kScreenH ? y + 18 : std::max(0, y - 2 - kH);
    List list{lx, ly, candidates};
    SavedRegion under = region_save(lx, ly, lx + kW - 1, ly + kH - 1);
    const int n = int(candidates.size());
    int cur = 0, page = -1;
    mouse::Scope pointer(&g_site, [&](const host::KeyEvent& ev) -> std::vector<int> {
        if (ev.pointer == host::kWheelUp) return {keycode::Up};
        if (ev.pointer == host::kWheelDown) return {keycode::Down};
        if (!mouse::is_click(ev)) return {};
        for (int r = 0; r < kPage; ++r)
            if (list.button(r).has(ev) && page * kPage + r < n) return {'1' + r};
        if (mouse::Box{lx, ly, lx + kW - 1, ly + kH - 1}.has(ev)) return {0};
        return {keycode::Esc};
    });
    int chosen = -1;
    for (;;) {
        if (cur / kPage != page) {
            page = cur / kPage;
            list.draw_page(page);
        }
        list.draw_button(page, cur % kPage, true);
        int k = getxch();
        list.draw_button(page, cur % kPage, false);
        const int last_page = list.pages() - 1;
        if (k >= '1' && k <= '9' && page * kPage + (k - '1') < n) { chosen = page * kPage + (k - '1'); break; }
        if (k == keycode::Enter) { chosen = cur; break; }
        if (k == keycode::Esc) break;
        if (k == keycode::Up) cur = (cur + n - 1) % n;
        else if (k == keycode::Down) cur = (cur + 1) % n;
        else if (k == keycode::PgUp || k == keycode::Left) cur = (page > 0 ? page - 1 : last_page) * kPage;
        else if (k == keycode::PgDn || k == keycode::Right || k == ' ' || k == keycode::Hanja || k == keycode::F9)
            cur = (page < last_page ? page + 1 : 0) * kPage;
        else if (k == keycode::Home) cur = 0;
        else if (k == keycode::End) cur = n - 1;
    }
    region_restore(under);
    hsetoutputmode(mode);
    *_CW = keep;
    return chosen;
}
