// Placeholders for routines that are not built yet; each real definition replaces
// its placeholder at link time. An empty placeholder does nothing.
#include <cstdio>

#include "calendar/browser.h"
#include "config/keyboard.h"
#include "config/password.h"
#include "config/settings.h"
#include "diary/editor.h"
#include "diary/entry.h"
#include "diary/textfile.h"
#include "diary/today.h"
#include "media/help.h"
#include "platform/dos.h"
#include "platform/hangul.h"
#include "sound/player.h"
#include "ui/boxes.h"
#include "ui/scenery.h"

#define PENDING __attribute__((weak))

PENDING void wait(int stop) {
    long start = dos::clock();
    while (dos::clock() < start + stop) {
    }
}
PENDING int qd_starting(int px, int py) {
    ViewPCX256(px, py, "qdlogoex.ets");
    return getxch();
}
PENDING void design() {
    hsolidbarpxy(1, 1, 640, 480, 160);
    qdbar1(5, 55, 630, 470, 5, 202);
    ViewPCX256(11, 61, "screen00.pcx");
}
PENDING void ani_window() {
    qdbar1(377, 8, 623, 129, 10, 171);
    qdbar1(383, 14, 617, 123, 4, 164);
    ViewPCX256(388, 19, "field.pcx");
    ViewPCX256(493, 59, "piro1.^^");
}
PENDING void ani_eye(int, int) {}
PENDING void ani_eye_back(int, int) {}
PENDING void Book_View() {}
PENDING void init_han_board() {}
PENDING void Change_Cursor() {}
PENDING void Creat_YATOP_KOR() {}
PENDING void Input_Password(int) {}
PENDING void playboy() {}
PENDING void Off_music() {}
PENDING int Return_playims() { return 0; }
PENDING void special(int, int, int) {}
PENDING void Set_enviroment() {}
PENDING void Intro_Piro(int, int) {}
PENDING void init_title() {}
PENDING void newedit() {}
PENDING void Change_Font() {}
PENDING void See2() {}
PENDING void delete_yegi() {}
PENDING void save_man() {}
PENDING void cal_main(int, int) {}
PENDING void Enter_The_Sandman() {}
PENDING void Master_Of_Puppets(int) {}
PENDING int file_copy(const char* oldname, const char* newname) {
    FILE* in = dos::open(oldname, "rb");
    if (!in) return -1;
    FILE* out = dos::open(newname, "wb");
    if (!out) {
        std::fclose(in);
        return -1;
    }
    int c;
    while ((c = std::fgetc(in)) != EOF) std::fputc(c, out);
    std::fclose(in);
    return std::fclose(out) == 0 ? 0 : -1;
}
