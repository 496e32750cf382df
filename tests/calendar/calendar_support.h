// Fixtures of the calendar tests: a diary home with the default settings and
// entry files written byte by byte.
#pragma once

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/records.h"
#include "diary/entry.h"
#include "platform/hangul.h"
#include "platform/screen.h"
#include "tests/support/harness.h"

namespace cal_test {

// A fresh home with the default settings (entries in DATA) and an empty entry.
inline std::string home() {
    std::string h = testing_support::fresh_home();
    Default_config();
    ::mkdir("DATA", 0700);
    ReSay();
    init_title();
    hwindowpxy(0, 0, 800, 600);
    return h;
}

// An entry file image: banner, header with the title, lines stored reversed.
inline std::string entry_file(const std::string& title, const std::vector<std::string>& lines,
                              char banner = ' ') {
    std::string b = "  DALMURI. ";
    b += '\x1a';
    b += std::string(100, banner);
    NEWMARU head{};
    std::strncpy(head.title, title.c_str(), sizeof head.title - 1);
    b.append(reinterpret_cast<const char*>(&head), sizeof head);
    b += '\x1a';
    for (const std::string& l : lines) b += std::string(l.rbegin(), l.rend()) + "\r\n";
    return b;
}

inline void put_entry(int y, int m, int d, int k, const std::string& bytes) {
    testing_support::write_file(entry_path(y, m, d, k), bytes);
}

inline std::string entry_text(int y, int m, int d, int k) {
    return testing_support::read_file(entry_path(y, m, d, k));
}

inline bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Pixels of palette index c in a PNG shot's rectangle.
inline int shot_pixels(const std::string& png, int x1, int y1, int x2, int y2, int c) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += testing_support::png_index(png, x, y) == c;
    return n;
}

// Pixels of colour c in the screen rectangle (x1, y1)-(x2, y2).
inline int count_colour(int x1, int y1, int x2, int y2, int c) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += screen::pixels[y][x] == c;
    return n;
}

// The current text as lines.
inline std::vector<std::string> text() {
    std::vector<std::string> out;
    for (int i = 0; i < kMaxLines && QD_Line[i]; ++i) out.push_back(QD_Line[i]);
    return out;
}

inline void set_text(const std::string& title, const std::vector<std::string>& lines) {
    ReSay();
    init_title();
    std::strncpy(NewMaru.title, title.c_str(), kTitleMax);
    for (size_t i = 0; i < lines.size(); ++i) QD_Line[i] = new_line(lines[i].c_str());
}

}  // namespace cal_test
