// Page templates through the program: today's empty page starts from the day's
// template; untouched it is no text (no question at quit, no recovery copy, stored
// as the title alone); changed it is the user's text.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "diary/entry.h"
#include "diary/own_files.h"
#include "platform/johab.h"
#include "tests/support/harness.h"

using testing_support::read_file;
using testing_support::run_harness;
using testing_support::write_file;

namespace {
std::string ready_home() {
    std::string home = testing_support::new_ready_home();
    write_file(home + "/template.txt", "오늘의 날씨:\r\n감사한 일:\r\n\r\n");
    write_file(home + "/Template-Sun.txt", johab::from_utf8("일요일: 한 주 돌아보기\n"));  // Johab, any case
    return home;
}

bool exists(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
}

std::vector<std::string> lines_of(const std::string& path) {
    EntryFile e;
    EXPECT_EQ(entry_read_path(path, e), kEntryOk) << path;
    std::vector<std::string> v;
    for (auto& l : e.lines) v.push_back(johab::to_utf8(l));
    return v;
}

std::string shots_dir() {
    std::string p = testing_support::shot_path("x");
    return p.substr(0, p.rfind('/'));
}

const std::string kOpen = "{Enter}{Right}{Enter}";       // the logo, then today's diary
const std::string kQuit = "{Left}{Up}{Enter}";           // the quit item
const std::string kStore = "{Down}{Down}{Down}{Down}{Enter}";
}  // namespace

TEST(Templates, UntouchedIsNoText) {
    // a Monday: the every-day template; quitting asks nothing and leaves no copy
    std::string home = ready_home();
    EXPECT_EQ(run_harness(home, kOpen + "{Enter}{shot template-page}{Esc}" + kQuit, shots_dir(), "--date 1997-03-31"), 0);
    EXPECT_FALSE(exists(home + "/RECOVER.KVA"));
    // stored untouched: the title alone
    home = ready_home();
    run_harness(home, kOpen + "qhaskf{Enter}{Esc}" + kStore + kQuit, home + "-s", "--date 1997-03-31");
    EXPECT_TRUE(lines_of(home + "/DATA/19970331").empty());
}

TEST(Templates, TheWeekdaysOneFirstAndChangedIsText) {
    std::string home = ready_home();
    // Sunday's template; a word typed on its first line makes it the user's text
    run_harness(home, kOpen + "{Enter}{Shift+Space} ok{Esc}" + kStore + kQuit, home + "-s", "--date 1997-03-30");
    EXPECT_EQ(lines_of(home + "/DATA/19970330"), (std::vector<std::string>{"일요일: 한 주 돌아보기 ok"}));
    // changed and not stored: the quit asks, and the copy keeps the text
    home = ready_home();
    EXPECT_EQ(run_harness(home, kOpen + "{Enter}{Down}{Shift+Space} sunny{Esc}" + kQuit, home + "-s", "--date 1997-03-31"), 3);
    EXPECT_TRUE(exists(home + "/RECOVER.KVA"));
    // with no template an empty page stays empty
    home = ready_home();
    std::remove((home + "/template.txt").c_str());
    run_harness(home, kOpen + "{Enter}{Esc}" + kStore + kQuit, home + "-s", "--date 1997-03-31");
    EXPECT_EQ(lines_of(home + "/DATA/19970331"), (std::vector<std::string>{""}));
}

TEST(Templates, TextSaveRefusesTheirNames) {
    testing_support::fresh_home();
    for (const char* n : {"template.txt", "TEMPLATE-MON.TXT", "template-sat.txt"}) EXPECT_TRUE(is_own_file(n)) << n;
    EXPECT_FALSE(is_own_file("template-x.txt"));
}
