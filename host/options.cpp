#include "options.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#ifndef MB_VERSION
#define MB_VERSION "0"
#endif

namespace options {
namespace {
void usage(FILE* f) {
    std::fputs(
        "Usage: marubyeol [--fullscreen] [--scale N]\n"
        "       marubyeol search|export|import|stats|calendar|anniversary ... (each with --help)\n"
        "       marubyeol encrypt|decrypt|recover ... (each with --help)\n"
        "       marubyeol encrypt|decrypt|recover [--password-stdin] (each with --help)\n"
        "마루별 (Marubyeol), a Korean personal diary.\n"
        "\n"
        "  --fullscreen  start in full screen (Alt+Enter switches)\n"
        "  --scale N     show the 640 x 480 screen N times larger (1 to 8)\n"
        "  --help        show this help and exit\n"
        "  --version     show the version and exit\n"
        "\n"
        "The diary lives in $MARUBYEOL_HOME, else $XDG_DATA_HOME/marubyeol\n"
        "(~/.local/share/marubyeol). See marubyeol(1).\n",
        f);
}

bool scale_of(const char* s, int& out) {
    if (!s || !*s || std::strlen(s) > 2) return false;
    for (const char* p = s; *p; ++p)
        if (*p < '0' || *p > '9') return false;
    int n = std::atoi(s);
    if (n < 1 || n > kMaxScale) return false;
    out = n;
    return true;
}

int bad(FILE* err, const std::string& what) {
    std::fprintf(err, "marubyeol: %s\nTry 'marubyeol --help' for more information.\n", what.c_str());
    return 2;
}
}  // namespace

int fit_scale(int wanted, int w, int h) {
    int fits = std::max(1, std::min({w / 640, h / 480, kMaxScale}));
    return wanted > 0 && wanted <= fits ? wanted : fits;
}

int parse(int argc, char** argv, int first, Window& w, FILE* out, FILE* err) {
    for (int i = first; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            usage(out);
            return 0;
        }
        if (a == "--version") {
            std::fprintf(out, "marubyeol %s\n", MB_VERSION);
            return 0;
        }
        if (a == "--fullscreen") {
            w.fullscreen = true;
        } else if (a == "--scale" || a.rfind("--scale=", 0) == 0) {
            const char* v = nullptr;
            if (a == "--scale") {
                if (i + 1 >= argc) return bad(err, "option '--scale' needs a number from 1 to 8");
                v = argv[++i];
            } else {
                v = argv[i] + 8;
            }
            if (!scale_of(v, w.scale))
                return bad(err, "bad scale '" + std::string(v) + "' (want a whole number from 1 to 8)");
        } else if (!a.empty() && a[0] == '-') {
            return bad(err, "unknown option '" + a + "'");
        } else {
            return bad(err, "unexpected argument '" + a + "'");
        }
    }
    return -1;
}
}  // namespace options
