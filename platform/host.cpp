#include "host.h"

#include <cstdio>
#include <cstdlib>

namespace host {
namespace {
Host* g_host = nullptr;
CloseHandler g_close = nullptr;
}

Host& get() {
    if (!g_host) {
        std::fprintf(stderr, "no host\n");
        std::abort();
    }
    return *g_host;
}

void set(Host* h) { g_host = h; }
void set_close_handler(CloseHandler h) { g_close = h; }

bool on_close() {
    // The handler ends the program itself, or returns to go on where it was.
    if (!g_close) return false;
    g_close();
    return true;
}
}  // namespace host
