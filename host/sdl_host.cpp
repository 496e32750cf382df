#include "sdl_host.h"

#include <SDL.h>
#include <png.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <vector>

#include "../platform/dos.h"
#include "../platform/screen.h"
#include "home.h"
#include "sdl_audio.h"
#include "sdl_frames.h"
#include "sdl_keys.h"
#include "x11_layout.h"
#include "sdl_signals.h"
#include "x11_put.h"
#include "x11_wait.h"

namespace sdlhost {
namespace {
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

// The X server went away: the program ends as at any other exit, so the line being
// typed is kept in the recovery copy.
void display_lost() { dos::exit_program(1); }

class SdlHost final : public host::Host {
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
        // the largest whole scale the screen's usable area holds, or the one asked
        // for when it fits there
        int scale = opt.scale ? opt.scale : 2;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
            scale = options::fit_scale(opt.scale, usable.w, usable.h);
            if (opt.scale > scale)
                std::fprintf(stderr, "marubyeol: --scale %d does not fit the screen (%d x %d usable); using %d\n",
                             opt.scale, usable.w, usable.h, scale);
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
        if (own_wait_) x11wait::on_display_lost(&display_lost);
        put_ok_ = x11put::open(win_);
        layout_.open(win_);
        start_ = std::chrono::steady_clock::now();
        audio_.init();
        if (Uint32 type = SDL_RegisterEvents(1); type != Uint32(-1)) ending::set_event(type);
        return true;
    }

    bool has_display() override { return win_ != nullptr; }

    std::string clipboard(bool primary) override {
        char* t = primary ? SDL_GetPrimarySelectionText() : SDL_GetClipboardText();
        std::string s = t ? t : "";
        SDL_free(t);
        return s;
    }
    void set_clipboard(const std::string& utf8) override { SDL_SetClipboardText(utf8.c_str()); }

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

    // Sends what changed since the last frame.
    void draw() {
        last_present_us_ = now_us();
        if (frames_.draw(win_, put_ok_) && !first_frame_done_) {
            first_frame_done_ = true;
            report_first_frame();
        }
    }

    // Draws the whole screen again (the window was uncovered, resized or made full screen).
    void redraw() {
        frames_.whole();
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
        if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_MIDDLE && e.button.which != SDL_TOUCH_MOUSEID) {
            // the middle button pastes the primary selection
            SDL_ShowCursor(SDL_ENABLE);
            if (!to_screen(e.button.x, e.button.y, ev.x, ev.y)) return true;
            ev.pointer = host::kMiddleClick;
            queue_.push_back(ev);
            return true;
        }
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
        if (e.type == ending::event() && e.type != 0) {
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
        if (e.type == SDL_KEYMAPCHANGED) {
            layout_.reload();
            return;
        }
        if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return;
        sdlkeys::Press press;
        press.down = e.type == SDL_KEYDOWN;
        press.scan = e.key.keysym.scancode;
        press.sym = e.key.keysym.sym;
        press.shifted = layout_.of(int(press.sym));
        press.mod = e.key.keysym.mod;
        const sdlkeys::Result r = sdlkeys::translate(press, keys_);
        switch (r.action) {
        case sdlkeys::Action::None: break;
        case sdlkeys::Action::Key: queue_.push_back(r.key); break;
        case sdlkeys::Action::HanYeong: {
            host::KeyEvent ev;
            ev.hanyeong = true;
            queue_.push_back(ev);
            break;
        }
        case sdlkeys::Action::Fullscreen:
            fullscreen_ = !fullscreen_;
            SDL_SetWindowFullscreen(win_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            redraw();
            break;
        case sdlkeys::Action::Screenshot: {
            char name[64];
            std::time_t t = std::time(nullptr);
            std::strftime(name, sizeof name, "shot-%Y%m%d-%H%M%S.png", std::localtime(&t));
            screen::save_png(name);
            break;
        }
        }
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
    SdlAudio audio_;
    sdlframes::Frames frames_;
    sdlkeys::State keys_;
    x11layout::Shifted layout_;
    std::vector<host::KeyEvent> queue_;
    bool put_ok_ = false;
    std::atomic<bool> own_wait_{false};  // X11: we wait on the connection ourselves
    SDL_threadID main_thread_ = 0;
    std::mutex foreign_mx_;
    std::vector<SDL_Event> foreign_;     // pushed by other threads, for the waiting one
    std::atomic<bool> has_foreign_{false};
    static constexpr uint64_t kFrameUs = 15000;
    std::chrono::steady_clock::time_point start_;
    uint64_t last_present_us_ = 0, last_pump_us_ = 0;
    bool fullscreen_ = false;
    bool first_frame_done_ = false;
};

// Used when there is no display: the program reports it and ends.
class NoDisplayHost final : public host::Host {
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

bool start(const options::Window& opt, const std::string& data_dir) {
    static SdlHost sdl;
    static NoDisplayHost none;
    if (sdl.init(opt, data_dir)) {
        host::set(&sdl);
        return true;
    }
    host::set(&none);
    return false;
}

}  // namespace sdlhost
