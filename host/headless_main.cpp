// marubyeol-headless --home DIR [--data DIR] [--date YYYY-MM-DD] [--keys FILE|-]
//                    [--shots DIR] [--audio FILE.wav] [--audio-always-on] [--clipboard FILE]
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "../app/app.h"
#include "../platform/dos.h"
#include "headless.h"

#ifndef MB_VERSION
#define MB_VERSION "0"
#endif
#include "home.h"

namespace {
constexpr const char* kUsage =
    "Usage: marubyeol-headless --home DIR [--data DIR] [--date YYYY-MM-DD] [--keys FILE|-]\n"
    "                          [--shots DIR] [--audio FILE.wav] [--audio-always-on]\n"
    "                          [--clipboard FILE]\n"
    "The diary without a window, driven by a key script. See marubyeol-headless(1).\n";

int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

std::string absolute(const std::string& p) {
    if (p.empty() || p[0] == '/') return p;
    char buf[4096];
    if (!getcwd(buf, sizeof buf)) return p;
    return std::string(buf) + "/" + p;
}
}  // namespace

int main(int argc, char** argv) {
    std::string home_dir, data, date, keys, shots, audio, clipboard;
    bool always_on = false;  // the audio device never stops: a stream to compare with
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == "--version") {
            std::printf("marubyeol-headless %s\n", MB_VERSION);
            return 0;
        }
        // --opt=value as well as --opt value
        std::string inline_value;
        bool has_inline = false;
        if (size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            inline_value = a.substr(eq + 1);
            a.resize(eq);
            has_inline = true;
        }
        auto val = [&](std::string& v) {
            if (has_inline) {
                v = inline_value;
                return true;
            }
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        if (has_inline && a == "--audio-always-on") return usage();
        bool ok = (a == "--home" && val(home_dir)) || (a == "--data" && val(data)) ||
                  (a == "--date" && val(date)) || (a == "--keys" && val(keys)) ||
                  (a == "--shots" && val(shots)) || (a == "--audio" && val(audio)) ||
                  (a == "--clipboard" && val(clipboard)) ||
                  (a == "--audio-always-on" && (always_on = true));
        if (!ok) return usage();
    }
    if (home_dir.empty()) return usage();
    HeadlessHost::Options o;
    if (!date.empty()) {
        int used = 0;
        if (std::sscanf(date.c_str(), "%d-%d-%d%n", &o.year, &o.month, &o.day, &used) != 3 ||
            size_t(used) != date.size() || o.year < 1 || o.year > 9999 || o.month < 1 || o.month > 12 ||
            o.day < 1 || o.day > 31 ||
            !std::chrono::year_month_day(std::chrono::year(o.year), std::chrono::month(unsigned(o.month)),
                                         std::chrono::day(unsigned(o.day))).ok()) {
            std::fprintf(stderr, "bad --date %s (want YYYY-MM-DD)\n", date.c_str());
            return 2;
        }
    }
    std::string script;
    if (keys == "-") {
        std::stringstream ss;
        ss << std::cin.rdbuf();
        script = ss.str();
    } else if (!keys.empty()) {
        std::ifstream f(keys, std::ios::binary);
        if (!f) {
            std::fprintf(stderr, "cannot read %s\n", keys.c_str());
            return 2;
        }
        std::stringstream ss;
        ss << f.rdbuf();
        script = ss.str();
    }
    std::vector<keyscript::Item> items;
    std::string err;
    if (!keyscript::parse(script, items, err)) {
        std::fprintf(stderr, "key script: %s\n", err.c_str());
        return 2;
    }
    o.shots = absolute(shots);
    o.audio = absolute(audio);
    o.audio_always_on = always_on;
    o.clipboard = absolute(clipboard);
    if (!o.shots.empty()) ::mkdir(o.shots.c_str(), 0700);
    std::string data_dir = absolute(home::choose_data_dir(absolute(data)));
    dos::set_data_dir(data_dir);
    static HeadlessHost h(o);
    h.push(items);
    host::set(&h);
    switch (home::enter(absolute(home_dir), data_dir)) {
    case home::Entered::Ok: break;
    case home::Entered::InUse:
        // the notice the window shows, for the final shot; no key is waited for
        app::in_use_notice(home::in_use_lines(), false);
        dos::exit_program(home::kExitInUse);
    case home::Entered::Failed: return 1;
    }
    app::run();
    dos::exit_program(0);
}
