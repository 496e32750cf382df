#include "listbox.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>

#include "boxes.h"
#include "platform/dos.h"
#include "platform/hangul.h"
#include "platform/johab.h"
#include "platform/keycodes.h"
#include "platform/mouse.h"
#include "platform/palette.h"
#include "scenery.h"
#include "ui/hooks.h"

namespace {
constexpr int kRows = 12;
constexpr size_t kShown = 12;  // bytes a row shows

// The list box's state: the name it returned last.
struct State {
    char chosen[sizeof(ffblk{}.ff_name)] = "";
};
State g_list;

// The name as the screen library can draw it.
std::string displayable(const std::string& name) {
    std::string out = johab::from_utf8(name, '?');
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return out;
}

// Byte offsets where characters start, plus the end.
std::vector<size_t> char_starts(const std::string& s) {
    std::vector<size_t> at;
    for (size_t i = 0; i < s.size();) {
        at.push_back(i);
        i += johab::is_lead(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
    }
    at.push_back(s.size());
    return at;
}

// The first characters within `head` bytes, "~", the last within `tail` bytes.
std::string shortened(const std::string& s, const std::vector<size_t>& at, size_t head, size_t tail) {
    size_t h = 0, t = s.size();
    for (size_t a : at)
        if (a <= head) h = a;
    for (size_t a : at)
        if (s.size() - a <= tail) { t = a; break; }
    return s.substr(0, h) + "~" + s.substr(t);
}

struct Entry {
    std::string name;
    bool directory;
};

std::vector<Entry> read_entries(const char* find) {
    std::vector<Entry> dirs;
    std::vector<std::string> files;
    ffblk f;
    for (int r = findfirst(find, &f, FA_RDONLY | FA_HIDDEN | FA_SYSTEM | FA_ARCH); r == 0; r = findnext(&f))
        files.emplace_back(f.ff_name);
    for (int r = findfirst("*.*", &f, FA_RDONLY | FA_HIDDEN | FA_SYSTEM | FA_DIREC | FA_ARCH); r == 0; r = findnext(&f))
        if (f.ff_attrib & FA_DIREC) dirs.push_back({f.ff_name, true});
    std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
        const char* pa = a.c_str();
        const char* pb = b.c_str();
        return comp(&pa, &pb) < 0;
    });
    for (auto& n : files) dirs.push_back({std::move(n), false});
    return dirs;
}

void row_plain(int r, const std::string& label) {
    qdbar6(0, 20 * r, 131, 20 * r + 19, colour::textpanel);
    hputspxy(10, 20 * r + 2, label.c_str());
}

void row_panel(int r, int color, const std::string& label, bool pressed) {
    if (pressed) qdbar5(0, 20 * r, 131, 20 * r + 19, color);
    else qdbar6(0, 20 * r, 131, 20 * r + 19, color);
    hputspxy(10, 20 * r + 2, label.c_str());
}

// Copies the window rectangle to (x, y) through ordinary memory.
void move_image(int x1, int y1, int x2, int y2, int x, int y) {
    uint8_t* img = Screen_save(x1, y1, x2, y2);
    hputimage(x, y, img);
    farfree(img);
}

int read_key() {
    int k = getch();
    if (k == 0) return keycode::extended(getch());
    return k;
}
}  // namespace

int comp(const void* s1, const void* s2) {
    return std::strcmp(*static_cast<const char* const*>(s1), *static_cast<const char* const*>(s2));
}

char* current_directory(char* path, size_t size) {
    if (!path || size == 0) return path;
    std::string here = dos::current_dir();
    if (here.empty() || here.size() + 1 > size) {
        std::snprintf(path, size, ".");
        return path;
    }
    std::snprintf(path, size, "%s", here.c_str());
    return path;
}

std::vector<std::string> list_labels(const std::vector<std::string>& names) {
    const size_t n = names.size();
    std::vector<std::string> labels(n);
    for (size_t i = 0; i < n; ++i) labels[i] = displayable(names[i]);

    // How many leading and trailing bytes each name shares with its closest other name.
    std::vector<size_t> prefix(n, 0), suffix(n, 0);
    auto shared = [&](std::vector<std::string> keys, std::vector<size_t>& out) {
        std::vector<size_t> order(n);
        for (size_t i = 0; i < n; ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
        for (size_t k = 0; k + 1 < n; ++k) {
            const std::string& a = keys[order[k]];
            const std::string& b = keys[order[k + 1]];
            size_t m = 0;
            while (m < a.size() && m < b.size() && a[m] == b[m]) ++m;
            out[order[k]] = std::max(out[order[k]], m);
            out[order[k + 1]] = std::max(out[order[k + 1]], m);
        }
    };
    shared(labels, prefix);
    std::vector<std::string> reversed(labels);
    for (auto& r : reversed) std::reverse(r.begin(), r.end());
    shared(reversed, suffix);

    std::unordered_set<std::string> used;
    std::vector<size_t> longer;
    for (size_t i = 0; i < n; ++i) {
        if (labels[i].size() <= kShown) used.insert(labels[i]);
        else longer.push_back(i);
    }
    for (size_t i : longer) {
        const std::string full = labels[i];
        const auto at = char_starts(full);
        const size_t P = prefix[i], S = suffix[i];
        // Show the bytes where this name parts from its neighbours: head + "~" + tail.
        std::string pick;
        if (P + 1 <= 8) {
            pick = shortened(full, at, 8, 3);
        } else if (S + 1 <= 8) {
            size_t t = std::min<size_t>(8, S + 4);
            pick = shortened(full, at, kShown - 1 - t, t);
        } else if (P + 1 <= kShown - 2) {
            pick = shortened(full, at, P + 1, kShown - 2 - P);
        } else {
            // they part in the middle: a short head, then the bytes around the difference
            size_t h = 0, from = 0, end = 0;
            for (size_t a : at)
                if (a <= 3) h = a;
            for (size_t a : at)
                if (a >= h && a + 3 <= P) from = a;
            for (size_t a : at)
                if (a >= from && a - from <= kShown - 1 - h) end = a;
            pick = full.substr(0, h) + "~" + full.substr(from, end - from);
        }
        for (int k = 1; used.count(pick); ++k) {
            std::string num = std::to_string(k);
            pick = shortened(full, at, kShown - 1 - num.size(), 0) + num;
        }
        used.insert(pick);
        labels[i] = pick;
    }
    return labels;
}

char* listbox2(const char* find, const char* title, int px, int py) {
    const int mode_before = hgetoutputmode();
    hsetoutputmode(_putORfont16);
    qdbar3(px, py, px + 175, py + 320, colour::list_dots);
    qdbar1(px, py, px + 175, py + 320, 3, colour::frame);
    qdbar2(px + 7, py + 7, px + 168, py + 25, colour::button);
    hputspxy(px + 7, py + 9, title ? title : "");
    qdbar6(px + 13, py + 274, px + 144, py + 287, colour::panel_violet);
    qdbar1(px + 7, py + 28, px + 150, py + 293, 4, colour::list_frame);
    hwindowpxy(px + 13, py + 34, px + 179, py + 337);

    std::vector<Entry> list = read_entries(find);
    std::vector<std::string> names;
    for (auto& e : list) names.push_back(e.name);
    const std::vector<std::string> label = list_labels(names);
    const int count = int(list.size());

    for (int r = 0; r < count && r < kRows; ++r) row_plain(r, label[size_t(r)]);
    int current = 0, posi = 0, tail = 0;
    int chosen = -1;
    // The mouse: a click on a row moves there, on the lit row chooses it; the marks
    // page; the wheel moves three rows.
    const int ox = px + 13, oy = py + 34;
    auto mouse_keys = [&](const host::KeyEvent& ev) -> std::vector<int> {
        using namespace keycode;
        if (ev.pointer == host::kWheelUp) return mouse::repeat(Up, 3);
        if (ev.pointer == host::kWheelDown) return mouse::repeat(Down, 3);
        int x = ev.x - ox, y = ev.y - oy;
        if (!mouse::is_click(ev)) return {};
        if (mouse::Box{140, 2, 155, 17}.has(x, y)) return ev.pointer == host::kClick ? mouse::repeat(Up, kRows) : std::vector<int>{};
        if (mouse::Box{140, 219, 155, 234}.has(x, y))
            return ev.pointer == host::kClick ? mouse::repeat(Down, kRows) : std::vector<int>{};
        if (!mouse::Box{0, 0, 131, 20 * kRows - 1}.has(x, y)) return {};
        int r = y / 20;
        if (tail + r >= count) return {};
        if (r == posi) return {Enter};
        return ev.pointer == host::kClick ? mouse::steps(posi, r, kRows, Up, Down, false) : std::vector<int>{};
    };
    while (chosen < 0) {
        qdbar2(140, 2, 155, 17, tail > 0 ? colour::cal_none : colour::list_nomore);
        qdbar2(140, 219, 155, 234, tail + 11 < count - 1 ? colour::cal_none : colour::list_nomore);
        if (count > 0) row_panel(posi, colour::list_hi, label[size_t(current)], false);
        int key;
        {
            mouse::Scope pointer(&g_list, mouse_keys);
            key = read_key();
        }
        if (count > 0) row_plain(posi, label[size_t(current)]);
        if (key == keycode::Up) {
            if (posi > 0) {
                --posi;
                --current;
            } else if (tail > 0) {
                --tail;
                --current;
                move_image(0, 0, 131, 219, 0, 20);
            }
        } else if (key == keycode::Down) {
            if (posi < kRows - 1) {
                if (current < count - 1) {
                    ++posi;
                    ++current;
                }
            } else if (current + 1 < count) {
                ++tail;
                ++current;
                move_image(0, 20, 131, 239, 0, 0);
            }
        } else if (key == keycode::Enter && count > 0 && names[size_t(current)] != ".") {
            chosen_sound();
            static const int kBlink[] = {colour::settings_save, colour::button, colour::settings_save, colour::button, colour::settings_save, colour::button, colour::settings_save, colour::button};
            for (int i = 0; i < 8; ++i) {
                if (i) wait(1);
                row_panel(posi, kBlink[i], label[size_t(current)], true);
            }
            chosen = current;
        } else if (key == keycode::Esc) {
            break;
        }
    }
    hwindowpxy(0, 0, 800, 600);
    hsetoutputmode(mode_before);
    std::snprintf(g_list.chosen, sizeof g_list.chosen, "%s", chosen < 0 ? kListCancel : names[size_t(chosen)].c_str());
    return g_list.chosen;
}

char* listman(const char* find, const char* title, std::string& IMSfiledir, int px, int py) {
    dos::DirectoryGuard start;  // the caller's directory is current again on return
    SavedRegion under = region_save(px, py, px + 175, py + 320);
    if (std::strcmp(find, "*.ims") == 0) {
        std::string music = ui::hooks().music_dir ? dos::resolve(ui::hooks().music_dir()) : "";
        if (!music.empty()) dos::change_dir(music.c_str());
    }
    char* name;
    for (;;) {
        name = listbox2(find, title, px, py);
        std::string cwd = dos::current_dir();
        IMSfiledir = cwd.empty() ? std::string(".") : std::move(cwd);
        if (std::strcmp(name, kListCancel) == 0) break;
        if (!dos::is_directory(name)) break;
        dos::DirectoryGuard here;
        // a directory whose path cannot be read back is not entered
        if (here.saved() && dos::change_dir(name) && !dos::current_dir().empty()) here.keep();
        region_put_back(under);
    }
    region_restore(under);
    return name;
}
