// The file rules of the platform layer: what may be opened, the temporary-file
// writer and its leftovers, the home's lock and its rights, the PNG writer.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/screen.h"
#include "tests/support/harness.h"

using testing_support::read_file;
using testing_support::write_file;

namespace {
// Every name in a directory.
std::set<std::string> names(const std::string& dir) {
    std::set<std::string> out;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") out.insert(e->d_name);
        ::closedir(d);
    }
    return out;
}

bool has_temp(const std::string& dir) {
    for (const std::string& n : names(dir))
        if (dos::is_temp_name(n.c_str())) return true;
    return false;
}

int mode_of(const std::string& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// A blocking open would hang the test: end it instead.
struct Deadline {
    Deadline() { ::alarm(20); }
    ~Deadline() { ::alarm(0); }
};
}  // namespace

TEST(Files, OnlyRegularFilesAreOpenedAndOpeningNeverWaits) {
    testing_support::fresh_home();
    Deadline deadline;
    write_file("plain", "text");
    ::mkdir("folder", 0700);
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    ASSERT_EQ(::symlink("plain", "to-plain"), 0);
    ASSERT_EQ(::symlink("pipe", "to-pipe"), 0);
    ASSERT_EQ(::symlink("folder", "to-folder"), 0);
    struct Case { const char* name; bool opens; } cases[] = {
        {"plain", true}, {"PLAIN", true}, {"to-plain", true}, {"folder", false},
        {"pipe", false}, {"to-pipe", false}, {"to-folder", false}, {"missing", false},
    };
    for (const Case& c : cases) {
        for (const char* mode : {"rb", "r+b"}) {
            FILE* f = dos::open(c.name, mode);
            EXPECT_EQ(f != nullptr, c.opens) << c.name << " " << mode;
            if (f) std::fclose(f);
        }
        std::vector<uint8_t> bytes;
        EXPECT_EQ(dos::read_file(c.name, bytes), c.opens) << c.name;
        if (c.opens) {
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "text");
        }
        EXPECT_EQ(dos::is_regular_file(c.name), c.opens && std::string(c.name) != "PLAIN") << c.name;
    }
    // Writing to a FIFO or a folder of the name neither waits for a reader nor opens.
    for (const char* mode : {"wb", "ab"}) {
        EXPECT_EQ(dos::open("pipe", mode), nullptr) << mode;
        EXPECT_EQ(dos::open("folder", mode), nullptr) << mode;
    }
    EXPECT_EQ(read_file("plain"), "text");
}

TEST(Files, TheAtomicWriterLeavesNoTemporaryFileOnAnyFailure) {
    std::string home = testing_support::fresh_home();
    write_file("old.txt", "old");
    ::mkdir("a-folder", 0700);
    write_file("a-folder/inside", "x");

    // A directory in the way of the rename.
    EXPECT_EQ(dos::write_file_atomic("a-folder", "new", 3), -1);
    EXPECT_EQ(read_file("a-folder/inside"), "x");
    // No such directory for the temporary file.
    EXPECT_EQ(dos::write_file_atomic("nodir/x", "new", 3), -1);
    // A full disk, as a file size limit: the old file stays.
    {
        testing_support::FileSizeLimit full(4096);
        std::string big(100000, 'b');
        EXPECT_EQ(dos::write_file_atomic("old.txt", big.data(), big.size()), -1);
    }
    EXPECT_EQ(read_file("old.txt"), "old");
    EXPECT_FALSE(has_temp(home));

    // A success leaves only the file, owner-only.
    ASSERT_EQ(dos::write_file_atomic("old.txt", "new", 3), 0);
    EXPECT_EQ(read_file("old.txt"), "new");
    EXPECT_EQ(mode_of("old.txt"), 0600);
    EXPECT_FALSE(has_temp(home));
}

TEST(Files, APlantedLinkIsReplacedNeverWrittenThrough) {
    std::string home = testing_support::fresh_home();
    std::string outside = home + "-outside";
    write_file(outside, "precious");
    ASSERT_EQ(::symlink(outside.c_str(), "target.txt"), 0);
    ASSERT_EQ(dos::write_file_atomic("target.txt", "diary", 5), 0);
    EXPECT_EQ(read_file(outside), "precious");
    EXPECT_EQ(read_file("target.txt"), "diary");
    struct stat st;
    ASSERT_EQ(::lstat("target.txt", &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    std::remove(outside.c_str());
}

TEST(Files, ThePngWriterUsesTheSameWriter) {
    std::string home = testing_support::fresh_home();
    std::string outside = home + "-outside";
    write_file(outside, "precious");
    // Links planted where the shot and where an old temporary name would go.
    ASSERT_EQ(::symlink(outside.c_str(), "shot.png"), 0);
    ASSERT_EQ(::symlink(outside.c_str(), "shot.png.tmp"), 0);
    ASSERT_TRUE(screen::save_png((home + "/shot.png").c_str()));
    EXPECT_EQ(read_file(outside), "precious");
    std::string png = read_file("shot.png");
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(testing_support::png_index(home + "/shot.png", 0, 0), screen::pixels[0][0]);
    EXPECT_EQ(mode_of("shot.png"), 0600);
    EXPECT_FALSE(has_temp(home));
    // A folder that cannot be written: refused, nothing left.
    EXPECT_FALSE(screen::save_png((home + "/nodir/shot.png").c_str()));
    std::remove(outside.c_str());
}

TEST(Files, StaleTemporaryFilesOfOurNamingGoAndNothingElse) {
    std::string home = testing_support::fresh_home();
    std::string outside = home + "-outside";
    write_file(outside, "precious");
    ::mkdir("DATA/deeper", 0700);
    write_file(".mrb-a1B2c3", "stale");
    write_file("DATA/.mrb-Zz9xY8", "stale copy of the user file");
    write_file("DATA/deeper/.mrb-q1w2e3", "two levels down");
    ASSERT_EQ(::symlink(outside.c_str(), "IMS/.mrb-link00"), 0);
    ::mkdir(".mrb-folder", 0700);
    write_file("mrb-abcdef", "not ours");
    write_file(".mrb", "not ours");
    write_file("19970305", "an entry");

    EXPECT_EQ(dos::remove_stale_temps(".", true), 3);
    EXPECT_EQ(names("."), (std::set<std::string>{"DATA", "IMS", ".mrb-folder", "mrb-abcdef", ".mrb", "19970305"}));
    EXPECT_EQ(names("DATA"), std::set<std::string>{"deeper"});
    EXPECT_EQ(names("IMS"), std::set<std::string>{});
    EXPECT_EQ(names("DATA/deeper"), std::set<std::string>{".mrb-q1w2e3"});  // only direct subfolders
    EXPECT_EQ(dos::remove_stale_temps("DATA/deeper"), 1);
    EXPECT_EQ(read_file(outside), "precious");
    std::remove(outside.c_str());
}

TEST(Files, TheHomeLockIsHeldByOneProcessAndGoesWithIt) {
    std::string home = testing_support::fresh_home();
    pid_t other = testing_support::hold_lock(home);
    ASSERT_GT(other, 0);
    EXPECT_EQ(dos::lock_dir(home), dos::Lock::InUse);
    ::kill(other, SIGKILL);  // as a crash would
    ::waitpid(other, nullptr, 0);
    EXPECT_EQ(dos::lock_dir(home), dos::Lock::Held);
    EXPECT_EQ(names(home), (std::set<std::string>{"DATA", "IMS"}));  // the lock makes no file
}

// A process that opens a second home (the command line's tests, a forked helper)
// holds that one too, not only the first.
TEST(Files, EachHomeLockedInOneProcessIsHeld) {
    std::string first = testing_support::fresh_home();
    std::string second = first + "-second";
    ASSERT_EQ(::mkdir(second.c_str(), 0700), 0);
    EXPECT_EQ(dos::lock_dir(first), dos::Lock::Held);
    EXPECT_EQ(dos::lock_dir(first), dos::Lock::Held);  // again: still ours
    EXPECT_EQ(dos::lock_dir(second), dos::Lock::Held);
    for (const std::string& dir : {first, second}) {
        int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
        ASSERT_GE(fd, 0);
        EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0) << dir << " is not locked";
        ::close(fd);
    }
}

TEST(Files, OwnerOnlyFoldersWithoutFollowingLinks) {
    std::string home = testing_support::fresh_home();
    std::string outside = home + "-outside";
    ::mkdir(outside.c_str(), 0755);
    ::chmod(home.c_str(), 0755);
    ::chmod("DATA", 0777);
    ::mkdir("backups", 0750);
    ASSERT_EQ(::symlink(outside.c_str(), "elsewhere"), 0);
    write_file("note.txt", "x");
    ::chmod("note.txt", 0644);
    EXPECT_TRUE(dos::make_owner_only(home, true));
    for (const std::string& d : {home, std::string("DATA"), std::string("IMS"), std::string("backups")})
        EXPECT_EQ(mode_of(d), 0700) << d;
    EXPECT_EQ(mode_of(outside), 0755);
    EXPECT_EQ(mode_of("note.txt"), 0644);  // files are left alone: the home keeps them private
    EXPECT_FALSE(dos::make_owner_only(home + "/missing"));
    ::rmdir(outside.c_str());
}
