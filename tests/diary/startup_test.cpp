// What a start costs as the diary grows: the program is started to its menu under
// strace, on a day whose backup is already made, and the status queries counted.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "common.h"
#include "diary/home_files.h"
#include "platform/dos.h"

namespace {
// The stat-family calls strace counted in its summary file.
long stat_calls(const std::string& summary) {
    std::ifstream in(summary);
    std::string line;
    long total = 0;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string w, last;
        long calls = 0;
        std::vector<std::string> v;
        while (words >> w) v.push_back(w);
        if (v.size() < 5) continue;
        last = v.back();
        if (last != "newfstatat" && last != "statx" && last != "fstat" && last != "stat" && last != "lstat") continue;
        calls = std::atol(v[3].c_str());
        total += calls;
    }
    return total;
}

bool have_strace() { return std::system("strace -f -o /dev/null true >/dev/null 2>&1") == 0; }
}  // namespace

TEST(Startup, StatusQueriesToTheMenuDoNotGrowWithTheDiary) {
    if (!have_strace()) GTEST_SKIP() << "strace cannot run here";
    std::string h = diarytest::setup();
    testing_support::write_ready_home(h, 0);
    ::mkdir((h + "/DATA").c_str(), 0700);
    // Six years of two entries a day.
    int n = 0;
    for (int y = 1990; y < 1996; ++y)
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= 28; ++d)
                for (int k = 1; k <= 2; ++k, ++n)
                    testing_support::write_file(h + "/DATA/" + entry_name(entry_number(y, m, d, k)),
                                                diarytest::head(NEWMARU{}) + "a\r\n");
    ASSERT_EQ(n, 4032);
    // The first start of the day writes (and checks) the backup.
    ASSERT_EQ(testing_support::run_harness(h, "{Enter}", "", "--date 1996-05-05"), 3);
    ASSERT_TRUE(testing_support::read_file(h + "/backups/marubyeol-1996-05-05.tar.gz").size() > 0);

    const std::string summary = h + ".strace";
    std::string keys = h + ".menu-keys";
    testing_support::write_file(keys, "{Enter}");
    std::string cmd = "strace -f -c -o '" + summary + "' -e trace=newfstatat,statx,fstat,stat,lstat " MB_HARNESS
                      " --home '" + h + "' --data '" MB_DATA_DIR "' --keys '" + keys +
                      "' --date 1996-05-05 >/dev/null 2>&1";
    int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 3);
    long calls = stat_calls(summary);
    EXPECT_GT(calls, 0);
    EXPECT_LT(calls, 1000) << "stat-family calls of a start to the menu with " << n << " entries";
    std::remove(summary.c_str());
    std::remove(keys.c_str());
}

TEST(Startup, AfterAKillTheDiaryDirectoryIsLookedThroughForTemporaryFiles) {
    std::string h = diarytest::setup();
    testing_support::write_ready_home(h, 0);
    ::mkdir((h + "/DATA").c_str(), 0700);
    // A run that quits leaves the mark; the next start takes it away.
    ASSERT_EQ(testing_support::run_harness(h, "{Enter}{End}{Enter}", ""), 0);
    EXPECT_EQ(testing_support::read_file(h + "/" + kCleanEndFile), "plain\n");
    testing_support::write_file(h + "/.mrb-a1b2c3", "a half-written settings file");
    ASSERT_EQ(testing_support::run_harness(h, "{Enter}", ""), 3);
    EXPECT_FALSE(dos::exists((h + "/" + kCleanEndFile).c_str()));
    EXPECT_FALSE(dos::exists((h + "/.mrb-a1b2c3").c_str()));
    // That run was cut short (no mark): the next start looks through the entries too.
    testing_support::write_file(h + "/DATA/.mrb-d4e5f6", "a half-written entry");
    ASSERT_EQ(testing_support::run_harness(h, "{Enter}", ""), 3);
    EXPECT_FALSE(dos::exists((h + "/DATA/.mrb-d4e5f6").c_str()));
}
