#include "mouse.h"

namespace mouse {
namespace {
Scope* g_top = nullptr;
const void* g_click_site = nullptr;  // the site of the last click taken
}

Scope::Scope(const void* site, Translator t, const void* continues)
    : site_(site), continues_(continues), t_(std::move(t)), outer_(g_top) {
    g_top = this;
}
Scope::~Scope() { g_top = outer_; }

std::vector<int> translate(const host::KeyEvent& ev) {
    for (Scope* s = g_top; s; s = s->outer_) {
        if (ev.pointer == host::kDoubleClick && s->site_ != g_click_site &&
            (!s->continues_ || s->continues_ != g_click_site))
            continue;
        std::vector<int> keys = s->t_(ev);
        if (keys.empty()) continue;
        if (ev.pointer == host::kClick) g_click_site = s->site_;
        // a double click acts once
        if (ev.pointer == host::kDoubleClick) g_click_site = nullptr;
        return keys;
    }
    return {};
}

Translator text_clicks(int x, int y, const std::string& text, std::vector<TextPart> parts) {
    std::vector<std::pair<Box, std::vector<int>>> areas;
    for (auto& p : parts) {
        size_t at = text.find(p.part);
        if (at == std::string::npos || p.part.empty()) continue;
        int x1 = x + 8 * int(at);
        areas.push_back({Box{x1, y, x1 + 8 * int(p.part.size()) - 1, y + 15}, std::move(p.keys)});
    }
    return [areas](const host::KeyEvent& ev) -> std::vector<int> {
        if (ev.pointer != host::kClick) return {};
        for (const auto& [box, keys] : areas)
            if (box.has(ev)) return keys;
        return {};
    };
}

bool is_click(const host::KeyEvent& ev) { return ev.pointer == host::kClick || ev.pointer == host::kDoubleClick; }

std::vector<int> repeat(int key, int n) { return std::vector<int>(size_t(n > 0 ? n : 0), key); }

std::vector<int> steps(int from, int to, int n, int prev, int next, bool cyclic) {
    if (n <= 0 || from == to) return {};
    int fwd = to - from, back = from - to;
    if (cyclic) {
        fwd = (to - from + n) % n;
        back = (from - to + n) % n;
    }
    return fwd >= 0 && (fwd <= back || back < 0) ? repeat(next, fwd) : repeat(prev, back);
}
}  // namespace mouse
