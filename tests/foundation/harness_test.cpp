#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "config/records.h"
#include "tests/support/harness.h"

using testing_support::read_file;
using testing_support::run_harness;
using testing_support::write_file;

namespace {
std::string temp_dir() {
    char t[] = "/tmp/mb-h-XXXXXX";
    return mkdtemp(t);
}

// A home whose user is set up and whose start-up asks nothing.
std::string ready_home() {
    std::string h = temp_dir();
    testing_support::write_ready_home(h, 0, "test", "1234");
    return h;
}

// In the first menu, which opens at once: its last item, the quit item.
const char* kQuit = "{End}{Enter}";
}  // namespace

TEST(Harness, QuitItemEndsWithZeroAndWritesShots) {
    std::string h = ready_home(), shots = temp_dir();
    EXPECT_EQ(run_harness(h, std::string("{Enter}{shot menu}") + kQuit, shots), 0);
    struct stat st;
    EXPECT_EQ(stat((shots + "/menu.png").c_str(), &st), 0);
    EXPECT_EQ(stat((shots + "/final.png").c_str(), &st), 0);
}

TEST(Harness, RunningOutOfKeysExitsThree) {
    std::string h = ready_home();
    EXPECT_EQ(run_harness(h, "{Enter}", ""), 3);
}

TEST(Harness, CloseButtonActsAsQuit) {
    std::string h = ready_home();
    EXPECT_EQ(run_harness(h, "{Enter}{Close}", ""), 0);
}

TEST(Harness, FirstStartLaysOutTheHomeOwnerOnly) {
    std::string parent = temp_dir();
    std::string h = parent + "/home";
    EXPECT_EQ(run_harness(h, "{Enter}", ""), 3);  // past the logo, then out of keys
    struct stat st;
    ASSERT_EQ(stat(h.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);
    EXPECT_EQ(stat((h + "/DATA").c_str(), &st), 0);
    EXPECT_EQ(stat((h + "/IMS").c_str(), &st), 0);
    EXPECT_EQ(read_file(h + "/dalmuri.cfg").size(), 189u);
}

TEST(Harness, BadOptionsAreRefused) {
    std::string h = ready_home();
    for (const char* d : {"--date 1997-13-01", "--date 1997-02-29", "--date 1997-04-31", "--date 1997-03-30x"})
        EXPECT_EQ(run_harness(h, "", "", d), 2) << d;
    EXPECT_EQ(run_harness(h, "{Nope}", ""), 2);
    EXPECT_EQ(run_harness(h, "{wait -5}{Enter}", ""), 2);  // would run the clock for ever
    std::string shots = temp_dir();
    ::mkdir((shots + "/in").c_str(), 0700);
    EXPECT_EQ(run_harness(h, "{Enter}{shot ../out}" + std::string(kQuit), shots + "/in"), 2);
    struct stat st;
    EXPECT_NE(stat((shots + "/out.png").c_str(), &st), 0);
    EXPECT_EQ(run_harness(h, "{Enter}{shot leap}" + std::string(kQuit), "", "--date 1996-02-29"), 0);
}

namespace {
// Pixels of palette index `c` in a rectangle of a PNG shot.
int count_index(const std::string& png, int x1, int y1, int x2, int y2, int c) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += testing_support::png_index(png, x, y) == c;
    return n;
}
}  // namespace

TEST(Harness, EmptyHomeFirstStartReachesTheMenuWithThreeTitlesAndQuits) {
    testing_support::fresh_home();  // loads the palette the shots are read with
    std::string parent = temp_dir(), h = parent + "/home", shots = temp_dir();
    // logo; first use: password, name 김짱 in 2-set, sound card, credits; password; greeting
    const std::string script = "{Enter}1234{Enter}1234{Enter}rlaWkd{Enter}y{Enter}{Enter}1234{Enter}{Enter}{shot menu}";
    ASSERT_EQ(run_harness(h, script + kQuit, shots), 0);
    std::string png = shots + "/menu.png";
    // the bar titles at columns 3, 18 and 33: the first highlighted (colour 95), the others 91
    EXPECT_GT(count_index(png, 16, 54, 128, 70, 95), 40);
    EXPECT_GT(count_index(png, 136, 53, 248, 69, 91), 40);
    EXPECT_GT(count_index(png, 256, 53, 368, 69, 91), 40);
    EXPECT_EQ(read_file(h + "/yatop.kor").size(), 26u);
}

TEST(Harness, HelpAndVersionGoToStandardOutputWithZero) {
    struct Case {
        const char* args;
        const char* starts;
        int code;
    };
    for (const Case& c : {Case{"--help", "Usage: marubyeol-headless", 0}, Case{"--version", "marubyeol-headless ", 0},
                          Case{"--bogus", "", 2}, Case{"--audio-always-on=1 --home /tmp", "", 2}}) {
        std::string cmd = std::string(MB_HARNESS) + " " + c.args + " 2>/dev/null";
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string out;
        char buf[256];
        while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        int st = pclose(p);
        EXPECT_EQ(WEXITSTATUS(st), c.code) << c.args;
        EXPECT_EQ(out.rfind(c.starts, 0), 0u) << c.args << ": " << out;
        if (c.code) {
            EXPECT_EQ(out, "") << c.args;
        }
    }
    // --opt=value takes the same values as --opt value
    std::string h = ready_home(), shots = temp_dir();
    std::string cmd = std::string(MB_HARNESS) + " --home=" + h + " --date=1999-12-31 --shots=" + shots +
                      " --keys=- >/dev/null 2>&1";
    FILE* p = popen(cmd.c_str(), "w");
    ASSERT_NE(p, nullptr);
    fputs("{Enter}", p);
    fputs(kQuit, p);
    EXPECT_EQ(WEXITSTATUS(pclose(p)), 0);
    struct stat st;
    EXPECT_EQ(stat((shots + "/final.png").c_str(), &st), 0);
}

TEST(Harness, SameDateAndKeysGiveTheSameShots) {
    // The menu bar's titles are drawn at random from the host's clock: the same in every
    // run of the same script and date, and another draw on other dates.
    auto bar = [](const std::string& date, const std::string& tag) {
        std::string h = ready_home(), shots = temp_dir();
        EXPECT_EQ(run_harness(h, "{Enter}{shot menu}{Right}{shot second}", shots, "--date " + date), 3) << tag;
        return read_file(shots + "/menu.png") + read_file(shots + "/second.png");
    };
    const std::string first = bar("1997-03-14", "first run");
    ASSERT_GT(first.size(), 1000u);
    ::usleep(1100000);  // a draw from the wall clock would have moved on
    EXPECT_EQ(bar("1997-03-14", "second run"), first);
    int others = 0;
    for (const char* date : {"1997-03-15", "1998-07-01", "2026-12-23", "2001-01-01"})
        others += bar(date, date) != first;
    EXPECT_GT(others, 0) << "every date drew the same titles";
}
