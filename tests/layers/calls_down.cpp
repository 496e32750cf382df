// A probe built as a ui/ file: it calls the DOS layer below, as it may, and gives a
// Johab format the arguments it asks for.
#include "platform/dos.h"
#include "platform/johab.h"

void probe_right_format(char* out, size_t size, const char* name, int n) {
    std::snprintf(out, size, JF("%s: %d 개를 썼군요.", name, n));
}

bool probe_calls_down(const char* name) {
    FILE* f = dos::open(name, "rb");
    if (f) std::fclose(f);
    return dos::exists(name) && dos::remove_file(name) == 0;
}
