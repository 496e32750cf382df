#include "colors.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "config/records.h"
#include "platform/dos.h"
#include "platform/hangul.h"
#include "platform/hinput.h"
#include "platform/johab.h"
#include "platform/palette.h"
#include "ui/boxes.h"
#include "ui/choice.h"

namespace {
// The screen under the table, in four bands.
struct Bands {
    SavedRegion b[4];
    Bands() {
        const int X = temp_win_x, Y = temp_win_y;
        b[0] = region_save(X - 6, Y - 25, X + 488, Y + 96);
        b[1] = region_save(X - 6, Y + 97, X + 488, Y + 166);
        b[2] = region_save(X - 6, Y + 167, X + 488, Y + 226);
        b[3] = region_save(X - 6, Y + 227, X + 488, Y + 296);
    }
    ~Bands() {
        for (auto& r : b) region_restore(r);
    }
};

// The table of colour numbers 1..256: each cell filled with its colour and the
// number in black or white, whichever reads on it (paper), or filled with the
// paper colour and the number in its own colour over a black or white shadow,
// so that a colour like the paper's still reads. Number 256 is palette index 0,
// as the 8-bit pixel takes it.
void draw_table(bool paper, int frame) {
    const int X = temp_win_x, Y = temp_win_y;
    qdbar1(X - 6, Y - 6, X + 488, Y + 296, frame, colour::frame);
    hwindowpxy(X, Y, X + 480, Y + 288);
    const int paper_colour = Return_paper_color();
    const int mode = hgetoutputmode();
    hsetoutputmode(_putORfont16);  // the shadow shows under the number
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c) {
            const int k = 1 + 16 * r + c;
            const int x = 4 + 30 * c, y = 2 + 18 * r;
            hsolidbarpxy(1 + 30 * c, 1 + 18 * r, 30 + 30 * c, 18 + 18 * r, paper ? k : paper_colour);
            if (paper) {
                _CW->forecolor = readable_on(k);
            } else {
                // the shadow reads on the paper, so a number close to the paper's
                // colour still shows
                _CW->forecolor = readable_on(paper_colour);
                hprintfpxy(x + 1, y + 1, "%d", k);
                _CW->forecolor = k;
            }
            hprintfpxy(x, y, "%d", k);
        }
    hsetoutputmode(mode);
    hwindowpxy(0, 0, 800, 600);
    _CW->forecolor = colour::white;
    qdbar6(X + 350, Y - 25, X + 480, Y - 5, colour::picker_title);
    hputspxy(X + 353, Y - 22, J("   색  상  표 "));
}

// Runs the selector over the 256 texts "n" + suffix and returns the chosen index.
int choose(int x, int y, const char* suffix, int current, const void* screen) {
    char* texts[256];
    const size_t slen = std::strlen(suffix);
    for (int n = 1; n <= 256; ++n) {
        char num[8];
        int len = std::snprintf(num, sizeof num, "%d", n);
        texts[n - 1] = static_cast<char*>(std::malloc(size_t(len) + slen + 1));
        if (!texts[n - 1]) {
            hputs(J(" 메모리가 모자라요."));
            any_key();
            dos::exit_program(1);
        }
        std::memcpy(texts[n - 1], num, size_t(len));
        std::memcpy(texts[n - 1] + len, suffix, slen + 1);
    }
    One_select sel(x, y, 256, texts);
    // a click on a cell of the table takes its colour number
    int r = sel.Sandman_One(current, screen, [](const host::KeyEvent& ev) {
        int cx = ev.x - temp_win_x - 1, cy = ev.y - temp_win_y - 1;
        if (cx < 0 || cy < 0 || cx >= 30 * 16 || cy >= 18 * 16) return -1;
        return 16 * (cy / 18) + cx / 30;
    });
    for (char* t : texts) std::free(t);
    return r;
}
}  // namespace

void Font_color_256(int px, int py, const void* screen) {
    Bands under;
    draw_table(false, 3);
    config_data.font_color =
        int16_t(choose(px + 200, py + 57, J(" 번 색깔이 좋아요 !!  "), config_data.font_color, screen));
}

void Cursor_color_256(int px, int py, const void* screen) {
    {
        Bands under;
        draw_table(false, 3);
        config_data.cursor_color =
            int16_t(choose(px + 200, py + 35, J(" 번 색깔루 커서 색깔을.... "), config_data.cursor_color, screen));
    }
    hsetbufcursor(nullptr, nullptr, config_data.cursor_color + 1);
}

void Hot_angry(int px, int py, const void* screen) {
    config_data.paper_color = int16_t(
        choose(px + 200, py + 13, J(" 번 색깔을 종이색으로 하고... ^-^"), config_data.paper_color, screen));
}

void Paper_color_256(int px, int py, const void* screen) {
    Bands under;
    draw_table(true, 4);
    Hot_angry(px, py, screen);
}
