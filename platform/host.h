// The narrow interface between the program and its host (SDL window or headless).
#pragma once

#include <cstdint>
#include <string>

namespace host {

struct KeyEvent {
    int code = 0;           // BIOS code: character code, or scan code x 256
    int ascii = 0;          // the US-keyboard character with Shift applied and Caps Lock
                            // ignored (0 for none): what a Hangul layout maps by position
    int mods = 0;           // kShift | kCtrl | kAlt | kCaps
    bool hanyeong = false;  // the Han/Yeong key (switches Hangul/English input)
    bool close = false;     // the window was closed
    int end = 0;            // a signal asking the program to end (SIGTERM, SIGHUP, SIGINT)
    int pointer = 0;        // a mouse event instead of a key: kClick, kDoubleClick, kWheelUp, kWheelDown
    int x = 0, y = 0;       // where the pointer was, in 640 x 480 screen pixels
};
inline constexpr int kShift = 1, kCtrl = 2, kAlt = 4, kCaps = 8;
inline constexpr uint64_t kForever = UINT64_MAX;
// A double click comes as a click followed by kDoubleClick at the second press.
inline constexpr int kClick = 1, kDoubleClick = 2, kWheelUp = 3, kWheelDown = 4, kMiddleClick = 5;

class Host {
public:
    virtual ~Host() = default;
    virtual bool has_display() = 0;
    // Shows the screen if it changed since the last call (at most once per frame).
    virtual void present(bool force = false) = 0;
    // Next key, waiting for one until now_us() reaches `until` (0: no wait, kForever:
    // as long as it takes). False when none came in time. The host sleeps meanwhile,
    // waking only to keep the window drawn.
    virtual bool wait_key(KeyEvent& ev, uint64_t until) = 0;
    // Microseconds of the host's clock (virtual in the headless host).
    virtual uint64_t now_us() = 0;
    // Sleeps until now_us() >= t, keeping the window alive.
    virtual void sleep_until_us(uint64_t t) = 0;
    // Today's date.
    virtual void today(int& year, int& month, int& day) = 0;
    // Called once before the program exits.
    virtual void shutdown(int code) = 0;
    // The desktop's clipboard as UTF-8 text ("" when it holds none); `primary`: the
    // primary selection (what was last selected, pasted with the middle button).
    virtual std::string clipboard(bool primary) { return ""; }
    // Puts UTF-8 text on the clipboard.
    virtual void set_clipboard(const std::string& utf8) {}
};

Host& get();
void set(Host* h);

// What the window's close button does: set by the program (the quit item). The
// handler may return, and the program goes on; without one the program ends.
using CloseHandler = void (*)();
void set_close_handler(CloseHandler h);
// Runs the close handler; false when there is none.
bool on_close();

}  // namespace host
