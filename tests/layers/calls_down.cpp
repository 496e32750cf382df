// A probe built as a ui/ file: it calls the DOS layer below, as it may.
#include "platform/dos.h"

bool probe_calls_down(const char* name) {
    FILE* f = dos::open(name, "rb");
    if (f) std::fclose(f);
    return dos::exists(name) && dos::remove_file(name) == 0;
}
