#include "keys.h"

#include <deque>

#include "keycodes.h"
#include "mouse.h"

namespace keys {
namespace {
std::deque<host::KeyEvent> g_peeked;

// A pointer event becomes the keys the current waiting point makes of it.
void expand(const host::KeyEvent& ev) {
    std::vector<int> codes = mouse::translate(ev);
    for (auto it = codes.rbegin(); it != codes.rend(); ++it) {
        host::KeyEvent k;
        k.code = *it;
        if (k.code > 32 && k.code < 127) k.ascii = k.code;
        g_peeked.push_front(k);
    }
}

// The middle button pastes wherever a line is typed: it comes as a key of its own.
bool middle_paste(host::KeyEvent& ev) {
    if (ev.pointer != host::kMiddleClick) return false;
    host::KeyEvent k;
    k.code = keycode::MiddlePaste;
    k.x = ev.x;
    k.y = ev.y;
    ev = k;
    return true;
}
}  // namespace

void read(host::KeyEvent& ev) {
    for (;;) {
        if (!g_peeked.empty()) {
            ev = g_peeked.front();
            g_peeked.pop_front();
        } else {
            host::get().present();
            host::get().wait_key(ev, host::kForever);
        }
        if (ev.close || ev.end) return;
        if (middle_paste(ev)) return;
        if (ev.pointer) {
            expand(ev);
            continue;
        }
        if (ev.code == 0 && !ev.hanyeong) continue;
        return;
    }
}

bool waiting() {
    if (!g_peeked.empty()) return true;
    host::KeyEvent ev;
    host::get().present();
    while (host::get().wait_key(ev, 0)) {
        if (!ev.pointer || middle_paste(ev)) {
            g_peeked.push_back(ev);
            return true;
        }
        expand(ev);
        if (!g_peeked.empty()) return true;
    }
    return false;
}
}  // namespace keys
