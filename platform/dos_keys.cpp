// Console keys: the waiting keys as DOS programs read them.
#include <vector>

#include "dos.h"
#include "host.h"
#include "keycodes.h"
#include "keys.h"
#include "mouse.h"

namespace {
int g_pending_scan = 0;
}

int getch() {
    if (g_pending_scan) {
        int s = g_pending_scan;
        g_pending_scan = 0;
        return s;
    }
    host::KeyEvent ev;
    dos::read_key(ev);
    if (ev.code > 0xFF) {
        g_pending_scan = keycode::scan_of(ev.code);
        return 0;
    }
    return ev.code;
}

int getxch() {
    host::KeyEvent ev;
    dos::read_key(ev);
    return ev.code;
}

int kbhit() { return g_pending_scan || keys::waiting(); }

int any_key() {
    static const char site = 0;
    mouse::Scope any(&site, [](const host::KeyEvent& ev) -> std::vector<int> {
        if (ev.pointer == host::kClick) return {keycode::Enter};
        return {};
    });
    return getxch();
}

namespace dos {
void read_key(host::KeyEvent& ev) {
    for (;;) {
        keys::read(ev);
        // Asked to end by the system: no question; the exit keeps unsaved text in its copy.
        if (ev.end) exit_program(128 + ev.end);
        if (!ev.close) return;
        if (!host::on_close()) exit_program(0);
    }
}

}  // namespace dos
