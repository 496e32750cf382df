#include "sdl_signals.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <thread>

namespace ending {
namespace {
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
}  // namespace

void set_event(Uint32 type) { g_event = type; }
Uint32 event() { return g_event.load(); }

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
