// The headless harness's key script.
#pragma once

#include <string>
#include <vector>

#include "../platform/host.h"

namespace keyscript {
struct Item {
    enum Kind { kKey, kWait, kShot } kind = kKey;
    host::KeyEvent key;
    long ticks = 0;
    std::string name;
};
// Parses a script; false with `error` set on an unknown {name}.
bool parse(const std::string& text, std::vector<Item>& out, std::string& error);
// The key event a US keyboard gives for a printable character.
host::KeyEvent char_key(int c);
}  // namespace keyscript
