// A probe built as a ui/ file: a Johab format given an argument of the wrong type.
#include <cstdio>

#include "platform/johab.h"

void probe_wrong_format(char* out, size_t size, const char* name) {
    std::snprintf(out, size, JF("%d 개를 썼군요.", name));
}
