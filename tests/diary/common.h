// Shared helpers of the diary tests.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "config/records.h"
#include "diary/entry.h"
#include "platform/hangul.h"
#include "platform/hinput.h"
#include "platform/johab.h"
#include "tests/support/harness.h"

namespace diarytest {
// A fresh home with default settings, an empty current entry and the whole screen current.
inline std::string setup() {
    std::string home = testing_support::fresh_home();
    Default_config();
    ReSay();
    std::memset(&NewMaru, 0, sizeof NewMaru);
    hwindowpxy(0, 0, 800, 600);
    hsetoutputmode(_putORfont16);
    _hangulmode = 0;  // the keys type ASCII unless a test switches
    return home;
}

inline void set_text(const std::vector<std::string>& lines) {
    ReSay();
    for (size_t i = 0; i < lines.size(); ++i) QD_Line[i] = new_line(lines[i].c_str());
}

inline std::vector<std::string> text() {
    std::vector<std::string> v;
    for (int i = 0; i < kMaxLines && QD_Line[i]; ++i) v.push_back(QD_Line[i]);
    return v;
}

// The 168-byte head of an entry file with the given header record.
inline std::string head(const NEWMARU& h) {
    std::string s = "  DALMURI. ";
    s.push_back(0x1A);
    s += J("  무슨생각을 하고있는지 알고싶다. 날 이상하게 생각할까. 내가 이상한건가? 아이고 힘빠져. ^^          ");
    s.append(reinterpret_cast<const char*>(&h), sizeof h);
    s.push_back(0x1A);
    return s;
}

inline std::string rev(std::string s) { return std::string(s.rbegin(), s.rend()); }
}  // namespace diarytest
