// The window program's command-line options.
#pragma once

#include <cstdio>

namespace options {
struct Window {
    bool fullscreen = false;
    int scale = 0;  // 0: the largest whole factor the desktop has room for
};
inline constexpr int kMaxScale = 8;
// The whole scale for a screen whose usable area is w x h: the largest that fits
// (1 when none does) for `wanted` 0; `wanted` itself when it fits, else that
// largest one.
int fit_scale(int wanted, int w, int h);
// Parses argv[first..argc). Returns -1 to go on and start the window, or the
// exit code after --help / --version (0) or a bad option (2, message on err).
int parse(int argc, char** argv, int first, Window& w, FILE* out, FILE* err);
}  // namespace options
