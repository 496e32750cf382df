// The diary home at start: one program at a time, owner-only, tidied after a
// killed run, and files of the wrong kind that must not hold the program.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>

#include "config/records.h"
#include "host/options.h"
#include "diary/delete_entry.h"
#include "diary/entry.h"
#include "platform/dos.h"
#include "tests/support/harness.h"

using testing_support::read_file;
using testing_support::run_harness;
using testing_support::write_file;

namespace {
const char* kQuit = "{Enter}{End}{Enter}";  // past the logo, the quit item

std::string temp_dir() {
    char t[] = "/tmp/mb-home-XXXXXX";
    return mkdtemp(t);
}

int mode_of(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Everything under a directory: path -> mode and contents.
void snapshot(const std::string& dir, std::map<std::string, std::string>& out) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        std::string p = dir + "/" + n;
        struct stat st;
        ::lstat(p.c_str(), &st);
        out[p] = std::to_string(st.st_mode) + ":" + (S_ISREG(st.st_mode) ? read_file(p) : "");
        if (S_ISDIR(st.st_mode)) snapshot(p, out);
    }
    ::closedir(d);
}

// Runs the harness and keeps what it wrote on stderr.
int run_keeping_errors(const std::string& home, const std::string& keys, std::string& errors) {
    std::string keyfile = home + ".keys", errfile = home + ".err";
    write_file(keyfile, keys);
    std::string cmd = "timeout -k 5 120 " + std::string(MB_HARNESS) + " --home '" + home + "' --data '" +
                      MB_DATA_DIR + "' --keys '" + keyfile + "' >/dev/null 2>'" + errfile + "'";
    int rc = std::system(cmd.c_str());
    errors = read_file(errfile);
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

}  // namespace

TEST(Home, ASecondStartSaysTheDiaryIsOpenAndTouchesNothing) {
    std::string home = temp_dir();
    testing_support::write_ready_home(home, 0, "kim", "dal9");
    ::chmod(home.c_str(), 0755);  // a start would make it owner-only and lay out DATA and IMS
    write_file(home + "/.mrb-a1b2c3", "a temporary file a start would remove");
    pid_t first = testing_support::hold_lock(home);
    ASSERT_GT(first, 0);
    std::map<std::string, std::string> before, after;
    snapshot(home, before);

    std::string errors;
    EXPECT_EQ(run_keeping_errors(home, kQuit, errors), 4);
    EXPECT_NE(errors.find("already open"), std::string::npos) << errors;
    // what holds the home is named: here the test's own child process
    EXPECT_NE(errors.find("(pid " + std::to_string(first) + ")"), std::string::npos) << errors;
    EXPECT_NE(errors.find("이 일기장은 지금"), std::string::npos) << errors;
    snapshot(home, after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(mode_of(home), 0755);

    // The first program ends (here: killed); the next start is the only one and goes on.
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    EXPECT_EQ(run_keeping_errors(home, kQuit, errors), 0) << errors;
    EXPECT_EQ(mode_of(home + "/DATA"), 0700);
}

TEST(Home, AnExistingHomeAndItsFoldersBecomeOwnerOnly) {
    std::string home = temp_dir();
    testing_support::write_ready_home(home, 0, "kim", "dal9");
    ::mkdir((home + "/DATA").c_str(), 0777);
    ::mkdir((home + "/IMS").c_str(), 0755);
    ::mkdir((home + "/backups").c_str(), 0750);
    ::chmod(home.c_str(), 0755);
    ::chmod((home + "/DATA").c_str(), 0777);  // past the umask
    EXPECT_EQ(run_harness(home, kQuit, ""), 0);
    for (const char* d : {"", "/DATA", "/IMS", "/backups"}) EXPECT_EQ(mode_of(home + d), 0700) << d;
}

TEST(Home, TheNextStartFinishesAnInterruptedDeleteAndRemovesTemporaryFiles) {
    std::string home = testing_support::fresh_home();
    testing_support::write_ready_home(home, 0, "kim", "dal9");
    for (int k = 1; k <= 4; ++k) write_file(entry_path(1997, 3, 5, k), "entry " + std::to_string(k));
    // A run killed in the middle of deleting entry 1: one entry moved of three.
    delete_entry(19970305L, 1, 3);
    ASSERT_TRUE(dos::exists(kDeleteNote));
    for (const char* t : {"/.mrb-Ab12Cd", "/DATA/.mrb-Ef34Gh", "/IMS/.mrb-Ij56Kl"}) write_file(home + t, "left by a kill");

    EXPECT_EQ(run_harness(home, kQuit, ""), 0);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(read_file(entry_path(1997, 3, 5, k)), "entry " + std::to_string(k + 1));
    EXPECT_FALSE(dos::exists(entry_path(1997, 3, 5, 4).c_str()));
    EXPECT_FALSE(dos::exists(kDeleteNote));
    for (const std::string& d : {home, home + "/DATA", home + "/IMS"}) {
        DIR* dir = ::opendir(d.c_str());
        ASSERT_NE(dir, nullptr);
        while (dirent* e = ::readdir(dir)) EXPECT_FALSE(dos::is_temp_name(e->d_name)) << d << "/" << e->d_name;
        ::closedir(dir);
        EXPECT_FALSE(dos::exists((d + "/" + kDeletedName).c_str()));
    }
}

TEST(Home, AFolderOrFifoInPlaceOfTheKeyboardFileDoesNotHoldTheFirstHangulKey) {
    // A data folder like the build's, but with something else under the 389 layout's name.
    for (bool fifo : {false, true}) {
        std::string data = temp_dir();
        DIR* d = ::opendir(MB_DATA_DIR);
        ASSERT_NE(d, nullptr);
        while (dirent* e = ::readdir(d)) {
            std::string n = e->d_name;
            if (n == "." || n == ".." || n == "keyboards") continue;
            ASSERT_EQ(::symlink((std::string(MB_DATA_DIR) + "/" + n).c_str(), (data + "/" + n).c_str()), 0);
        }
        ::closedir(d);
        ::mkdir((data + "/keyboards").c_str(), 0700);
        std::string kb = data + "/keyboards/hangul-keyboard-389.xml";
        if (fifo) ::mkfifo(kb.c_str(), 0600);
        else ::mkdir(kb.c_str(), 0700);

        std::string home = temp_dir();
        Default_config();
        config_data.han_board = 1;  // 3-set 389
        config_data.pass_on_off = 0;
        testing_support::write_settings(home);
        testing_support::write_user(home, "kim", "dal9");
        // The editor from the second menu, Hangul keys in the title, then the
        // program waits for the next key (3: the script ran out), where a held
        // reader would never come back (124).
        EXPECT_EQ(run_harness(home, "{Enter}{Right}{Enter}kf", "", "--data '" + data + "'"), 3)
            << (fifo ? "FIFO" : "folder");
    }
}

TEST(Home, TheWindowScaleIsTheLargestThatFitsTheScreen) {
    struct Case { int wanted, w, h, scale; } cases[] = {
        {0, 3840, 2100, 4},  // a 4K screen less its panel
        {0, 1920, 1050, 2},
        {0, 1280, 1024, 2},
        {0, 1024, 768, 1},
        {0, 600, 400, 1},    // smaller than the screen: still 1
        {0, 7680, 4320, 8},  // no more than the largest scale
        {3, 1280, 1024, 2},  // asked for more than fits: reduced
        {1, 3840, 2100, 1},  // asked for less: as asked
        {4, 3840, 2100, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(options::fit_scale(c.wanted, c.w, c.h), c.scale) << c.wanted << " " << c.w << "x" << c.h;
}
