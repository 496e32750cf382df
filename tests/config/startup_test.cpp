#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>

#include "common.h"
#include "config/records.h"
#include "diary/backup.h"
#include "diary/entry.h"
#include "platform/dos.h"
#include "platform/johab.h"

using testing_support::read_file;
using testing_support::run_harness;
using testing_support::write_file;

namespace {
std::string new_home() {
    std::string home = testing_support::fresh_home();
    std::string h = home + "/h";
    ::mkdir(h.c_str(), 0700);
    // Without a delivered user file in the data folder, lay one in the home.
    if (dos::data_path("YATOP.KOR").empty()) {
        std::string rec(26, '\0');
        std::memcpy(&rec[17], "80461", 5);
        write_file(h + "/yatop.kor", rec);
    }
    return h;
}
const std::string kFirstUse = "{Enter}"        // the logo
                              "dal9{Enter}"    // new password
                              "dal9{Enter}"    // the same again
                              "rlaWkd{Enter}"  // the name in 2-set: 김짱
                              "y{Enter}"       // a sound card
                              "{Enter}";       // done
const std::string kQuit = "{Up}{Enter}";
}  // namespace

TEST(Startup, FirstStartSetsUpThenAsksThePassword) {
    std::string home = new_home();
    std::string shots = home + "-shots";
    int rc = run_harness(home, kFirstUse + "{shot pw}dal9{Enter}{shot greet}{Enter}{shot menu}" + kQuit, shots);
    EXPECT_EQ(rc, 0);
    std::string cfg = read_file(home + "/dalmuri.cfg");
    ASSERT_EQ(cfg.size(), 189u);
    EXPECT_EQ(cfg[8], 5);     // pass_on_off
    EXPECT_EQ(cfg[187], 1);   // adlib_card
    std::string user = read_file(home + "/yatop.kor");
    ASSERT_EQ(user.size(), 26u);
    std::string name(J("김짱"));
    EXPECT_EQ(user.substr(0, name.size() + 1), name + '\0');
    EXPECT_EQ(user.substr(17), std::string("dal9\0\0\0\0\0", 9));
    struct stat st;
    ASSERT_EQ(::stat((home + "/yatop.kor").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);

    EXPECT_EQ(run_harness(home, "{Enter}dal9{Enter}{Enter}" + kQuit, ""), 0);
    EXPECT_EQ(run_harness(home, "{Enter}dal8{Enter}{Enter}" + kQuit, ""), 1);
    EXPECT_EQ(read_file(home + "/yatop.kor"), user);
}

TEST(Startup, OutOfRangeSettingsStillStart) {
    std::string home = new_home();
    qd_config_struct c;
    std::memset(&c, 'x', sizeof c);  // no NUL in any string
    c.han_board = 3;
    c.cursor_figure = 9;
    c.font_color = 300;
    c.paper_color = -2;
    c.cursor_color = 999;
    c.pass_on_off = 8;
    c.font_figure = 7;
    write_file(home + "/dalmuri.cfg", std::string(reinterpret_cast<char*>(&c), sizeof c));
    std::string user(26, 'A');
    write_file(home + "/yatop.kor", user);
    // A start-up option that is none of the eight says nothing of the password, so
    // the password of the user file is asked: a wrong one ends the program, the right
    // one goes to the menu, then the settings screen.
    EXPECT_EQ(run_harness(home, "{Enter}AAAAAAAB{Enter}{Enter}", ""), 1);
    EXPECT_EQ(run_harness(home, "{Enter}AAAAAAAA{Enter}{Enter}{Down}{Enter}{shot settings-bad}{Esc}{Up}{Up}{Enter}",
                          home + "-shots"),
              0);
    EXPECT_EQ(read_file(home + "/yatop.kor"), user);
    // Without a password in the user file it asks nothing.
    write_file(home + "/yatop.kor", std::string(17, 'A') + std::string(9, '\0'));
    EXPECT_EQ(run_harness(home, "{Enter}{Down}{Enter}{Esc}{Up}{Up}{Enter}", ""), 0);
}

TEST(Startup, SettingsThatCannotBeReadStillAskThePassword) {
    // Each damaged settings file would otherwise say "no password" (option 0).
    std::string ten(10, '\0');  // the leading fields only, option 0 among them
    std::string longer;
    {
        std::string h = new_home();
        testing_support::write_ready_home(h, 0, "kim", "dal9");
        longer = read_file(h + "/dalmuri.cfg") + "x";
    }
    struct Case { const char* what; std::string cfg; bool folder, fifo; } cases[] = {
        {"empty", "", false, false},
        {"cut short", ten, false, false},
        {"zero bytes only", std::string(189, '\0'), false, false},
        {"a byte too long", longer, false, false},
        {"a folder", "", true, false},
        {"a FIFO", "", false, true},
    };
    for (const Case& c : cases) {
        std::string home = new_home();
        std::string cfg = home + "/dalmuri.cfg";
        if (c.folder) ::mkdir(cfg.c_str(), 0700);
        else if (c.fifo) ::mkfifo(cfg.c_str(), 0600);
        else write_file(cfg, c.cfg);
        testing_support::write_user(home, "kim", "dal9");
        EXPECT_EQ(run_harness(home, "{Enter}dal8{Enter}{Enter}", ""), 1) << c.what;  // a wrong password ends it
        EXPECT_EQ(run_harness(home, "{Enter}dal9{Enter}{Enter}" + kQuit, ""), 0) << c.what;
        if (!c.folder && !c.fifo) {
            EXPECT_EQ(read_file(cfg), c.cfg) << c.what;  // left as it was
        }
    }
    // A whole file with option 0 asks nothing, and neither does a damaged one
    // when the user file holds no password.
    std::string home = new_home();
    testing_support::write_ready_home(home, 0, "kim", "dal9");
    EXPECT_EQ(run_harness(home, "{Enter}{End}{Enter}", ""), 0);
    write_file(home + "/dalmuri.cfg", ten);
    testing_support::write_user(home, "kim", "");
    EXPECT_EQ(run_harness(home, "{Enter}{End}{Enter}", ""), 0);
}

namespace {
// A home of a set-up user with one entry in DATA (password asked at start).
std::string home_with_entry() {
    std::string home = new_home();
    testing_support::write_ready_home(home, 5, "kim", "dal9");
    ::mkdir((home + "/DATA").c_str(), 0700);
    EntryFile e;
    std::strcpy(e.head.title, "old");
    e.lines = {"a line written long ago"};
    write_file(home + "/DATA/19970305", entry_image(e));
    return home;
}
}  // namespace

// A user file that is gone or damaged beside written entries: first use never
// starts over them unasked.
TEST(Startup, DamagedUserFileBesideEntriesIsNotSetUpAgainUnasked) {
    struct Case { const char* what; std::string bytes; bool missing, folder; } cases[] = {
        {"missing", "", true, false},
        {"empty", "", false, false},
        {"cut short", std::string(10, 'A'), false, false},
        {"zero bytes only", std::string(26, '\0'), false, false},
        {"a byte too long", std::string(27, 'A'), false, false},
        {"a folder", "", false, true},
    };
    for (const Case& c : cases) {
        std::string home = home_with_entry();
        const std::string user = home + "/yatop.kor";
        ::unlink(user.c_str());
        if (c.folder) ::mkdir(user.c_str(), 0700);
        else if (!c.missing) write_file(user, c.bytes);
        // No backup: it says so and asks; N ends it, changing nothing.
        EXPECT_EQ(run_harness(home, "{Enter}{shot user-gone}n{Enter}", home + "-shots"), 1) << c.what;
        struct stat st;
        if (c.missing) {
            EXPECT_NE(::stat(user.c_str(), &st), 0) << c.what;
        } else if (!c.folder) {
            EXPECT_EQ(read_file(user), c.bytes) << c.what;
        }
        EXPECT_EQ(read_file(home + "/DATA/19970305").substr(0, 11), "  DALMURI. ") << c.what;
        if (c.folder) continue;
        // Y: first use, and the new password is asked from then on.
        EXPECT_EQ(run_harness(home, "{Enter}y" + kFirstUse.substr(7) + "dal9{Enter}{Enter}" + kQuit, ""), 0) << c.what;
        EXPECT_EQ(read_file(user).substr(17), std::string("dal9\0\0\0\0\0", 9)) << c.what;
    }
}

TEST(Startup, DamagedUserFileComesBackFromTheNewestWholeBackup) {
    std::string home = home_with_entry();
    const std::string user = read_file(home + "/yatop.kor");
    const std::string settings = read_file(home + "/dalmuri.cfg");
    // an older archive with the user file, a newer one with it damaged
    ASSERT_EQ(backup::run_now(home, {1997, 3, 5}).outcome, backup::Outcome::Written);
    write_file(home + "/yatop.kor", std::string(26, '\0'));
    ASSERT_EQ(backup::run_now(home, {1997, 3, 6}).outcome, backup::Outcome::Written);
    write_file(home + "/dalmuri.cfg", std::string(189, '\0'));
    // Y puts the user file and the settings of 1997-03-05 back; the password is asked.
    EXPECT_EQ(run_harness(home, "{Enter}{shot user-restore}ydal8{Enter}{Enter}", home + "-shots", "--date 1997-03-07"), 1);
    EXPECT_EQ(read_file(home + "/yatop.kor"), user);
    EXPECT_EQ(read_file(home + "/dalmuri.cfg"), settings);
    EXPECT_EQ(run_harness(home, "{Enter}dal9{Enter}{Enter}" + kQuit, "", "--date 1997-03-07"), 0);
}
