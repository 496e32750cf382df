// The tick delay, the start-up logo, the main screen's frame and a file copy.
#include "scenery.h"

#include <vector>

#include "boxes.h"
#include "platform/dos.h"
#include "platform/hangul.h"
#include "platform/hinput.h"
#include "platform/palette.h"
#include "ui/hooks.h"

void wait(int stop) {
    if (stop <= 0) return;
    const long start = dos::clock();
    while (dos::clock() < start + stop) dos::sleep_to_tick(start + stop);
}

int qd_starting(int px, int py) {
    ViewPCX256(px, py, "qdlogoex.ets");
    return any_key();
}

void design() {
    hsolidbarpxy(1, 1, 640, 480, colour::screen);
    qdbar1(5, 55, 630, 470, 5, colour::frame_main);
    ViewPCX256(11, 61, "screen00.pcx");
}

int file_copy(const char* oldname, const char* newname) {
    std::vector<uint8_t> bytes;
    if (!dos::read_file(oldname, bytes)) return -1;
    return dos::write_file_atomic(newname, bytes.data(), bytes.size());
}

void chosen_sound() {
    if (ui::hooks().chosen) ui::hooks().chosen();
}
