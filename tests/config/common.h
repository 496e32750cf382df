// Shared helpers of the configuration tests.
#pragma once

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "config/records.h"
#include "platform/hangul.h"
#include "platform/screen.h"
#include "tests/support/harness.h"

namespace cfgtest {
// A fresh home with default settings and the given user record in memory.
inline void setup(const char* name, const char* password) {
    testing_support::fresh_home();
    Default_config();
    std::memset(&user_data, 0, sizeof user_data);
    std::strncpy(user_data.name, name, sizeof user_data.name - 1);
    std::strncpy(user_data.password, password, sizeof user_data.password - 1);
    hwindowpxy(0, 0, 800, 600);
    hsetoutputmode(_putORfont16);
    _CW->forecolor = 15;
    _CW->backcolor = 0;
}

inline std::vector<uint8_t> screen_copy() {
    const auto* p = &screen::pixels[0][0];
    return std::vector<uint8_t>(p, p + sizeof screen::pixels);
}

// A recognisable picture all over the screen, standing for what lies under a window.
inline void paint_pattern(int salt = 0) {
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) screen::pixels[y][x] = uint8_t((x / 7 + y / 5 + salt) % 200 + 20);
}

// Random keys in key-script syntax; `letters` are the characters it may type.
inline std::string random_keys(std::mt19937& rng, int n, const std::string& letters) {
    static const char* const named[] = {
        "{Enter}", "{Esc}",  "{Tab}",   "{Bksp}",  "{Up}",     "{Down}",    "{Left}",   "{Right}",
        "{Home}",  "{End}",  "{PgUp}",  "{PgDn}",  "{Ins}",    "{Del}",     "{F1}",     "{F10}",
        "{F12}",   "{Alt+R}", "{Alt+X}", "{Alt+F}", "{Ctrl+C}", "{Ctrl+L}", "{Shift+Space}", "{HanYeong}",
    };
    std::string s;
    std::uniform_int_distribution<int> pick(0, 2);
    for (int i = 0; i < n; ++i) {
        if (pick(rng) == 0) {
            s += named[std::uniform_int_distribution<size_t>(0, std::size(named) - 1)(rng)];
        } else {
            char c = letters[std::uniform_int_distribution<size_t>(0, letters.size() - 1)(rng)];
            if (c == '{') s += "{{";
            else s += c;
        }
    }
    return s;
}
}  // namespace cfgtest
