#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <set>

#include "toolkit_support.h"
#include "config/records.h"
#include "platform/johab.h"
#include "ui/listbox.h"

using namespace toolkit_test;
using testing_support::write_file;

namespace {
std::string cwd() {
    char b[4096];
    return getcwd(b, sizeof b) ? b : "";
}

std::string downs(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "{Down}";
    return s;
}

// Where the directory search puts a directory of the current directory.
int dir_position(const std::string& name) {
    ffblk f;
    int i = 0;
    for (int r = findfirst("*.*", &f, FA_DIREC | FA_HIDDEN); r == 0; r = findnext(&f))
        if (f.ff_attrib & FA_DIREC) {
            if (name == f.ff_name) return i;
            ++i;
        }
    return -1;
}

int dir_count() {
    ffblk f;
    int n = 0;
    for (int r = findfirst("*.*", &f, FA_DIREC | FA_HIDDEN); r == 0; r = findnext(&f)) n += (f.ff_attrib & FA_DIREC) != 0;
    return n;
}

constexpr int kX = 200, kY = 100;

// Colour of a scroll mark: up (true) or down.
int mark(bool up) { return screen::pixels[kY + 34 + (up ? 9 : 226)][kX + 13 + 147]; }
}  // namespace

class ListBox : public ::testing::Test {
protected:
    std::string top;
    void SetUp() override {
        top = testing_support::fresh_home() + "/t";
        ::mkdir(top.c_str(), 0700);
        ASSERT_EQ(::chdir(top.c_str()), 0);
        fill(160);
        _CW->forecolor = 1;
    }
    std::string pick(const char* find, const std::string& keys) {
        testing_support::clear_keys();  // what a pass left unread
        testing_support::keys(keys);
        return listbox2(find, "files", kX, kY);
    }
};

TEST_F(ListBox, DirectoriesFirstThenFilesInByteOrder) {
    ::mkdir("sub", 0700);
    for (const char* n : {"b.txt", "a.txt", "A.TXT", "c.dat", "B.Txt"}) write_file(n, "x");
    const int dirs = dir_count();
    ASSERT_EQ(dirs, 3);  // ".", "..", "sub"
    std::set<std::string> seen;
    for (int i = 0; i < dirs; ++i) seen.insert(pick("*.txt", downs(i) + "{Enter}{Esc}"));
    // Enter on "." does nothing, so that row gives the Escape result.
    EXPECT_EQ(seen, (std::set<std::string>{"..", "sub", "NANERJOA."}));
    const char* files[] = {"A.TXT", "B.Txt", "a.txt", "b.txt"};  // matched without regard to case
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pick("*.txt", downs(dirs + i) + "{Enter}"), files[i]);
    EXPECT_EQ(pick("*.txt", downs(dirs + 9) + "{Enter}"), "b.txt");  // Down stops at the last
    EXPECT_EQ(pick("*.txt", downs(2) + "{Up}{Up}{Up}{Up}" + downs(dir_position("sub")) + "{Enter}"), "sub");
}

TEST_F(ListBox, DotIsIgnoredAndOthersBlinkWithTheSweep) {
    const int dot = dir_position(".");
    ASSERT_GE(dot, 0);
    auto& h = testing_support::host();
    uint64_t t0 = h.now_us();
    EXPECT_EQ(pick("*.*", downs(dot) + "{Enter}{Esc}"), "NANERJOA.");
    EXPECT_LT(h.now_us() - t0, tick_us());
    t0 = h.now_us();
    EXPECT_EQ(pick("*.*", downs(dir_position("..")) + "{Enter}"), "..");
    EXPECT_GE(h.now_us() - t0, 9 * tick_us());  // the sweep (3 ticks) and seven blink waits
}

TEST_F(ListBox, PagingAndScrollMarks) {
    for (int names : {12, 13}) {
        std::string d = top + "/p" + std::to_string(names);
        ::mkdir(d.c_str(), 0700);
        ASSERT_EQ(::chdir(d.c_str()), 0);
        const int dirs = dir_count();  // "." and ".."
        for (int i = 0; i < names - dirs; ++i) write_file(std::string("f") + char('a' + i), "x");
        const std::string last = std::string("f") + char('a' + names - dirs - 1);
        // Marks as they stood at the last key: on the twelfth name, then on the last.
        EXPECT_EQ(pick("f*", downs(11) + "{Esc}"), "NANERJOA.");
        EXPECT_EQ(mark(true), 159) << names;
        EXPECT_EQ(mark(false), names > 12 ? 66 : 159) << names;
        EXPECT_EQ(pick("f*", downs(names - 1) + "{Enter}"), last);
        EXPECT_EQ(mark(true), names > 12 ? 66 : 159) << names;
        EXPECT_EQ(mark(false), 159) << names;
        EXPECT_EQ(pick("f*", downs(names + 5) + "{Enter}"), last);  // Down stops at the last
        EXPECT_EQ(pick("f*", downs(names - 1) + "{Up}{Up}" + "{Enter}"),
                  std::string("f") + char('a' + names - dirs - 3));
    }
}

TEST_F(ListBox, ScrollingMovesThePageByOneRow) {
    const int dirs = dir_count();
    for (int i = 0; i < 13 - dirs; ++i) write_file(std::string("n") + char('a' + i), "x");
    auto rows = [&](const std::string& keys) {
        fill(160);
        pick("n*", keys);
        std::vector<std::vector<uint8_t>> r(12);
        for (int k = 0; k < 12; ++k)
            for (int y = 0; y < 20; ++y)
                r[size_t(k)].insert(r[size_t(k)].end(), &screen::pixels[kY + 34 + 20 * k + y][kX + 13],
                                    &screen::pixels[kY + 34 + 20 * k + y][kX + 13 + 132]);
        return r;
    };
    auto top_page = rows("{Esc}");
    auto scrolled = rows(downs(12) + "{Esc}");
    for (int k = 0; k < 11; ++k) EXPECT_EQ(scrolled[size_t(k)], top_page[size_t(k) + 1]) << "row " << k;
    EXPECT_NE(scrolled[11], top_page[11]);
    auto back = rows(downs(12) + "{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Esc}");
    EXPECT_EQ(back, top_page);
}

TEST_F(ListBox, LongAndOddNamesShowApartAndComeBackWhole) {
    std::vector<std::string> names = {"short.txt", "diary-1997-03-30.txt", "diary-1997-03-31.txt",
                                      "diary-1997-04-30.txt", "100%d%s.txt", "일기장-첫째날.txt",
                                      "autumn-rain-at-dawn.txt", "autumn-rain-at-dusk.txt",
                                      "photo-2024-01-holiday-beach.txt", "photo-2024-02-holiday-beach.txt"};
    for (int i = 0; i < 40; ++i) names.push_back("same-prefix-and-suffix-" + std::to_string(i) + ".txt");
    auto labels = list_labels(names);
    std::set<std::string> distinct(labels.begin(), labels.end());
    EXPECT_EQ(distinct.size(), names.size());
    for (auto& l : labels) {
        EXPECT_LE(l.size(), 12u) << l;
        EXPECT_TRUE(johab::valid(l)) << l;
    }
    EXPECT_EQ(labels[0], "short.txt");
    EXPECT_EQ(labels[4], "100%d%s.txt");
    EXPECT_TRUE(johab::valid(labels[5])) << "a UTF-8 name is shown in Johab, cut between characters";
    EXPECT_EQ(labels[5].substr(0, 4), std::string(J("일기")));
    // Names that part late show where they part.
    EXPECT_NE(labels[6].find("dawn"), std::string::npos) << labels[6];
    EXPECT_NE(labels[7].find("dusk"), std::string::npos) << labels[7];
    EXPECT_NE(labels[8].find("01"), std::string::npos) << labels[8];
    EXPECT_NE(labels[9].find("02"), std::string::npos) << labels[9];
    EXPECT_NE(labels[1].find("30"), std::string::npos) << labels[1];
    EXPECT_NE(labels[2].find("31"), std::string::npos) << labels[2];

    for (auto& n : names) write_file(n, "x");
    const int dirs = dir_count();
    std::vector<std::string> sorted(names);
    std::sort(sorted.begin(), sorted.end());
    for (int i : {0, 5, 9, int(names.size()) - 1})
        EXPECT_EQ(pick("*.txt", downs(dirs + i) + "{Enter}"), sorted[size_t(i)]);
}

TEST_F(ListBox, MoreThanFiveHundredNames) {
    for (int i = 0; i < 620; ++i) {
        char n[16];
        std::snprintf(n, sizeof n, "f%04d", i);
        write_file(n, "");
    }
    EXPECT_EQ(pick("f*", downs(dir_count() + 619) + "{Enter}"), "f0619");
}

TEST_F(ListBox, UnreadableDirectoryGivesAnEmptyList) {
    std::string gone = top + "/gone";
    ::mkdir(gone.c_str(), 0700);
    ASSERT_EQ(::chdir(gone.c_str()), 0);
    ASSERT_EQ(::rmdir(gone.c_str()), 0);  // the current directory can no longer be read
    EXPECT_EQ(pick("*.*", "{Down}{Up}{Enter}{Esc}"), "NANERJOA.");
    EXPECT_EQ(mark(true), 159);
    EXPECT_EQ(mark(false), 159);
}

class ListMan : public ListBox {
protected:
    std::string run(const char* find, const std::string& keys, std::string& dir) {
        testing_support::clear_keys();
        testing_support::keys(keys);
        return listman(find, "files", dir, kX, kY);
    }
};

TEST_F(ListMan, FileInASubdirectoryReportsItsDirectory) {
    ::mkdir("sub", 0700);
    write_file("sub/x.txt", "x");
    write_file("sub/w.txt", "x");
    for (int i = 0; i < 640; ++i) screen::pixels[kY + 50][i] = uint8_t(i);
    auto before = grab();
    std::string sub_keys = downs(dir_position("sub")) + "{Enter}";
    ASSERT_EQ(::chdir("sub"), 0);
    std::string file_keys = downs(dir_count() + 1) + "{Enter}";
    ASSERT_EQ(::chdir(".."), 0);
    std::string dir;
    EXPECT_EQ(run("*.txt", sub_keys + file_keys, dir), "x.txt");
    EXPECT_EQ(std::string(dir), top + "/sub");
    EXPECT_EQ(cwd(), top);
    EXPECT_EQ(grab(), before);
}

TEST_F(ListMan, DotDotGoesUpAndEscapeLeavesAllAsItWas) {
    ::mkdir("sub", 0700);
    write_file("up.txt", "x");
    ASSERT_EQ(::chdir("sub"), 0);
    const std::string start = cwd();
    std::string up_keys = downs(dir_position("..")) + "{Enter}";
    ASSERT_EQ(::chdir(".."), 0);
    std::string file_keys = downs(dir_count()) + "{Enter}";
    ASSERT_EQ(::chdir(start.c_str()), 0);
    for (int i = 0; i < 640; ++i) screen::pixels[kY + 300][i] = uint8_t(i);
    auto before = grab();
    std::string dir;
    EXPECT_EQ(run("*.*", up_keys + file_keys, dir), "up.txt");
    EXPECT_EQ(std::string(dir), top);
    EXPECT_EQ(cwd(), start);
    EXPECT_EQ(grab(), before);

    EXPECT_EQ(run("*.*", up_keys + "{Down}{Esc}", dir), "NANERJOA.");
    EXPECT_EQ(cwd(), start);
    EXPECT_EQ(grab(), before);
}

TEST_F(ListMan, MusicPatternStartsInTheMusicDirectory) {
    ::mkdir("music", 0700);
    write_file("music/song.ims", "x");
    std::snprintf(config_data.ims_directory, sizeof config_data.ims_directory, "%s/MUSIC", top.c_str());
    ASSERT_EQ(::chdir("music"), 0);
    std::string keys = downs(dir_count()) + "{Enter}";
    ASSERT_EQ(::chdir(".."), 0);
    std::string dir;
    EXPECT_EQ(run("*.ims", keys, dir), "song.ims");
    EXPECT_EQ(std::string(dir), top + "/music");
    EXPECT_EQ(cwd(), top);
}

// Paths of any length: a folder whose absolute path is far longer than the 80
// bytes of a settings field is entered, and its whole path reported.
TEST_F(ListMan, FoldersAtAnyDepthAreEnteredAndReportedWhole) {
    const std::string deep(100, 'd'), deeper(100, 'e');
    ::mkdir(deep.c_str(), 0700);
    ::mkdir((deep + "/" + deeper).c_str(), 0700);
    write_file(deep + "/" + deeper + "/x.txt", "x");
    std::string keys = downs(dir_position(deep)) + "{Enter}";
    ASSERT_EQ(::chdir(deep.c_str()), 0);
    keys += downs(dir_position(deeper)) + "{Enter}";
    ASSERT_EQ(::chdir(deeper.c_str()), 0);
    keys += downs(dir_count()) + "{Enter}";
    ASSERT_EQ(::chdir(top.c_str()), 0);
    std::string dir;
    EXPECT_EQ(run("*.txt", keys, dir), "x.txt");
    EXPECT_EQ(dir, top + "/" + deep + "/" + deeper);
    EXPECT_EQ(cwd(), top);
}
