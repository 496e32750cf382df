#include "keyscript.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>

#include "../platform/keycodes.h"
#include "uskeys.h"

namespace keyscript {
namespace {
struct Named { const char* name; int code; };
constexpr Named kNamed[] = {
    {"Enter", keycode::Enter},   {"Esc", keycode::Esc},       {"Tab", keycode::Tab},       {"Bksp", keycode::Backspace},
    {"Up", keycode::Up},         {"Down", keycode::Down},     {"Left", keycode::Left},     {"Right", keycode::Right},
    {"Home", keycode::Home},     {"End", keycode::End},       {"PgUp", keycode::PgUp},     {"PgDn", keycode::PgDn},
    {"Ins", keycode::Ins},       {"Del", keycode::Del},       {"F1", keycode::F1},         {"F2", keycode::F2},
    {"F3", keycode::F3},         {"F4", keycode::F4},         {"F5", keycode::F5},         {"F6", keycode::F6},
    {"F7", keycode::F7},         {"F8", keycode::F8},         {"F9", keycode::F9},         {"F10", keycode::F10},
    {"F11", keycode::F11},       {"F12", keycode::F12},       {"Ctrl+Left", keycode::CtrlLeft},
    {"Ctrl+Right", keycode::CtrlRight}, {"Ctrl+Home", keycode::CtrlHome}, {"Ctrl+End", keycode::CtrlEnd},
    {"Shift+Tab", keycode::ShiftTab}, {"Hanja", keycode::Hanja}, {"Shift+Ins", keycode::ShiftIns},
};

// One hour of clock ticks: the longest single wait.
constexpr long kMaxWait = 65536;

bool iequals(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return i == a.size() && !b[i];
}

// "Click X Y" and "DoubleClick X Y": a point of the 640 x 480 screen.
bool pointer_at(const std::string& name, const char* word, int& x, int& y, std::string& error) {
    size_t n = std::strlen(word);
    if (name.size() < n || !iequals(name.substr(0, n), word) || (name.size() > n && name[n] != ' ')) return false;
    int used = 0;
    if (std::sscanf(name.c_str() + n, " %d %d%n", &x, &y, &used) != 2 || n + size_t(used) != name.size() ||
        x < 0 || x > 639 || y < 0 || y > 479) {
        error = "{" + name + "}: want " + word + " X Y with X 0 to 639 and Y 0 to 479";
        x = -1;
    }
    return true;
}
}  // namespace

host::KeyEvent char_key(int c) {
    host::KeyEvent ev;
    ev.code = c;
    ev.ascii = c;
    uskeys::Key k = uskeys::of_char(c);
    if (k.shift) ev.mods |= host::kShift;
    return ev;
}

bool parse(const std::string& t, std::vector<Item>& out, std::string& error) {
    int px = 320, py = 240;  // where the pointer is: the wheel turns there
    for (size_t i = 0; i < t.size(); ++i) {
        char c = t[i];
        if (c == '\n' || c == '\r') continue;
        if (c == '{') {
            if (i + 1 < t.size() && t[i + 1] == '{') {
                Item it;
                it.key = char_key('{');
                out.push_back(it);
                ++i;
                continue;
            }
            size_t end = t.find('}', i);
            if (end == std::string::npos) { error = "unclosed {"; return false; }
            std::string name = t.substr(i + 1, end - i - 1);
            i = end;
            Item it;
            if (name.rfind("wait ", 0) == 0) {
                std::string n = name.substr(5);
                if (n.empty() || n.size() > 7 || n.find_first_not_of("0123456789") != std::string::npos ||
                    std::stol(n) > kMaxWait) {
                    error = "{" + name + "}: want a whole number of ticks from 0 to " + std::to_string(kMaxWait);
                    return false;
                }
                it.kind = Item::kWait;
                it.ticks = std::stol(n);
                out.push_back(it);
                continue;
            }
            if (name.rfind("shot ", 0) == 0) {
                it.kind = Item::kShot;
                it.name = name.substr(5);
                // the shot lands in the shots folder and nowhere else
                if (it.name.empty() || it.name == "." || it.name == ".." ||
                    it.name.find_first_of(std::string("/\0", 2)) != std::string::npos) {
                    error = "{" + name + "}: a shot name is a plain file name";
                    return false;
                }
                out.push_back(it);
                continue;
            }
            int cx = 0, cy = 0;
            if (pointer_at(name, "MiddleClick", cx, cy, error)) {
                if (cx < 0) return false;
                it.key.pointer = host::kMiddleClick;
                it.key.x = cx;
                it.key.y = cy;
                out.push_back(it);
                continue;
            }
            bool dbl = pointer_at(name, "DoubleClick", cx, cy, error);
            if (dbl || pointer_at(name, "Click", cx, cy, error)) {
                if (cx < 0) return false;
                px = cx;
                py = cy;
                it.key.pointer = host::kClick;
                it.key.x = cx;
                it.key.y = cy;
                out.push_back(it);
                // a double click is a click and then the second press, as the window gives it
                if (dbl) {
                    it.key.pointer = host::kDoubleClick;
                    out.push_back(it);
                }
                continue;
            }
            if (iequals(name, "WheelUp") || iequals(name, "WheelDown")) {
                it.key.pointer = iequals(name, "WheelUp") ? host::kWheelUp : host::kWheelDown;
                it.key.x = px;
                it.key.y = py;
                out.push_back(it);
                continue;
            }
            bool found = false;
            for (const Named& n : kNamed)
                if (iequals(name, n.name)) { it.key.code = n.code; found = true; break; }
            if (!found && name.size() == 5 && iequals(name.substr(0, 4), "Alt+") && std::isalpha(static_cast<unsigned char>(name[4]))) {
                int ch = std::tolower(static_cast<unsigned char>(name[4]));
                it.key.code = uskeys::alt_code(uskeys::of_char(ch).scan);
                it.key.mods = host::kAlt;
                found = true;
            }
            if (!found && name.size() == 6 && iequals(name.substr(0, 5), "Ctrl+") && std::isalpha(static_cast<unsigned char>(name[5]))) {
                it.key.code = keycode::ctrl(name[5]);
                it.key.mods = host::kCtrl;
                found = true;
            }
            if (!found && iequals(name, "Shift+Space")) {
                it.key.code = ' ';
                it.key.ascii = ' ';
                it.key.mods = host::kShift;
                found = true;
            }
            if (!found && iequals(name, "HanYeong")) { it.key.hanyeong = true; found = true; }
            if (!found && iequals(name, "Close")) { it.key.close = true; found = true; }
            if (!found) { error = "unknown key {" + name + "}"; return false; }
            out.push_back(it);
            continue;
        }
        Item it;
        it.key = char_key(static_cast<unsigned char>(c));
        out.push_back(it);
    }
    return true;
}
}  // namespace keyscript
