#include "x11_wait.h"

#include "x11_window.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

namespace x11wait {
namespace {
Display* g_display = nullptr;
std::atomic<int> g_wake{-1};  // eventfd: written by wake(), read back by block()
void (*g_lost)() = nullptr;

int display_lost(Display*) {
    if (g_lost) g_lost();
    return 0;
}
}  // namespace

bool open(SDL_Window* win) {
    Display* d = nullptr;
    Window w = 0;
    if (!x11_window_of(win, d, w)) return false;
    if (g_wake < 0) g_wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (g_wake < 0) return false;
    g_display = d;
    return true;
}

bool pending() { return XPending(g_display) > 0; }

void block(int timeout_ms) {
    pollfd fds[2] = {{ConnectionNumber(g_display), POLLIN, 0}, {g_wake, POLLIN, 0}};
    int n = poll(fds, 2, timeout_ms < 0 ? -1 : timeout_ms);
    if (n > 0 && (fds[1].revents & POLLIN)) {
        uint64_t count;
        while (read(g_wake, &count, sizeof count) < 0 && errno == EINTR) {
        }
    }
}

void wake() {
    const int fd = g_wake;
    if (fd < 0) return;
    const uint64_t one = 1;
    while (write(fd, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

void on_display_lost(void (*end)()) {
    g_lost = end;
    XSetIOErrorHandler(&display_lost);
}

}  // namespace x11wait
