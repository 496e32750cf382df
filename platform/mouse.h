// The mouse at the program's waiting points. A waiting point that understands
// the mouse installs a translator for the duration of its key read; the
// translator turns a pointer event into the keys the point already takes, so
// the flows behind it see keys only. Without a translator a pointer event is
// dropped.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host.h"

namespace mouse {
// The keys (getxch codes) a pointer event stands for; empty: not this point's.
using Translator = std::function<std::vector<int>(const host::KeyEvent&)>;

// Installs a translator until the scope ends; the one installed before it gets
// the events this one leaves (empty result). `site` names the waiting point: a
// double click counts only at the site that took its first click, or at one that
// `continues` that site (a screen that a first click there opened).
class Scope {
public:
    Scope(const void* site, Translator t, const void* continues = nullptr);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    const void* site_;
    const void* continues_;
    Translator t_;
    Scope* outer_;
    friend std::vector<int> translate(const host::KeyEvent& ev);
};

// The keys for a pointer event at the current waiting point.
std::vector<int> translate(const host::KeyEvent& ev);

// A rectangle of screen pixels, corners inclusive.
struct Box {
    int x1, y1, x2, y2;
    bool has(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
    bool has(const host::KeyEvent& ev) const { return has(ev.x, ev.y); }
};

bool is_click(const host::KeyEvent& ev);  // a click, or the second press of a double click
// Clicks on parts of a text the screen library drew at screen point (x, y), one
// 8-pixel cell a byte, 16 pixels high: a click on a part gives that part's keys.
struct TextPart {
    std::string part;
    std::vector<int> keys;
};
Translator text_clicks(int x, int y, const std::string& text, std::vector<TextPart> parts);

// n times key (n may be 0).
std::vector<int> repeat(int key, int n);
// Keys that move a cyclic choice of n from `from` to `to` with prev/next keys, the
// short way round when `cyclic`.
std::vector<int> steps(int from, int to, int n, int prev, int next, bool cyclic);
}  // namespace mouse
