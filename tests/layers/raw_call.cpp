// A probe built as a ui/ file: it opens a file with the C library itself.
#include <cstdio>

bool probe_raw_call(const char* name) {
    FILE* f = std::fopen(name, "rb");
    if (f) std::fclose(f);
    return f != nullptr;
}
