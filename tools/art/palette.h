// The one palette: read from its table, looked up by colour name.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace art {

struct Palette {
    uint8_t rgb[768] = {};
    std::string name[256];
    std::string role[256];
    std::map<std::string, int> by_name;

    // Index of a named colour; fails the tool when the table has no such name.
    uint8_t operator[](const std::string& colour) const;
    // The colours prefix.0, prefix.1, ... in order; fails when there is none.
    std::vector<uint8_t> ramp(const std::string& prefix) const;
    bool has(const std::string& colour) const { return by_name.count(colour) != 0; }
};

// Reads a table of lines "index R G B name role...". Every index 0..255 must
// appear exactly once and every name must be unique; anything else fails.
Palette load_palette(const std::string& path);

}  // namespace art
