// The daily backup: what the archive holds, which archives are kept, once a day,
// failures that change nothing, and the diary changing while it is read.
#include "diary/backup.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <random>
#include <thread>

#include "config/records.h"
#include "diary/home_files.h"
#include "platform/dos.h"
#include "tests/support/harness.h"

namespace fs = std::filesystem;
using testing_support::read_file;
using testing_support::write_file;

namespace {
const backup::Day kToday{2026, 12, 23};
const std::string kArchive = "backups/marubyeol-2026-12-23.tar.gz";

// A file of each kind and size an entry may have.
std::string entry_bytes(int seed, size_t lines) {
    std::string s = "  DALMURI. \x1a";
    s.resize(168, char('A' + seed % 26));
    for (size_t i = 0; i < lines; ++i) s += std::string(20 + (seed + i) % 40, char(0xB0 + (seed + i) % 64)) + "\r\n";
    return s;
}

// A home with settings naming `data_dir`, a user, and a few entries.
std::map<std::string, std::string> make_home(const std::string& home, const char* data_dir = "DATA") {
    Default_config();
    std::memset(config_data.data_directory, 0, sizeof config_data.data_directory);
    std::strcpy(config_data.data_directory, data_dir);
    testing_support::write_settings(home);
    testing_support::write_user(home, "kim", "dal9");
    std::map<std::string, std::string> files;
    files["dalmuri.cfg"] = read_file(home + "/dalmuri.cfg");
    files["yatop.kor"] = read_file(home + "/yatop.kor");
    return files;
}

// Every file under dir but the songs the start lays out: path, mode,
// size and a hash of the bytes.
std::map<std::string, std::string> tree(const std::string& dir) {
    std::map<std::string, std::string> t;
    for (auto& e : fs::recursive_directory_iterator(dir)) {
        std::string rel = fs::relative(e.path(), dir).string();
        if (rel.rfind("IMS", 0) == 0) continue;
        struct stat st;
        ::lstat(e.path().c_str(), &st);
        std::string bytes = e.is_regular_file() ? read_file(e.path()) : "";
        t[rel] = std::to_string(st.st_mode) + " " + std::to_string(bytes.size()) + " " +
                 std::to_string(std::hash<std::string>()(bytes));
    }
    return t;
}

// The members of a tar.gz (directories with an empty value and a trailing "/").
std::map<std::string, std::string> members(const std::string& path) {
    std::map<std::string, std::string> m;
    struct archive* a = archive_read_new();
    archive_read_support_filter_all(a);
    archive_read_support_format_all(a);
    if (archive_read_open_filename(a, path.c_str(), 65536) != ARCHIVE_OK) {
        archive_read_free(a);
        ADD_FAILURE() << "cannot open " << path;
        return m;
    }
    archive_entry* e;
    while (archive_read_next_header(a, &e) == ARCHIVE_OK) {
        std::string name = archive_entry_pathname(e);
        std::string bytes;
        char buf[8192];
        la_ssize_t n;
        while ((n = archive_read_data(a, buf, sizeof buf)) > 0) bytes.append(buf, size_t(n));
        if (archive_entry_filetype(e) == AE_IFDIR && name.back() != '/') name += '/';
        m[name] = bytes;
    }
    archive_read_free(a);
    return m;
}

std::string tool(const char* name) {
    std::string cmd = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0 ? name : "";
}
}  // namespace

TEST(Backup, ArchiveOpensInTarToolsWithTheDiaryWhole) {
    std::string home = testing_support::fresh_home();
    auto files = make_home(home);
    for (int i = 0; i < 12; ++i) {
        std::string name = std::to_string(10000101 + i * 97);  // 8 digits
        files["DATA/" + name] = entry_bytes(i, size_t(i * 7));
    }
    files["DATA/19991231"] = entry_bytes(99, 0);  // an empty entry of 1999
    for (auto& [n, b] : files)
        if (n.rfind("DATA/", 0) == 0) write_file(home + "/" + n, b);
    // Not entry files: left out.
    write_file(home + "/DATA/notes.txt", "x");
    write_file(home + "/DATA/.mrb-AbC123", "half");
    write_file(home + "/DATA/1234567", "seven digits");
    ::mkdir((home + "/DATA/29991231").c_str(), 0700);
    write_file(home + "/SWAPFILE.KVA", entry_bytes(5, 3));

    backup::Result r = backup::run_daily(home, kToday);
    ASSERT_EQ(r.outcome, backup::Outcome::Written) << r.error;
    EXPECT_EQ(r.archive, kArchive);
    EXPECT_EQ(r.entries, 13u);
    const std::string archive = home + "/" + kArchive;
    struct stat st;
    ASSERT_EQ(::stat(archive.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((home + "/backups").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    const std::string gz = read_file(archive);
    EXPECT_EQ(gz.substr(0, 2), "\x1f\x8b");  // gzip
    // One gzip stream up to the file's end: its last four bytes give the tar's length
    // (a whole number of 512-byte records), not block padding after the stream.
    ASSERT_GT(gz.size(), 4u);
    uint32_t tar_size = 0;
    for (int i = 0; i < 4; ++i) tar_size |= uint32_t(uint8_t(gz[gz.size() - 4 + i])) << (8 * i);
    EXPECT_GT(tar_size, 0u);
    EXPECT_EQ(tar_size % 512, 0u);

    auto expected = files;
    expected["DATA/"] = "";
    EXPECT_EQ(members(archive), expected);

    int tools = 0;
    for (const char* t : {"bsdtar", "tar"}) {
        if (tool(t).empty()) continue;
        ++tools;
        std::string out = home + "-x-" + t;
        fs::create_directories(out);
        std::string cmd = std::string(t) + " -xzf '" + archive + "' -C '" + out + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::map<std::string, std::string> got;
        for (auto& e : fs::recursive_directory_iterator(out))
            if (e.is_regular_file()) got[fs::relative(e.path(), out).string()] = read_file(e.path());
        files.erase("DATA/");
        EXPECT_EQ(got, files) << t;
        fs::remove_all(out);
    }
    if (tools == 0) GTEST_SKIP() << "neither bsdtar nor tar is installed";
}

TEST(Backup, EntriesGoUnderTheDiaryFolderAsOnDisk) {
    struct Case {
        const char* configured;  // data_directory in the settings
        const char* on_disk;     // where the entries are, relative to the home ("" the home)
        const char* in_archive;  // the folder they get in the archive
        size_t settings_size = 189;
    } cases[] = {
        {"DATA", "DATA", "DATA/"},
        {"data", "DATA", "DATA/"},           // found without regard to case
        {"diary\\1997", "diary/1997", "diary/1997/"},
        {"", "", ""},                        // entries in the home itself
        {"../elsewhere", "../elsewhere", "DATA/"},
        {"diary", "DATA", "DATA/", 60},      // a settings file too short for the field: the default
    };
    for (const Case& c : cases) {
        std::string home = testing_support::fresh_home();
        fs::remove(home + "/DATA");
        auto files = make_home(home, c.configured);
        fs::resize_file(home + "/dalmuri.cfg", c.settings_size);
        std::string dir = std::string(c.on_disk).empty() ? home : home + "/" + c.on_disk;
        fs::create_directories(dir);
        write_file(dir + "/19970330", entry_bytes(1, 3));
        backup::Result r = backup::run_now(home, kToday);
        ASSERT_EQ(r.outcome, backup::Outcome::Written) << c.configured << ": " << r.error;
        auto m = members(home + "/" + kArchive);
        EXPECT_EQ(m[std::string(c.in_archive) + "19970330"], entry_bytes(1, 3)) << c.configured;
        EXPECT_EQ(m.size(), std::string(c.in_archive).empty() ? 3u : 4u) << c.configured;
        if (std::string(c.on_disk).rfind("..", 0) == 0) fs::remove_all(dir);
    }
}

TEST(Backup, KeepsTheLastThirtyAndOnlyItsOwn) {
    std::string home = testing_support::fresh_home();
    make_home(home);
    fs::create_directories(home + "/backups");
    std::vector<std::string> old;
    for (int d = 1; d <= 30; ++d) {
        char name[64];
        std::snprintf(name, sizeof name, "marubyeol-2026-11-%02d.tar.gz", d);
        old.push_back(name);
        write_file(home + "/backups/" + name, "old " + std::to_string(d));
    }
    write_file(home + "/backups/notes.txt", "mine");
    write_file(home + "/backups/marubyeol-old.tar.gz", "mine too");

    ASSERT_EQ(backup::run_daily(home, {2026, 12, 1}).outcome, backup::Outcome::Written);
    EXPECT_FALSE(fs::exists(home + "/backups/" + old[0]));  // the oldest
    for (size_t i = 1; i < old.size(); ++i)
        EXPECT_EQ(read_file(home + "/backups/" + old[i]), "old " + std::to_string(i + 1));
    EXPECT_TRUE(fs::exists(home + "/backups/marubyeol-2026-12-01.tar.gz"));
    EXPECT_EQ(read_file(home + "/backups/notes.txt"), "mine");
    EXPECT_EQ(read_file(home + "/backups/marubyeol-old.tar.gz"), "mine too");

    // Two more days: two more of the oldest go, thirty stay.
    ASSERT_EQ(backup::run_daily(home, {2026, 12, 2}).outcome, backup::Outcome::Written);
    ASSERT_EQ(backup::run_daily(home, {2026, 12, 3}).outcome, backup::Outcome::Written);
    std::set<std::string> left;
    for (auto& e : fs::directory_iterator(home + "/backups")) left.insert(e.path().filename());
    EXPECT_EQ(left.size(), 33u);  // 30 archives, the two other files and .checked
    EXPECT_TRUE(left.count(".checked"));
    EXPECT_FALSE(left.count(old[1]));
    EXPECT_FALSE(left.count(old[2]));
    EXPECT_TRUE(left.count(old[3]));

    // A clock set back: the day's archive is written and kept though it is the oldest.
    ASSERT_EQ(backup::run_daily(home, {2025, 1, 1}).outcome, backup::Outcome::Written);
    EXPECT_TRUE(fs::exists(home + "/backups/marubyeol-2025-01-01.tar.gz"));
    EXPECT_FALSE(fs::exists(home + "/backups/" + old[3]));
}

TEST(Backup, OnceADayUnlessForced) {
    std::string home = testing_support::fresh_home();
    make_home(home);
    write_file(home + "/DATA/10261223", entry_bytes(1, 2));
    ::mkdir((home + "/backups").c_str(), 0755);
    ASSERT_EQ(backup::run_daily(home, kToday).outcome, backup::Outcome::Written);
    struct stat st;
    ASSERT_EQ(::stat((home + "/backups").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);  // made owner-only
    const std::string first = read_file(home + "/" + kArchive);

    write_file(home + "/DATA/20261223", entry_bytes(2, 2));  // a store later that day
    backup::Result again = backup::run_daily(home, kToday);
    EXPECT_EQ(again.outcome, backup::Outcome::AlreadyDone);
    EXPECT_EQ(read_file(home + "/" + kArchive), first);

    backup::Result forced = backup::run_now(home, kToday);
    ASSERT_EQ(forced.outcome, backup::Outcome::Written);
    EXPECT_EQ(forced.entries, 2u);
    EXPECT_EQ(members(home + "/" + kArchive).count("DATA/20261223"), 1u);

    EXPECT_EQ(backup::run_daily(home, {2026, 12, 24}).outcome, backup::Outcome::Written);
}

TEST(Backup, AFailureSaysWhyAndChangesNothing) {
    struct Case {
        const char* what;
        bool folder;  // backups/ is there, with one archive more than are kept
        std::function<void(const std::string&)> spoil;
        bool forced;
    } cases[] = {
        {"backups is a file", false, [](const std::string& h) { write_file(h + "/backups", "not a folder"); }, false},
        {"today's name is taken by a folder", true,
         [](const std::string& h) { fs::create_directories(h + "/" + kArchive + "/x"); }, true},
    };
    for (const Case& c : cases) {
        std::string home = testing_support::fresh_home();
        make_home(home);
        write_file(home + "/DATA/10261223", entry_bytes(1, 2));
        if (c.folder) {
            ::mkdir((home + "/backups").c_str(), 0700);
            for (int d = 1; d <= 31; ++d) {  // none may go on a failure
                char name[64];
                std::snprintf(name, sizeof name, "marubyeol-2026-10-%02d.tar.gz", d);
                write_file(home + "/backups/" + name, "old");
            }
        }
        c.spoil(home);
        auto before = tree(home);
        backup::Result r = c.forced ? backup::run_now(home, kToday) : backup::run_daily(home, kToday);
        EXPECT_EQ(r.outcome, backup::Outcome::Failed) << c.what;
        EXPECT_NE(r.error.find("backups"), std::string::npos) << c.what << ": " << r.error;
        EXPECT_EQ(tree(home), before) << c.what;  // no temporary file, nothing removed
    }
}

TEST(Backup, AChangeWhileReadingIsReadAgain) {
    // After the third entry is put in the archive the diary changes; the archive
    // must hold the diary as it is after the change, each file whole.
    struct Case {
        const char* what;
        std::function<void(const std::string&)> change;
    } cases[] = {
        {"a store", [](const std::string& d) { write_file(d + "/.mrb-t", entry_bytes(50, 9)); fs::rename(d + "/.mrb-t", d + "/20970330"); }},
        {"an amendment", [](const std::string& d) { write_file(d + "/.mrb-t", entry_bytes(51, 4)); fs::rename(d + "/.mrb-t", d + "/10970305"); }},
        {"a deletion", [](const std::string& d) { fs::remove(d + "/10970309"); }},
        {"a renumbering", [](const std::string& d) { fs::rename(d + "/20970301", d + "/10970301"); }},
    };
    for (const Case& c : cases) {
        std::string home = testing_support::fresh_home();
        make_home(home);
        const std::string data = home + "/DATA";
        for (int d = 1; d <= 9; ++d) write_file(data + "/1097030" + std::to_string(d), entry_bytes(d, size_t(d)));
        write_file(data + "/20970301", entry_bytes(20, 5));
        int changes = 0;
        backup::Result r = backup::run_now(home, kToday, [&](size_t n) {
            if (n == 3 && changes++ == 0) c.change(data);
        });
        ASSERT_EQ(r.outcome, backup::Outcome::Written) << c.what;
        EXPECT_EQ(r.passes, 2) << c.what;
        std::map<std::string, std::string> want;
        for (auto& e : fs::directory_iterator(data)) want["DATA/" + e.path().filename().string()] = read_file(e.path());
        auto got = members(home + "/" + kArchive);
        got.erase("DATA/");
        got.erase("dalmuri.cfg");
        got.erase("yatop.kor");
        EXPECT_EQ(got, want) << c.what;
    }
}

TEST(Backup, StoresBesideARunningBackupSpoilNeither) {
    // A real thread: the backup of a thousand entries runs while entries are
    // stored and amended through the diary's own writer.
    std::string home = testing_support::fresh_home();
    make_home(home);
    const std::string data = home + "/DATA";
    for (int i = 0; i < 1000; ++i) write_file(data + "/" + std::to_string(10000000 + i * 3), entry_bytes(i, 12));
    const std::string a = entry_bytes(7, 40), b = entry_bytes(8, 3);
    ASSERT_EQ(dos::write_file_atomic((data + "/19970330").c_str(), a.data(), a.size()), 0);
    std::atomic<bool> done{false};
    backup::Result r;
    std::thread t([&] {
        r = backup::run_now(home, kToday);
        done = true;
    });
    int writes = 0, beside = 0;
    std::set<std::string> stored;
    while (!done || writes < 50) {
        if (!done) ++beside;
        const std::string& v = writes % 2 ? a : b;
        ASSERT_EQ(dos::write_file_atomic((data + "/19970330").c_str(), v.data(), v.size()), 0);
        if (writes < 200) {
            std::string name = std::to_string(20000000 + writes);
            ASSERT_EQ(dos::write_file_atomic((data + "/" + name).c_str(), a.data(), a.size()), 0);
            stored.insert(name);
        }
        ++writes;
    }
    t.join();
    ASSERT_EQ(r.outcome, backup::Outcome::Written) << r.error;
    EXPECT_GT(beside, 0);  // the two did overlap
    auto m = members(home + "/" + kArchive);
    for (int i = 0; i < 1000; ++i) {
        std::string name = "DATA/" + std::to_string(10000000 + i * 3);
        ASSERT_EQ(m.count(name), 1u) << name;
        EXPECT_EQ(m[name], entry_bytes(i, 12)) << name;
    }
    ASSERT_EQ(m.count("DATA/19970330"), 1u);  // stored before the backup began
    EXPECT_TRUE(m["DATA/19970330"] == a || m["DATA/19970330"] == b);
    for (const std::string& n : stored) {
        if (m.count("DATA/" + n)) {
            EXPECT_EQ(m["DATA/" + n], a) << n;
        }
    }
    // and the diary itself is whole
    std::string last = read_file(data + "/19970330");
    EXPECT_TRUE(last == a || last == b);
    for (const std::string& n : stored) EXPECT_EQ(read_file(data + "/" + n), a) << n;
}

TEST(Backup, TheProgramBacksUpAtItsFirstStartOfTheDay) {
    std::string home = testing_support::fresh_home();
    testing_support::write_ready_home(home, 0);  // straight to the menu
    write_file(home + "/DATA/10261222", entry_bytes(3, 8));
    write_file(home + "/anniversaries.txt", "음력 03-02 할머니 기일\n");
    const std::string quit = "{Enter}{Up}{Enter}";
    ASSERT_EQ(testing_support::run_harness(home, quit, "", "--date 2026-12-23"), 0);
    const std::string first = read_file(home + "/" + kArchive);
    auto m = members(home + "/" + kArchive);
    EXPECT_EQ(m["DATA/10261222"], entry_bytes(3, 8));
    EXPECT_EQ(m["yatop.kor"], read_file(home + "/yatop.kor"));
    EXPECT_EQ(m["anniversaries.txt"], "음력 03-02 할머니 기일\n");

    write_file(home + "/DATA/10261222", entry_bytes(4, 2));
    ASSERT_EQ(testing_support::run_harness(home, quit, "", "--date 2026-12-23"), 0);
    EXPECT_EQ(read_file(home + "/" + kArchive), first);  // once a day
    ASSERT_EQ(testing_support::run_harness(home, quit, "", "--date 2026-12-24"), 0);
    EXPECT_EQ(members(home + "/backups/marubyeol-2026-12-24.tar.gz")["DATA/10261222"], entry_bytes(4, 2));
}

TEST(Backup, TheProgramSaysOnceInABoxThatTheBackupFailed) {
    std::string home = testing_support::fresh_home();
    testing_support::write_ready_home(home, 0);
    write_file(home + "/DATA/10261222", entry_bytes(3, 8));
    write_file(home + "/backups", "not a folder");
    auto before = tree(home);
    const std::string shots = home + "-shots";
    // logo; the box (a key closes it); the menu; Esc ends the turn; the menu again; quit
    ASSERT_EQ(testing_support::run_harness(home, "{Enter}{shot box}x{shot menu}{Esc}{shot again}{Up}{Enter}", shots,
                                           "--date 2026-12-23"),
              0);
    // the mark of a run that ended by quitting is the only file more
    EXPECT_TRUE(fs::remove(home + "/" + kCleanEndFile));
    EXPECT_EQ(tree(home), before);
    // Inside the box, the box's face; outside it after it closed, and on the next turn.
    const int x = 300, y = 262;
    int face = testing_support::png_index(shots + "/box.png", x, y);
    EXPECT_NE(face, testing_support::png_index(shots + "/menu.png", x, y));
    EXPECT_EQ(testing_support::png_index(shots + "/menu.png", x, y), testing_support::png_index(shots + "/again.png", x, y));
}

TEST(Backup, BesideTheProgramOnceADayAndAgainOnTheNext) {
    std::string home = testing_support::fresh_home();
    make_home(home);
    for (int i = 0; i < 300; ++i) write_file(home + "/DATA/" + std::to_string(10000000 + i), entry_bytes(i, 10));
    backup::start_daily(home, {2026, 12, 23});
    backup::start_daily(home, {2026, 12, 24});  // while the first runs: nothing more
    backup::Result r = backup::wait();
    ASSERT_EQ(r.outcome, backup::Outcome::Written) << r.error;
    EXPECT_EQ(r.entries, 300u);
    EXPECT_FALSE(backup::running());
    EXPECT_FALSE(fs::exists(home + "/backups/marubyeol-2026-12-24.tar.gz"));

    backup::start_daily(home, {2026, 12, 23});  // the same day again: nothing
    EXPECT_FALSE(backup::running());
    EXPECT_EQ(backup::wait().outcome, backup::Outcome::Written);

    write_file(home + "/DATA/20261224", entry_bytes(1, 1));
    backup::start_daily(home, {2026, 12, 24});  // past midnight
    r = backup::wait();
    ASSERT_EQ(r.outcome, backup::Outcome::Written) << r.error;
    EXPECT_EQ(members(home + "/backups/marubyeol-2026-12-24.tar.gz").count("DATA/20261224"), 1u);
}

TEST(Backup, AFailureBesideTheProgramIsShownOnceAndChangesNothing) {
    // A file size limit makes the archive's write fail on the thread (as a full
    // disk would); the entries themselves were written before.
    std::string home = testing_support::fresh_home();
    make_home(home);
    std::mt19937 rng(7);
    for (int i = 0; i < 40; ++i) {
        std::string noise(4000, '\0');
        for (char& c : noise) c = char(rng());
        write_file(home + "/DATA/" + std::to_string(10000000 + i), noise);
    }
    ::mkdir((home + "/backups").c_str(), 0700);
    write_file(home + "/backups/marubyeol-2026-11-01.tar.gz", "old");
    auto before = tree(home);

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 64 * 1024;
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    backup::start_daily(home, {2026, 12, 25});
    backup::Result r = backup::wait();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);

    ASSERT_EQ(r.outcome, backup::Outcome::Failed);
    EXPECT_NE(r.error.find("backups/marubyeol-2026-12-25.tar.gz"), std::string::npos) << r.error;
    EXPECT_EQ(tree(home), before);  // no temporary file, the old archive kept

    // The box: once, closed by a key; a second report waits for nothing.
    const std::string plain = testing_support::shot("backup-plain");
    testing_support::keys("{shot backup-failed}x");
    backup::report_failure();
    EXPECT_EQ(testing_support::host().pending(), 0u);
    const std::string after = testing_support::shot("backup-after");
    EXPECT_NE(testing_support::png_index(testing_support::shot_path("backup-failed"), 300, 262),
              testing_support::png_index(plain, 300, 262));
    EXPECT_EQ(testing_support::png_index(after, 300, 262), testing_support::png_index(plain, 300, 262));
    testing_support::keys("y");
    backup::report_failure();
    EXPECT_EQ(testing_support::host().pending(), 1u);
    testing_support::clear_keys();
}

TEST(Backup, ADamagedArchiveOfTodayIsWrittenAgainAndTheExcessGoesAtEveryRun) {
    std::string home = testing_support::fresh_home();
    make_home(home);
    write_file(home + "/DATA/10261223", entry_bytes(1, 2));
    fs::create_directories(home + "/backups");
    // A run killed between its archive and the pruning: 31 older ones are left,
    // and today's is cut short.
    for (int d = 1; d <= 31; ++d) {
        char name[64];
        std::snprintf(name, sizeof name, "backups/marubyeol-2026-11-%02d.tar.gz", d);
        write_file(home + "/" + name, "old");
    }
    ASSERT_EQ(backup::run_now(home, kToday).outcome, backup::Outcome::Written);
    std::string whole = read_file(home + "/" + kArchive);
    write_file(home + "/" + kArchive, whole.substr(0, whole.size() / 2));
    ::unlink((home + "/backups/.checked").c_str());
    write_file(home + "/backups/marubyeol-2026-11-30.tar.gz", "old");

    backup::Result r = backup::run_daily(home, kToday);
    EXPECT_EQ(r.outcome, backup::Outcome::Written) << r.error;
    EXPECT_EQ(members(home + "/" + kArchive).count("DATA/10261223"), 1u);
    size_t archives = 0;
    for (auto& e : fs::directory_iterator(home + "/backups"))
        archives += e.path().filename().string().rfind("marubyeol-", 0) == 0;
    EXPECT_EQ(archives, 30u);

    // Found whole once, it is not read again: a later change goes unseen until tomorrow.
    EXPECT_EQ(backup::run_daily(home, kToday).outcome, backup::Outcome::AlreadyDone);
    write_file(home + "/" + kArchive, "spoiled later");
    EXPECT_EQ(backup::run_daily(home, kToday).outcome, backup::Outcome::AlreadyDone);
    EXPECT_EQ(read_file(home + "/" + kArchive), "spoiled later");

    // An archive found unread and whole is only marked.
    write_file(home + "/" + kArchive, whole);
    ::unlink((home + "/backups/.checked").c_str());
    EXPECT_EQ(backup::run_daily(home, kToday).outcome, backup::Outcome::AlreadyDone);
    EXPECT_EQ(read_file(home + "/" + kArchive), whole);
    EXPECT_EQ(read_file(home + "/backups/.checked"), "marubyeol-2026-12-23.tar.gz\n");
}
