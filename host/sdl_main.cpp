// The windowed program: the 640 x 480 screen scaled by a whole factor in an SDL window.
#include <SDL.h>
#include <png.h>
#include <pthread.h>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>
#include <cctype>
#include <algorithm>

#include "../app/app.h"
#include "../cli/cli.h"
#include "../platform/host.h"
#include "../platform/audio.h"
#include "../platform/dos.h"
#include "../platform/keycodes.h"
#include "../platform/screen.h"
#include "blit.h"
#include "home.h"
#include "sdl_audio.h"
#include "options.h"
#include "uskeys.h"
#include "x11_put.h"
#include "x11_wait.h"
#include "x11_window.h"

namespace {
namespace scan = keycode::scan;

// The signals that ask the program to end. Blocked in every thread (before any
// starts) and taken by one thread, which hands the first to the event loop as an
// event; the program then leaves without asking, unsaved text kept in its copy.
// Another one, or one before the window is up, ends it the default way.
namespace ending {
std::atomic<Uint32> g_event{0};

sigset_t signals() {
    sigset_t s;
    sigemptyset(&s);
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) sigaddset(&s, sig);
    return s;
}

[[noreturn]] void die(int sig) {
    std::signal(sig, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    raise(sig);
    _exit(128 + sig);
}

void listen() {
    sigset_t s = signals();
    pthread_sigmask(SIG_BLOCK, &s, nullptr);
    std::thread([s] {
        bool handed = false;
        for (;;) {
            int sig = 0;
            if (sigwait(&s, &sig) != 0) continue;
            Uint32 type = g_event.load();
            if (handed || type == 0) die(sig);
            SDL_Event e{};
            e.type = type;
            e.user.code = sig;
            handed = SDL_PushEvent(&e) >= 0;  // 0: the host's filter took it for its own queue
            if (!handed) die(sig);
        }
    }).detach();
}
}  // namespace ending

int scan_of(SDL_Scancode s) {
    switch (s) {
    case SDL_SCANCODE_ESCAPE: return scan::Esc;
    case SDL_SCANCODE_1: return 0x02; case SDL_SCANCODE_2: return 0x03; case SDL_SCANCODE_3: return 0x04;
    case SDL_SCANCODE_4: return 0x05; case SDL_SCANCODE_5: return 0x06; case SDL_SCANCODE_6: return 0x07;
    case SDL_SCANCODE_7: return 0x08; case SDL_SCANCODE_8: return 0x09; case SDL_SCANCODE_9: return 0x0A;
    case SDL_SCANCODE_0: return 0x0B; case SDL_SCANCODE_MINUS: return 0x0C; case SDL_SCANCODE_EQUALS: return 0x0D;
    case SDL_SCANCODE_BACKSPACE: return scan::Backspace; case SDL_SCANCODE_TAB: return scan::Tab;
    case SDL_SCANCODE_Q: return scan::Q; case SDL_SCANCODE_W: return scan::W; case SDL_SCANCODE_E: return scan::E;
    case SDL_SCANCODE_R: return scan::R; case SDL_SCANCODE_T: return scan::T; case SDL_SCANCODE_Y: return scan::Y;
    case SDL_SCANCODE_U: return scan::U; case SDL_SCANCODE_I: return scan::I; case SDL_SCANCODE_O: return scan::O;
    case SDL_SCANCODE_P: return scan::P; case SDL_SCANCODE_LEFTBRACKET: return 0x1A; case SDL_SCANCODE_RIGHTBRACKET: return 0x1B;
    case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: return scan::Enter;
    case SDL_SCANCODE_A: return scan::A; case SDL_SCANCODE_S: return scan::S; case SDL_SCANCODE_D: return scan::D;
    case SDL_SCANCODE_F: return scan::F; case SDL_SCANCODE_G: return scan::G; case SDL_SCANCODE_H: return scan::H;
    case SDL_SCANCODE_J: return scan::J; case SDL_SCANCODE_K: return scan::K; case SDL_SCANCODE_L: return scan::L;
    case SDL_SCANCODE_SEMICOLON: return 0x27; case SDL_SCANCODE_APOSTROPHE: return 0x28; case SDL_SCANCODE_GRAVE: return 0x29;
    case SDL_SCANCODE_BACKSLASH: return 0x2B; case SDL_SCANCODE_Z: return scan::Z; case SDL_SCANCODE_X: return scan::X;
    case SDL_SCANCODE_C: return scan::C; case SDL_SCANCODE_V: return scan::V; case SDL_SCANCODE_B: return scan::B;
    case SDL_SCANCODE_N: return scan::N; case SDL_SCANCODE_M: return scan::M; case SDL_SCANCODE_COMMA: return 0x33;
    case SDL_SCANCODE_PERIOD: return 0x34; case SDL_SCANCODE_SLASH: return 0x35; case SDL_SCANCODE_SPACE: return scan::Space;
    case SDL_SCANCODE_F1: return scan::F1; case SDL_SCANCODE_F2: return scan::F2; case SDL_SCANCODE_F3: return scan::F3;
    case SDL_SCANCODE_F4: return scan::F4; case SDL_SCANCODE_F5: return scan::F5; case SDL_SCANCODE_F6: return scan::F6;
    case SDL_SCANCODE_F7: return scan::F7; case SDL_SCANCODE_F8: return scan::F8; case SDL_SCANCODE_F9: return scan::F9;
    case SDL_SCANCODE_F10: return scan::F10; case SDL_SCANCODE_F11: return scan::F11; case SDL_SCANCODE_F12: return scan::F12;
    case SDL_SCANCODE_HOME: case SDL_SCANCODE_KP_7: return scan::Home;
    case SDL_SCANCODE_UP: case SDL_SCANCODE_KP_8: return scan::Up;
    case SDL_SCANCODE_PAGEUP: case SDL_SCANCODE_KP_9: return scan::PgUp;
    case SDL_SCANCODE_LEFT: case SDL_SCANCODE_KP_4: return scan::Left;
    case SDL_SCANCODE_RIGHT: case SDL_SCANCODE_KP_6: return scan::Right;
    case SDL_SCANCODE_END: case SDL_SCANCODE_KP_1: return scan::End;
    case SDL_SCANCODE_DOWN: case SDL_SCANCODE_KP_2: return scan::Down;
    case SDL_SCANCODE_PAGEDOWN: case SDL_SCANCODE_KP_3: return scan::PgDn;
    case SDL_SCANCODE_INSERT: case SDL_SCANCODE_KP_0: return scan::Ins;
    case SDL_SCANCODE_DELETE: case SDL_SCANCODE_KP_PERIOD: return scan::Del;
    default: return 0;
    }
}

// Extended keys: scan code x 256, with the Ctrl variants of the PC BIOS.
int extended(int scan, int mods) {
    if (mods & host::kCtrl) {
        switch (scan) {
        case scan::Left: return keycode::CtrlLeft; case scan::Right: return keycode::CtrlRight;
        case scan::Home: return keycode::CtrlHome; case scan::End: return keycode::CtrlEnd;
        case scan::PgUp: return keycode::CtrlPgUp; case scan::PgDn: return keycode::CtrlPgDn;
        default: break;
        }
    }
    const bool fkey = scan >= scan::F1 && scan <= scan::F10;
    if ((mods & host::kShift) && fkey) return keycode::shift_f(scan - scan::F1 + 1);
    if ((mods & host::kCtrl) && fkey) return keycode::ctrl_f(scan - scan::F1 + 1);
    if ((mods & host::kAlt) && fkey) return keycode::alt_f(scan - scan::F1 + 1);
    return keycode::extended(scan);
}

// The window icon: a PNG of the data folder, read as RGBA; null when missing.
SDL_Surface* load_icon(const std::string& path) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return nullptr;
    img.format = PNG_FORMAT_RGBA;
    SDL_Surface* s = img.width <= 1024 && img.height <= 1024
                         ? SDL_CreateRGBSurfaceWithFormat(0, int(img.width), int(img.height), 32, SDL_PIXELFORMAT_RGBA32)
                         : nullptr;
    if (!s || !png_image_finish_read(&img, nullptr, s->pixels, s->pitch, nullptr)) {
        png_image_free(&img);
        if (s) SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

// The X server went away (the session ended, the server failed): Xlib cannot go on, and
// its own handler ends the process at once. End as at any other exit instead, so the
// line being typed is kept in the recovery copy.
int display_lost(Display*) { dos::exit_program(1); }

class SdlHost : public host::Host {
public:
    bool init(const options::Window& opt, const std::string& data_dir) {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // ending:: has them
        // one close request is one close event, not a window close and a quit
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
        // SDL falls back to drivers that show nothing; those are no display for us
        // unless asked for by name.
        const char* drv = SDL_GetCurrentVideoDriver();
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        if (drv && (!std::strcmp(drv, "offscreen") || !std::strcmp(drv, "dummy")) && !(asked && !std::strcmp(asked, drv))) {
            const std::string chosen = drv;
            SDL_Quit();
            const char* display = std::getenv("DISPLAY");
            SDL_SetError("only the %s video driver, DISPLAY %s", chosen.c_str(), display ? display : "unset");
            return false;
        }
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // before the window: setting a filter drops what is queued
        if (drv && !std::strcmp(drv, "x11")) {
            main_thread_ = SDL_ThreadID();
            SDL_SetEventFilter(&SdlHost::from_other_thread, this);
        }
        int scale = opt.scale;
        if (scale == 0) {
            scale = 2;
            SDL_Rect usable;
            if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
                while (scale > 1 && (640 * scale > usable.w || 480 * scale > usable.h)) --scale;
            }
        }
        fullscreen_ = opt.fullscreen;
        Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | (fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        win_ = SDL_CreateWindow("마루별", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640 * scale,
                                480 * scale, flags);
        if (!win_) return false;
        SDL_SetWindowMinimumSize(win_, 640, 480);
        if (SDL_Surface* icon = load_icon(data_dir + "/marubyeol.png")) {
            SDL_SetWindowIcon(win_, icon);
            SDL_FreeSurface(icon);
        }
        SDL_StopTextInput();
        own_wait_ = x11wait::open(win_);
        if (own_wait_) XSetIOErrorHandler(&display_lost);
        put_ok_ = x11put::open(win_);
        start_ = std::chrono::steady_clock::now();
        audio_.init();
        if (Uint32 type = SDL_RegisterEvents(1); type != Uint32(-1)) ending::g_event = type;
        return true;
    }

    bool has_display() override { return win_ != nullptr; }

    void present(bool force) override {
        pump();
        show(force);
    }

    // Draws the screen if it changed and the frame rate allows.
    void show(bool force) {
        audio_.sync();
        if (!force && !screen::dirty()) return;
        if (!force && now_us() < next_frame_us()) return;
        draw();
    }

    // The earliest time the next frame may be drawn (at most one a display frame).
    uint64_t next_frame_us() const { return last_present_us_ + kFrameUs; }

    // Converts and sends what changed since the last frame: the rows that changed, or
    // the whole screen after a palette change or a new window surface.
    void draw() {
        last_present_us_ = now_us();
        SDL_Surface* s = SDL_GetWindowSurface(win_);
        if (!s) return;
        int rows0 = 0, rows1 = 0;
        screen::dirty_rows(rows0, rows1);
        screen::clear_dirty();
        if (s->w < 640 || s->h < 480) return;  // too small to show the screen whole
        if (s != shown_surface_ || s->w != shown_w_ || s->h != shown_h_ ||
            std::memcmp(shown_palette_, screen::palette, sizeof shown_palette_) != 0)
            whole_ = true;
        int scale = std::max(1, std::min(s->w / 640, s->h / 480));
        int ox = (s->w - 640 * scale) / 2, oy = (s->h - 480 * scale) / 2;
        if (s->format->BytesPerPixel != 4) whole_ = true;
        std::vector<blit::Rect> parts;
        if (!whole_) {
            parts = blit::changes(screen::pixels, shown_, 16, rows0, rows1);
            if (parts.empty()) return;
            if (parts.size() > kMaxRects) whole_ = true;
        }
        SDL_Surface* target = s->format->BytesPerPixel == 4 ? s : converter(scale);
        if (!target) {
            whole_ = true;
            return;
        }
        // the colours change only with the palette or the surface, and both redraw it whole
        if (whole_)
            for (int i = 0; i < 256; ++i)
                lut_[i] = SDL_MapRGB(target->format, screen::palette[i * 3], screen::palette[i * 3 + 1], screen::palette[i * 3 + 2]);
        const uint32_t* lut = lut_;
        SDL_LockSurface(target);
        if (target == s) {
            uint8_t* at = static_cast<uint8_t*>(s->pixels) + size_t(oy) * size_t(s->pitch) + size_t(ox) * 4;
            if (whole_) {
                if (ox > 0 || oy > 0) std::memset(s->pixels, 0, size_t(s->pitch) * size_t(s->h));
                blit::scale32(screen::pixels, lut, at, s->pitch, scale);
            } else {
                for (const blit::Rect& r : parts) blit::scale32(screen::pixels, lut, at, s->pitch, scale, r.x0, r.y0, r.x1, r.y1);
            }
        } else {
            // other window formats: draw in 32 bits and let SDL convert
            blit::scale32(screen::pixels, lut, static_cast<uint8_t*>(target->pixels), target->pitch, scale);
        }
        SDL_UnlockSurface(target);
        if (target != s) {
            SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
            SDL_Rect at{ox, oy, 640 * scale, 480 * scale};
            SDL_BlitSurface(target, nullptr, s, &at);
        }
        if (whole_) {
            SDL_UpdateWindowSurface(win_);
        } else {
            SDL_Rect rects[kMaxRects];
            int n = 0;
            for (const blit::Rect& r : parts)
                rects[n++] = SDL_Rect{ox + r.x0 * scale, oy + r.y0 * scale, (r.x1 - r.x0) * scale, (r.y1 - r.y0) * scale};
            // small areas go with the request, without waiting for the X server
            if (!(put_ok_ && x11put::send(s, rects, n))) SDL_UpdateWindowSurfaceRects(win_, rects, n);
        }
        if (whole_) std::memcpy(shown_, screen::pixels, sizeof shown_);
        for (const blit::Rect& r : parts)
            std::memcpy(shown_[r.y0], screen::pixels[r.y0], size_t(r.y1 - r.y0) * sizeof shown_[0]);
        std::memcpy(shown_palette_, screen::palette, sizeof shown_palette_);
        shown_surface_ = s;
        shown_w_ = s->w;
        shown_h_ = s->h;
        whole_ = false;
        if (!first_frame_done_) {
            first_frame_done_ = true;
            report_first_frame();
        }
    }

    // The 32-bit surface that other window formats are drawn through.
    SDL_Surface* converter(int scale) {
        if (!conv_ || conv_->w != 640 * scale) {
            if (conv_) SDL_FreeSurface(conv_);
            conv_ = SDL_CreateRGBSurfaceWithFormat(0, 640 * scale, 480 * scale, 32, SDL_PIXELFORMAT_ARGB8888);
        }
        return conv_;
    }

    // Draws the whole screen again (the window was uncovered, resized or made full screen).
    void redraw() {
        whole_ = true;
        draw();
    }

    // With MB_LAUNCH_NS set (the launch time, CLOCK_REALTIME in ns), prints the time to
    // the first presented frame and the resident memory; MB_EXIT_AFTER_FIRST_FRAME ends there.
    void report_first_frame() {
        const char* launch = std::getenv("MB_LAUNCH_NS");
        if (!launch) return;
        timespec ts;
        clock_gettime(CLOCK_REALTIME, &ts);
        double ms = (double(ts.tv_sec) * 1e9 + double(ts.tv_nsec) - std::strtod(launch, nullptr)) / 1e6;
        long rss = 0;
        if (FILE* f = std::fopen("/proc/self/status", "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, f))
                if (std::sscanf(line, "VmRSS: %ld", &rss) == 1) break;
            std::fclose(f);
        }
        std::fprintf(stderr, "first frame %.1f ms, resident %ld kB\n", ms, rss);
        if (std::getenv("MB_EXIT_AFTER_FIRST_FRAME")) std::_Exit(0);
    }

    // Takes what the window system has sent. Asking it costs a round of socket reads, so
    // it is asked at most once a millisecond; the event wait asks it by itself.
    void pump() {
        uint64_t now = now_us();
        if (now - last_pump_us_ >= 1000 || now < last_pump_us_) {
            SDL_PumpEvents();
            last_pump_us_ = now;
        }
        drain();
    }

    // Handles the events queued already; false when there were none.
    bool drain() {
        bool any = false;
        SDL_Event e;
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
            handle(e);
            any = true;
        }
        if (has_foreign_.load()) {
            std::vector<SDL_Event> taken;
            {
                std::lock_guard<std::mutex> g(foreign_mx_);
                taken.swap(foreign_);
                has_foreign_ = false;
            }
            for (const SDL_Event& f : taken) handle(f);
            any = any || !taken.empty();
        }
        return any;
    }

    // With our own wait, the events other threads push (the signal thread, the audio)
    // come to a queue of ours and wake the wait: SDL's queue would not wake it.
    static int SDLCALL from_other_thread(void* self, SDL_Event* e) {
        auto* h = static_cast<SdlHost*>(self);
        if (!h->own_wait_.load() || SDL_ThreadID() == h->main_thread_) return 1;
        {
            std::lock_guard<std::mutex> g(h->foreign_mx_);
            h->foreign_.push_back(*e);
            h->has_foreign_ = true;
        }
        x11wait::wake();
        return 0;
    }

    // Waits up to timeout_ms (< 0: no limit) for events and handles those that came.
    void wait_events(int timeout_ms) {
        if (!own_wait_.load()) {
            SDL_Event e;
            bool got = timeout_ms < 0 ? SDL_WaitEvent(&e) != 0 : SDL_WaitEventTimeout(&e, timeout_ms) != 0;
            last_pump_us_ = now_us();  // the wait asked the window system
            if (got) handle(e);
            drain();
            return;
        }
        if (drain()) return;
        // XPending sends what drawing left to send and takes in what came meanwhile
        if (!x11wait::pending()) x11wait::block(timeout_ms);
        SDL_PumpEvents();
        last_pump_us_ = now_us();
        drain();
    }

    // The window's point (wx, wy) on the 640 x 480 screen; false outside it.
    bool to_screen(int wx, int wy, int& x, int& y) {
        int w = 0, h = 0;
        SDL_GetWindowSize(win_, &w, &h);
        if (w < 640 || h < 480) return false;
        int scale = std::max(1, std::min(w / 640, h / 480));
        x = (wx - (w - 640 * scale) / 2) / scale;
        y = (wy - (h - 480 * scale) / 2) / scale;
        return wx >= (w - 640 * scale) / 2 && wy >= (h - 480 * scale) / 2 && x < 640 && y < 480;
    }

    // Mouse events: clicks of the left button and wheel steps, in screen pixels. The
    // arrow shows while the mouse moves and hides while keys are typed.
    bool pointer(const SDL_Event& e) {
        if (e.type == SDL_KEYDOWN) {
            SDL_ShowCursor(SDL_DISABLE);
            return false;
        }
        if (e.type == SDL_MOUSEMOTION) {
            SDL_ShowCursor(SDL_ENABLE);
            return true;
        }
        host::KeyEvent ev;
        if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
            SDL_ShowCursor(SDL_ENABLE);
            if (!to_screen(e.button.x, e.button.y, ev.x, ev.y)) return true;
            // the first press of a double click came as a click
            ev.pointer = e.button.clicks == 2 ? host::kDoubleClick : host::kClick;
            queue_.push_back(ev);
            return true;
        }
        if (e.type == SDL_MOUSEWHEEL) {
            int steps = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            int wx = 0, wy = 0;
            SDL_GetMouseState(&wx, &wy);
            if (!to_screen(wx, wy, ev.x, ev.y)) ev.x = ev.y = 0;
            ev.pointer = steps > 0 ? host::kWheelUp : host::kWheelDown;
            for (int i = 0; i < std::min(std::abs(steps), 10); ++i) queue_.push_back(ev);
            return true;
        }
        return e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP;
    }

    void handle(const SDL_Event& e) {
        if (e.type == ending::g_event.load() && e.type != 0) {
            host::KeyEvent ev;
            ev.end = e.user.code;
            queue_.push_back(ev);
            return;
        }
        if (audio_.handle(e)) return;
        if (pointer(e)) return;
        if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
            host::KeyEvent ev;
            ev.close = true;
            queue_.push_back(ev);
            return;
        }
        if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                          e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
            redraw();
            return;
        }
        if (e.type == SDL_KEYUP && e.key.keysym.scancode == SDL_SCANCODE_RALT && ralt_alone_) {
            ralt_alone_ = false;
            host::KeyEvent ev;
            ev.hanyeong = true;
            queue_.push_back(ev);
            return;
        }
        if (e.type != SDL_KEYDOWN) return;
        SDL_Scancode sc = e.key.keysym.scancode;
        SDL_Keymod km = SDL_Keymod(e.key.keysym.mod);
        if (sc == SDL_SCANCODE_RALT) { ralt_alone_ = true; return; }
        ralt_alone_ = false;
        if (sc == SDL_SCANCODE_LANG1) {
            host::KeyEvent ev;
            ev.hanyeong = true;
            queue_.push_back(ev);
            return;
        }
        if (sc == SDL_SCANCODE_RETURN && (km & KMOD_ALT)) {
            fullscreen_ = !fullscreen_;
            SDL_SetWindowFullscreen(win_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            redraw();
            return;
        }
        if (sc == SDL_SCANCODE_PRINTSCREEN) {
            char name[64];
            std::time_t t = std::time(nullptr);
            std::strftime(name, sizeof name, "shot-%Y%m%d-%H%M%S.png", std::localtime(&t));
            screen::save_png(name);
            return;
        }
        host::KeyEvent ev;
        if (km & KMOD_SHIFT) ev.mods |= host::kShift;
        if (km & KMOD_CTRL) ev.mods |= host::kCtrl;
        if (km & KMOD_ALT) ev.mods |= host::kAlt;
        if (km & KMOD_CAPS) ev.mods |= host::kCaps;
        // the number pad with NumLock on types digits and the point, as on a PC
        if ((km & KMOD_NUM) && !(km & (KMOD_CTRL | KMOD_ALT))) {
            int digit = 0;
            switch (sc) {
            case SDL_SCANCODE_KP_0: digit = '0'; break;
            case SDL_SCANCODE_KP_1: digit = '1'; break;
            case SDL_SCANCODE_KP_2: digit = '2'; break;
            case SDL_SCANCODE_KP_3: digit = '3'; break;
            case SDL_SCANCODE_KP_4: digit = '4'; break;
            case SDL_SCANCODE_KP_5: digit = '5'; break;
            case SDL_SCANCODE_KP_6: digit = '6'; break;
            case SDL_SCANCODE_KP_7: digit = '7'; break;
            case SDL_SCANCODE_KP_8: digit = '8'; break;
            case SDL_SCANCODE_KP_9: digit = '9'; break;
            case SDL_SCANCODE_KP_PERIOD: digit = '.'; break;
            default: break;
            }
            if (digit) {
                ev.code = digit;
                ev.ascii = digit;
                queue_.push_back(ev);
                return;
            }
        }
        int scan = scan_of(sc);
        if (scan == 0) return;
        bool shift = ev.mods & host::kShift;
        int ch = uskeys::char_of(scan, shift);
        if (ev.mods & host::kAlt) {
            ev.code = uskeys::alt_code(scan);
            if (!ev.code) ev.code = extended(scan, ev.mods);
        } else if (ev.mods & host::kCtrl) {
            if (ch && std::isalpha(ch)) ev.code = std::tolower(ch) - 'a' + 1;
            else if (scan == scan::Enter) ev.code = 10;
            else if (!ch) ev.code = extended(scan, ev.mods);
            else return;
        } else if (ch) {
            ev.ascii = ch;
            ev.code = ch;
            if ((ev.mods & host::kCaps) && std::isalpha(ch))
                ev.code = shift ? std::tolower(ch) : std::toupper(ch);
        } else if (scan == scan::Esc) ev.code = keycode::Esc;
        else if (scan == scan::Backspace) ev.code = keycode::Backspace;
        else if (scan == scan::Tab) ev.code = shift ? keycode::ShiftTab : keycode::Tab;
        else if (scan == scan::Enter) ev.code = keycode::Enter;
        else ev.code = extended(scan, ev.mods);
        queue_.push_back(ev);
    }

    // Sleeps in the event wait until `until` (kForever: no time-out) or, with `keys`, until
    // a key is queued; wakes early only to draw a frame held back by the frame rate.
    void rest(uint64_t until, bool keys) {
        pump();
        for (;;) {
            if (keys && !queue_.empty()) return;
            uint64_t now = now_us();
            if (now >= until) return;
            show(false);
            uint64_t wake = until;
            if (screen::dirty()) wake = std::min(wake, next_frame_us());
            if (wake == host::kForever) {
                wait_events(-1);
            } else {
                uint64_t ms = wake > now ? (wake - now + 999) / 1000 : 0;
                wait_events(int(std::min<uint64_t>(ms, 1u << 30)));
            }
        }
    }

    bool wait_key(host::KeyEvent& ev, uint64_t until) override {
        rest(until, true);
        if (queue_.empty()) return false;
        ev = queue_.front();
        queue_.erase(queue_.begin());
        return true;
    }

    uint64_t now_us() override {
        return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_).count());
    }

    void sleep_until_us(uint64_t t) override { rest(t, false); }

    void today(int& y, int& m, int& d) override {
        home::local_today(y, m, d);
    }

    // The window is left to the end of the process. Destroying it here races SDL's
    // wake-up message, sent on its second connection when another thread queued an
    // event during the last wait: the server may take that message after the window is
    // gone, and Xlib's default handler then ends the process with 1.
    void shutdown(int) override {
        audio_.shutdown();
    }

private:
    SDL_Window* win_ = nullptr;
    SDL_Surface* conv_ = nullptr;
    SdlAudio audio_;
    std::vector<host::KeyEvent> queue_;
    bool put_ok_ = false;
    std::atomic<bool> own_wait_{false};  // X11: we wait on the connection ourselves
    SDL_threadID main_thread_ = 0;
    std::mutex foreign_mx_;
    std::vector<SDL_Event> foreign_;     // pushed by other threads, for the waiting one
    std::atomic<bool> has_foreign_{false};
    static constexpr uint64_t kFrameUs = 15000;
    static constexpr size_t kMaxRects = 16;
    std::chrono::steady_clock::time_point start_;
    uint64_t last_present_us_ = 0, last_pump_us_ = 0;
    uint8_t shown_[480][640] = {};      // the screen as the window shows it
    uint8_t shown_palette_[768] = {};
    uint32_t lut_[256] = {};             // the palette in the window's pixel format
    SDL_Surface* shown_surface_ = nullptr;
    int shown_w_ = 0, shown_h_ = 0;
    bool whole_ = true;                 // the next frame sends the whole screen
    bool fullscreen_ = false;
    bool first_frame_done_ = false;
    bool ralt_alone_ = false;
};

// Used when there is no display: the program reports it and ends.
class NoDisplayHost : public host::Host {
public:
    bool has_display() override { return false; }
    void present(bool) override {}
    bool wait_key(host::KeyEvent&, uint64_t) override { return false; }
    uint64_t now_us() override { return 0; }
    void sleep_until_us(uint64_t) override {}
    void today(int& y, int& m, int& d) override { y = 1997; m = 1; d = 1; }
    void shutdown(int) override {}
};
}  // namespace

int main(int argc, char** argv) {
    // marubyeol search | export | import: no window
    if (argc > 1 && cli::is_command(argv[1])) {
        ::umask(077);
        return cli::run(std::vector<std::string>(argv + 1, argv + argc), home::dir_for(""), stdout, stderr);
    }
    options::Window opt;
    if (int rc = options::parse(argc, argv, 1, opt, stdout, stderr); rc >= 0) return rc;
    std::string data_dir = home::choose_data_dir("");
    dos::set_data_dir(data_dir);
    // The home first: a diary already open elsewhere gets no second window.
    switch (home::enter("", data_dir)) {
    case home::Entered::Ok: break;
    case home::Entered::InUse:
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Marubyeol", home::in_use_message().c_str(), nullptr);
        return home::kExitInUse;
    case home::Entered::Failed: return 1;
    }
    // Keys are taken by their place on the keyboard and made Hangul by the program itself,
    // so no input method of the desktop comes between, and no compose table: Xlib walks
    // it at every key press (set before any thread starts).
    ::setenv("XMODIFIERS", "@im=none", 1);
    ::setenv("XCOMPOSEFILE", "/dev/null", 1);
    ending::listen();
    static SdlHost sdl;
    static NoDisplayHost none;
    if (sdl.init(opt, data_dir)) {
        host::set(&sdl);
    } else {
        // why there is no window, for the log
        const char* why = SDL_GetError();
        if (why && *why) std::fprintf(stderr, "marubyeol: no window: %s\n", why);
        host::set(&none);
    }
    app::run();
    dos::exit_program(0);
}
