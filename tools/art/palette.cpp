#include "palette.h"

#include "files.h"

#include <sstream>

namespace art {

uint8_t Palette::operator[](const std::string& colour) const {
    auto it = by_name.find(colour);
    if (it == by_name.end()) fail("the palette table has no colour named '" + colour + "'");
    return uint8_t(it->second);
}

std::vector<uint8_t> Palette::ramp(const std::string& prefix) const {
    std::vector<uint8_t> r;
    for (int i = 0;; ++i) {
        auto it = by_name.find(prefix + "." + std::to_string(i));
        if (it == by_name.end()) break;
        r.push_back(uint8_t(it->second));
    }
    if (r.empty()) fail("the palette table has no ramp '" + prefix + ".0'");
    return r;
}

Palette load_palette(const std::string& path) {
    Palette p;
    bool seen[256] = {};
    std::istringstream in(read_text(path));
    std::string line;
    int lineno = 0;
    while (std::getline(in, line)) {
        ++lineno;
        auto hash = line.find('#');
        std::string body = hash == std::string::npos ? line : line.substr(0, hash);
        std::istringstream ls(body);
        long idx, r, g, b;
        std::string name;
        if (!(ls >> idx)) continue;
        std::string where = path + ":" + std::to_string(lineno) + ": ";
        if (!(ls >> r >> g >> b >> name)) fail(where + "expected 'index R G B name role'");
        if (idx < 0 || idx > 255) fail(where + "index " + std::to_string(idx) + " is outside 0..255");
        if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255)
            fail(where + "a colour component is outside 0..255");
        if (seen[idx]) fail(where + "index " + std::to_string(idx) + " appears twice");
        if (p.by_name.count(name)) fail(where + "colour name '" + name + "' appears twice");
        std::string role;
        std::getline(ls, role);
        while (!role.empty() && (role.front() == ' ' || role.front() == '\t')) role.erase(0, 1);
        seen[idx] = true;
        p.rgb[idx * 3] = uint8_t(r);
        p.rgb[idx * 3 + 1] = uint8_t(g);
        p.rgb[idx * 3 + 2] = uint8_t(b);
        p.name[idx] = name;
        p.role[idx] = role;
        p.by_name[name] = int(idx);
    }
    for (int i = 0; i < 256; ++i)
        if (!seen[i]) fail(path + ": palette index " + std::to_string(i) + " is missing");
    return p;
}

}  // namespace art
