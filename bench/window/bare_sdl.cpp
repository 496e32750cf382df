// The yardstick: a bare SDL2 program that opens a 1280 x 960 window and presents one
// 8-bit frame through the window surface. Prints the time from MB_LAUNCH_NS and its memory.
// With --idle it then waits for events until the window is closed (the idle yardstick),
// taking keys as the diary does (no text input) and drawing nothing; --idle --x11-wait
// waits as the diary's window does on X11, on the X connection itself.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "host/x11_wait.h"

int main(int argc, char** argv) {
    bool idle = argc > 1 && std::strcmp(argv[1], "--idle") == 0;
    bool own_wait = idle && argc > 2 && std::strcmp(argv[2], "--x11-wait") == 0;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 960, SDL_WINDOW_SHOWN);
    if (!w) return 1;
    SDL_Surface* s = SDL_GetWindowSurface(w);
    std::vector<uint8_t> frame(640 * 480);
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = uint8_t(i);
    SDL_LockSurface(s);
    for (int y = 0; y < 960; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < 1280; ++x) {
            uint8_t c = frame[(y / 2) * 640 + x / 2];
            row[x] = SDL_MapRGB(s->format, c, c, c);
        }
    }
    SDL_UnlockSurface(s);
    SDL_UpdateWindowSurface(w);
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    const char* launch = std::getenv("MB_LAUNCH_NS");
    double ms = launch ? (double(ts.tv_sec) * 1e9 + double(ts.tv_nsec) - std::strtod(launch, nullptr)) / 1e6 : 0;
    long rss = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmRSS: %ld", &rss) == 1) break;
        std::fclose(f);
    }
    std::fprintf(stderr, "first frame %.1f ms, resident %ld kB\n", ms, rss);
    if (idle) SDL_StopTextInput();
    if (own_wait && !x11wait::open(w)) return 1;
    for (SDL_Event e; idle;) {
        if (own_wait) {
            if (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0) {
                if (!x11wait::pending()) x11wait::block(-1);
                SDL_PumpEvents();
                continue;
            }
        } else if (!SDL_WaitEvent(&e)) {
            break;
        }
        if (e.type == SDL_QUIT) break;
    }
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
