#include "calendar/search_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "calendar/archive.h"
#include "config/password.h"
#include "diary/clipboard.h"
#include "diary/search.h"
#include "platform/dos.h"
#include "platform/hangul.h"
#include "platform/hinput.h"
#include "platform/host.h"
#include "platform/johab.h"
#include "platform/keycodes.h"
#include "platform/palette.h"
#include "sound/effects.h"
#include "ui/boxes.h"

namespace {
namespace scan = keycode::scan;

// The result panel and its rows.
constexpr int kLeft = 20, kTop = 24, kRight = 619, kBottom = 455;
constexpr int kRowsTop = 66, kRowH = 38, kRows = 9;
constexpr int kQueryMax = 36;

// Colours by their palette roles.
constexpr int kFrame = colour::frame, kFill = colour::screen, kTitleBar = colour::dialog, kRow = colour::textpanel, kRowChosen = colour::list_hi, kMark = colour::highlight;
constexpr int kDate = colour::count_6, kNumber = colour::cal_h3, kTitle = colour::white, kLine = colour::menu_item_text, kHint = colour::chooser_text, kMarkRead = colour::rose_1;

// The screen's state: the words last asked for.
struct State {
    char query[kQueryMax + 1] = "";
};
State g_search;

void whole_screen() { hwindowpxy(0, 0, 800, 600); }

void text(int x, int y, int color, const std::string& s) {
    _CW->forecolor = color;
    hputspxy(x, y, s.c_str());
}

// Asks for the words; false when left with Esc or empty.
bool ask_words() {
    install_empty_hooks();
    const int back = _CW->backcolor, mode = _hangulmode;
    hsolidbarpxy(150, 250, 490, 298, colour::dialog_fill);
    qdbar1(150, 250, 490, 298, 4, kFrame);
    qdbar2(155, 255, 485, 273, colour::highlight_fill);
    _CW->backcolor = colour::dialog_fill;
    hsetoutputmode(_putORfont16);
    text(158, 257, colour::white, J(" 찾을 말:"));
    text(242, 257, kHint, J("(Enter 찾기, Esc 그만)"));
    hsetoutputmode(_putfont16);
    _CW->forecolor = colour::white;
    _hangulmode = 1;  // Hangul first, as every prompt of the diary
    hgotopxy(158, 276);
    // new words each time, and Esc leaves, whatever key the editor last made the cancel
    g_search.query[0] = 0;
    const int cancel = _key.cancel;
    _key.cancel = keycode::Esc;
    int key = hgetln(g_search.query, kQueryMax);
    _key.cancel = cancel;
    _hangulmode = mode;
    hsetoutputmode(_putORfont16);
    _CW->backcolor = back;
    if (key == keycode::Esc) return false;
    sound_choice();
    return !search_parse(g_search.query).empty();
}

std::string date_of(const EntryRef& r) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", r.year, r.month, r.day);
    return buf;
}

// A line with its found words on marks.
void marked_line(int x, int y, const std::string& line, const std::vector<SearchSpan>& spans) {
    for (const SearchSpan& s : spans)
        hsolidbarpxy(x + 8 * int(s.begin) - 1, y - 1, x + 8 * int(s.end) - 1 + 1, y + 16, s.by_reading ? kMarkRead : kMark);
    text(x, y, kLine, line);
    for (const SearchSpan& s : spans) text(x + 8 * int(s.begin), y, colour::white, line.substr(s.begin, s.end - s.begin));
}

void draw_row(int r, const SearchHit& h, bool chosen) {
    int y = kRowsTop + r * kRowH;
    if (chosen) qdbar5(kLeft + 8, y, kRight - 8, y + kRowH - 3, kRowChosen);
    else qdbar6(kLeft + 8, y, kRight - 8, y + kRowH - 3, kRow);
    text(36, y + 2, kDate, date_of(h.ref));
    text(124, y + 2, kNumber, std::to_string(h.ref.index));
    text(148, y + 2, kTitle, h.title);
    marked_line(52, y + 18, h.line, h.spans);
    // words found written in Hanja: told at the row's end
    if (std::any_of(h.spans.begin(), h.spans.end(), [](const SearchSpan& s) { return s.by_reading; }))
        text(kRight - 16 - 8 * 12, y + 2, kHint, J("(한자로 찾음)"));
}

void draw_panel(const std::vector<SearchHit>& hits, size_t top, size_t chosen) {
    whole_screen();
    hsetoutputmode(_putORfont16);
    hsolidbarpxy(kLeft, kTop, kRight, kBottom, kFill);
    qdbar1(kLeft, kTop, kRight, kBottom, 4, kFrame);
    qdbar2(kLeft + 8, kTop + 8, kRight - 8, kTop + 32, kTitleBar);
    text(kLeft + 16, kTop + 12, colour::white, std::string(J("찾을 말: ")) + g_search.query);
    char count[64];
    if (hits.empty()) std::snprintf(count, sizeof count, "%s", J("찾지 못했어요"));
    else std::snprintf(count, sizeof count, JF("%zu개 찾았어요", hits.size()));
    text(kRight - 16 - 8 * int(std::strlen(count)), kTop + 12, kDate, count);
    if (hits.empty()) {
        text(kLeft + 40, kRowsTop + 40, kLine, J("그 말이 든 일기가 없어요. 다른 말로 찾아 보세요."));
    }
    for (size_t i = top; i < hits.size() && i < top + kRows; ++i) draw_row(int(i - top), hits[i], i == chosen);
    // the keys, and where the list stands
    qdbar2(kLeft + 8, kBottom - 36, kRight - 8, kBottom - 10, kTitleBar);
    text(kLeft + 16, kBottom - 32, kHint,
         hits.empty() ? J("아무 키나 누르면 달력으로 돌아가요.")
                      : J("↑↓ PgUp PgDn 고르기   Enter 보기   Esc 달력으로"));
    if (!hits.empty()) {
        char pos[32];
        std::snprintf(pos, sizeof pos, "%zu/%zu", chosen + 1, hits.size());
        text(kRight - 16 - 8 * int(std::strlen(pos)), kBottom - 32, colour::white, pos);
    }
}

int read_key() {
    int k = getch();
    return k == 0 ? keycode::extended(getch()) : k;
}
}  // namespace

bool search_calendar(int& year, int& month) {
    whole_screen();
    const int fore = _CW->forecolor, back = _CW->backcolor;
    SavedRegion screen = region_save(0, 0, 639, 479);
    bool looked = false;
    if (ask_words()) {
        std::vector<SearchHit> hits;
        search_diary(search_parse(g_search.query), [&](const SearchHit& h) { hits.push_back(h); });
        size_t top = 0, chosen = 0;
        for (bool done = false; !done;) {
            draw_panel(hits, top, chosen);
            int key = read_key();
            if (hits.empty()) break;
            const size_t last = hits.size() - 1;
            switch (key) {
            case keycode::Esc: done = true; break;
            case keycode::extended(scan::Up): chosen = chosen ? chosen - 1 : 0; break;
            case keycode::extended(scan::Down): chosen = std::min(chosen + 1, last); break;
            case keycode::extended(scan::PgUp): chosen = chosen > size_t(kRows) ? chosen - kRows : 0; break;
            case keycode::extended(scan::PgDn): chosen = std::min(chosen + kRows, last); break;
            case keycode::extended(scan::Home): chosen = 0; break;
            case keycode::extended(scan::End): chosen = last; break;
            case keycode::ctrl('C'): {
                // the chosen entry to the clipboard, as its view copies it
                EntryFile e;
                if (entry_read_path(hits[chosen].ref.path, e) == kEntryOk) host::get().set_clipboard(entry_text(e));
                break;
            }
            case keycode::Enter: {
                const EntryRef& r = hits[chosen].ref;
                // the entry opens over the calendar, as the calendar's own view shows it
                whole_screen();
                region_put_back(screen);
                view_entry(entry_number(r.year, r.month, r.day, r.index));
                year = r.year;
                month = r.month;
                looked = true;
                break;
            }
            default: break;
            }
            // keep the chosen row in sight
            if (chosen < top) top = chosen;
            if (chosen >= top + kRows) top = chosen - kRows + 1;
        }
    }
    whole_screen();
    region_restore(screen);
    _CW->forecolor = fore;
    _CW->backcolor = back;
    return looked;
}
