#include "keys.h"

#include <deque>

namespace keys {
namespace {
std::deque<host::KeyEvent> g_peeked;
}

void read(host::KeyEvent& ev) {
    for (;;) {
        if (!g_peeked.empty()) {
            ev = g_peeked.front();
            g_peeked.pop_front();
        } else {
            host::get().present();
            host::get().wait_key(ev, host::kForever);
        }
        if (ev.close) {
            host::on_close();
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
    if (host::get().wait_key(ev, 0)) {
        g_peeked.push_back(ev);
        return true;
    }
    return false;
}
}  // namespace keys
