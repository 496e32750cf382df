// The program's one way out.
#include <cstdio>
#include <cstdlib>

#include "audio.h"
#include "dos.h"
#include "host.h"

namespace dos {
namespace {
void (*g_exit_hook)() = nullptr;
}

void set_exit_hook(void (*hook)()) { g_exit_hook = hook; }

void exit_program(int code) {
    // Taken before the call, so an exit from inside the hook does not run it again.
    if (void (*hook)() = g_exit_hook) {
        g_exit_hook = nullptr;
        hook();
    }
    audio::speaker(0);
    host::get().shutdown(code);
    std::fflush(nullptr);
    std::exit(code);
}
}  // namespace dos
