// The helper character's window and blink, and the diary book page.
#include "media/scenes.h"

#include "config/records.h"
#include "media/kva.h"
#include "platform/dos.h"
#include "platform/hangul.h"
#include "platform/palette.h"
#include "sound/effects.h"
#include "ui/boxes.h"
#include "ui/scenery.h"

namespace {
struct Frame {
    const char* picture;
    bool eye;  // the blink sound right after the picture
    int ticks;
};

constexpr Frame kClosing[] = {
    {"piro2.^^", false, 2}, {"piro3.^^", false, 2}, {"piro4.^^", false, 2},
    {"piro5.^^", false, 3}, {"piro6.^^", false, 7}, {"piro7.^^", true, 2},
    {"piro6.^^", false, 3}, {"piro7.^^", true, 2},  {"piro6.^^", false, 5},
};

constexpr Frame kOpening[] = {
    {"piro6.^^", false, 4}, {"piro5.^^", false, 3}, {"piro4.^^", false, 2},
    {"piro3.^^", false, 2}, {"piro2.^^", false, 2},
};

template <size_t N>
void play(const Frame (&frames)[N], int x, int y) {
    for (const Frame& f : frames) {
        ViewPCX256(x, y, f.picture);
        if (f.eye) sound_eye();
        wait(f.ticks);
    }
}

void book_page() {
    ViewPCX256(32, 90, "book.ets");
}

void paper() {
    qdbar6(78, 116, 592, 452, Return_paper_color());
    qdbar1(73, 111, 597, 457, 4, colour::frame);
}
}  // namespace

void ani_window() {
    qdbar1(377, 8, 623, 129, 10, colour::window_frame);
    qdbar1(383, 14, 617, 123, 4, colour::frame);
    ViewPCX256(388, 19, "field.pcx");
    ViewPCX256(493, 59, "piro1.^^");
}

void ani_eye(int px, int py) { play(kClosing, px + 105, py + 40); }

void ani_eye_back(int px, int py) {
    ViewPCX256(px, py, "field.pcx");
    play(kOpening, px + 105, py + 40);
}

void Book_View() {
    book_page();
    for (int y : {138, 226, 319, 407}) View_KVA_Sprite_Image(0, y, 255, "ring.kva");
    paper();
    hwindowpxy(83, 125, 587, 450);
    _CW->backcolor = hgetpixel(1, 1);
    hallowautoscroll(1);
}

void BoOk() {
    hwindowpxy(0, 0, 800, 600);
    book_page();
    paper();
    hwindowpxy(283, 278, 803, 479);
}

void Put_Doumi(int px, int py) { View_KVA_Sprite_Image(px, py, 255, "doumi.kva"); }
