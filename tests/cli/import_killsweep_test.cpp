// The import of 120 entries killed at every rename, every removal and flush, and
// at every fourth file opened and written: the next import completes it, the diary ends whole
// (every entry once) and a further run adds nothing. The kills are strace's: the
// real command is stopped by SIGKILL at the chosen system call.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common.h"
#include "diary/import_journal.h"

using namespace clitest;
using testing_support::read_file;
using testing_support::write_file;
namespace fs = std::filesystem;

namespace {
bool have_strace() { return std::system("strace -f -o /dev/null true >/dev/null 2>&1") == 0; }

// Runs the command; its exit code, or 128 + the signal that ended it.
int sh(const std::string& cmd) {
    int rc = std::system(cmd.c_str());
    if (WIFEXITED(rc)) return WEXITSTATUS(rc);
    return WIFSIGNALED(rc) ? 128 + WTERMSIG(rc) : -1;
}

std::string import_cmd(const std::string& home, const std::string& md) {
    return std::string("'") + MB_PROGRAM + "' import --home '" + home + "' '" + md + "'";
}

// How many times a clean import calls `syscall`.
long calls_of(const std::string& home, const std::string& md, const std::string& syscall) {
    const std::string out = home + ".count";
    sh("strace -f -c -o '" + out + "' -e trace=" + syscall + " " + import_cmd(home, md) + " >/dev/null 2>&1");
    std::ifstream in(out);
    std::string line;
    long n = 0;
    while (std::getline(in, line)) {
        std::istringstream w(line);
        std::vector<std::string> v;
        for (std::string x; w >> x;) v.push_back(x);
        if (v.size() >= 5 && v.back() == syscall) n = std::atol(v[3].c_str());
    }
    fs::remove(out);
    return n;
}
}  // namespace

TEST(ImportKillSweep, EveryKillEndsWholeAndASecondRunAddsNothing) {
    if (!have_strace()) GTEST_SKIP() << "strace cannot run here";
    const std::string base = testing_support::fresh_home();
    const std::string fixture = base + "/fixture", md = base + "/in.md";
    fs::create_directories(fixture);
    testing_support::write_ready_home(fixture, 0);
    put_entry(fixture, "19980101", "before", {"there before"});
    std::string text;
    for (int i = 0; i < 120; ++i) {
        int d = i / 2;
        char head[64];
        std::snprintf(head, sizeof head, "# 1998-%02d-%02d %d entry %d\n\n", 1 + d / 28, 1 + d % 28, 1 + i % 2, i);
        text += head + std::string("line one of ") + std::to_string(i) + "\nline two\n\n";
    }
    write_file(md, text);

    // The diary a whole import gives.
    const std::string clean = base + "/clean";
    fs::copy(fixture, clean, fs::copy_options::recursive);
    ASSERT_EQ(sh(import_cmd(clean, md) + " >/dev/null 2>&1"), 0);
    const auto whole = files(clean + "/DATA");
    ASSERT_EQ(whole.size(), 121u);

    int kills = 0, runs = 0;
    for (const char* syscall : {"rename", "unlink", "fsync", "syncfs", "openat", "write"}) {
        const std::string probe = base + "/probe";
        fs::remove_all(probe);
        fs::copy(fixture, probe, fs::copy_options::recursive);
        const long n = calls_of(probe, md, syscall);
        ASSERT_GT(n, 0) << syscall;
        const long step = n > 40 ? 4 : 1;
        for (long k = 1; k <= n; k += step) {
            const std::string home = base + "/run";
            fs::remove_all(home);
            fs::copy(fixture, home, fs::copy_options::recursive);
            const std::string inject = std::string(" -e trace=") + syscall + " -e inject=" + syscall +
                                       ":signal=SIGKILL:when=" + std::to_string(k);
            int rc = sh("strace -f -o /dev/null" + inject + " " + import_cmd(home, md) + " >/dev/null 2>&1");
            ++runs;
            kills += rc != 0;
            // The next import completes what was cut short and adds nothing more.
            ASSERT_EQ(sh(import_cmd(home, md) + " >/dev/null 2>&1"), 0) << syscall << " #" << k;
            EXPECT_EQ(files(home + "/DATA"), whole) << syscall << " #" << k;
            EXPECT_FALSE(fs::exists(home + "/" + import_journal::kFile)) << syscall << " #" << k;
            const std::string again = home + ".again";
            ASSERT_EQ(sh(import_cmd(home, md) + " >'" + again + "' 2>&1"), 0);
            EXPECT_EQ(read_file(again).find("wrote"), std::string::npos) << syscall << " #" << k;
            EXPECT_EQ(files(home + "/DATA"), whole) << syscall << " #" << k;
            if (HasFailure()) return;
        }
    }
    std::printf("import kill sweep: %d runs, %d killed, every one whole\n", runs, kills);
    EXPECT_GT(kills, 60);
}
