// The encrypted diary in the program itself: turned on and off from the settings
// screen, the password at every start, a delete that renumbers sealed entries.
#include <gtest/gtest.h>

#include "config/records.h"
#include "diary/delete_entry.h"
#include "diary/entry.h"
#include "platform/crypto.h"
#include "platform/dos.h"
#include "platform/vault.h"
#include "tests/crypto/sealed_fixture.h"
#include "tests/support/harness.h"

namespace {
using namespace sealed_fixture;
using testing_support::run_harness;

const std::string kSettings = "{Down}{Enter}";       // from the first menu
const std::string kLockItem = "{PgDn}{Up}{Enter}";   // the item before the last
const std::string kQuitFromSettings = "{Esc}{Down}{Enter}";

TEST(SealedDiaryWindow, TurnedOnAndOffFromTheSettingsScreen) {
    const std::string home = sealed_home();
    testing_support::write_ready_home(home, 0, "kim", "dal9");  // no password asked at start
    std::filesystem::remove(home + "/RECOVER.KVA");  // no page to offer back at start
    const auto plain = files(home);
    const std::string shots = testing_support::shot_path("x").substr(0, testing_support::shot_path("x").rfind('/'));
    // the diary's password, the question, the recovery key (Y once written down), done
    ASSERT_EQ(run_harness(home,
                          "{Enter}" + kSettings + kLockItem + "dal9{Enter}y{shot sealed_recovery_key}y{Enter}"
                          "{shot sealed_settings}" + kQuitFromSettings,
                          shots, "--date 1997-03-07"),
              0);
    ASSERT_TRUE(vault::encrypted() || std::filesystem::exists(home + "/diary.key"));
    std::string where;
    EXPECT_TRUE(nothing_readable(home, needles(), where)) << where;
    EXPECT_TRUE(crypto::is_sealed(read_file(home + "/DATA/19970305")));

    // Now the password is asked at start; a wrong one ends the program and changes nothing.
    const auto sealed = files(home);
    EXPECT_EQ(run_harness(home, "{Enter}dal8{Enter}{Enter}", "", "--date 1997-03-08"), 1);
    EXPECT_EQ(files(home), sealed);
    // With it, a new entry is stored (sealed) and found by the command line.
    ASSERT_EQ(run_harness(home,
                          "{Enter}dal9{Enter}{Enter}{Right}{Enter}7{Enter}5551 9992{Enter}{Esc}{Down}{Down}{Down}{Down}"
                          "{Enter}{Left}{Up}{Enter}",
                          "", "--date 1997-03-08"),
              0);
    const std::string stored = read_file(home + "/DATA/19970308");
    ASSERT_FALSE(stored.empty());
    EXPECT_TRUE(crypto::is_sealed(stored));
    EXPECT_EQ(stored.find("2999 1555"), std::string::npos);
    Cmd found = marubyeol("search --home " + home + " --password-stdin 9992", "dal9\n");
    EXPECT_EQ(found.code, 0) << found.err;
    EXPECT_NE(found.out.find("1997-03-08 1"), std::string::npos) << found.out;

    // A new password from the settings screen (typed twice, saved with 환경 저장)
    // wraps the key anew; no entry is rewritten.
    const std::string entry_before = read_file(home + "/DATA/19970305");
    ASSERT_EQ(run_harness(home, "{Enter}dal9{Enter}{Enter}" + kSettings + "{Down}{Down}{Down}{Down}{Down}{Down}{Enter}"
                                    "a longer password{Enter}a longer password{Enter}{PgDn}{Enter}{Down}{Enter}",
                          "", "--date 1997-03-08"),
              0);
    EXPECT_EQ(read_file(home + "/DATA/19970305"), entry_before);
    EXPECT_EQ(run_harness(home, "{Enter}dal9{Enter}{Enter}", "", "--date 1997-03-08"), 1);
    EXPECT_EQ(run_harness(home, "{Enter}a longer password{Enter}{Enter}{Up}{Enter}", "", "--date 1997-03-08"), 0);
    EXPECT_EQ(marubyeol("search --home " + home + " --password-stdin 9992", "a longer password\n").code, 0);

    // Off again: the password, a new one of at most 8 bytes (twice), the question;
    // every file plain as it was.
    ASSERT_EQ(run_harness(home, "{Enter}a longer password{Enter}{Enter}" + kSettings + kLockItem +
                                    "a longer password{Enter}dal9{Enter}dal9{Enter}y{Enter}" + kQuitFromSettings,
                          "", "--date 1997-03-09"),
              0);
    EXPECT_FALSE(std::filesystem::exists(home + "/diary.key"));
    auto back = files(home);
    for (const char* name : {"DATA/19970305", "DATA/29970305", "DATA/19970412", "DATA/10010101", "UNSTORED-19970301.TXT"})
        EXPECT_EQ(back[name], plain.at(name)) << name;
    EXPECT_EQ(back["yatop.kor"], plain.at("yatop.kor"));
    EXPECT_FALSE(crypto::is_sealed(back["DATA/19970308"]));
    EXPECT_EQ(run_harness(home, "{Enter}{Up}{Enter}", "", "--date 1997-03-09"), 0) << "no password asked again";
}

// The delete that renumbers a day's later entries seals each moved entry anew
// under its new name, so that it opens there.
TEST(SealedDiaryWindow, ADeleteMovesSealedEntriesDown) {
    testing_support::fresh_home();
    Default_config();
    crypto::KeyFile k;
    crypto::Secret key, rc, pw("p", 1);
    ASSERT_TRUE(crypto::create(pw, crypto::minimum_limits(), k, key, rc));
    crypto::hold(std::move(key), crypto::State::On);
    for (int i = 1; i <= 3; ++i) {
        EntryFile e;
        e.lines = {"line of entry " + std::to_string(i)};
        ASSERT_EQ(entry_write(entry_path(1997, 3, 5, i).c_str(), e), kEntryOk);
    }
    ASSERT_EQ(delete_entry(entry_number(1997, 3, 5, 1), 1), kDeleted);
    for (int i = 1; i <= 2; ++i) {
        EntryFile e;
        ASSERT_EQ(entry_read(entry_path(1997, 3, 5, i).c_str(), e), kEntryOk) << i;
        EXPECT_EQ(e.lines, std::vector<std::string>{"line of entry " + std::to_string(i + 1)});
        EXPECT_TRUE(crypto::is_sealed(read_file(entry_path(1997, 3, 5, i))));
    }
    EXPECT_FALSE(dos::exists(entry_path(1997, 3, 5, 3).c_str()));
    // A move cut between its two steps (both files, the same text) is finished by a rerun.
    EntryFile e;
    e.lines = {"again"};
    ASSERT_EQ(entry_write(entry_path(1997, 3, 5, 3).c_str(), e), kEntryOk);
    ASSERT_EQ(entry_write(entry_path(1997, 3, 5, 4).c_str(), e), kEntryOk);
    EXPECT_EQ(entry_move(dos::resolve(entry_path(1997, 3, 5, 4).c_str()), dos::resolve(entry_path(1997, 3, 5, 3).c_str())),
              0);
    EXPECT_FALSE(dos::exists(entry_path(1997, 3, 5, 4).c_str()));
    crypto::forget();
}
// The calendar's view of a sealed entry that does not open names it in a box and
// leaves the file as it is.
TEST(SealedDiaryWindow, ADamagedSealedEntryIsNamedNotShown) {
    testing_support::fresh_home();
    Default_config();
    crypto::KeyFile k;
    crypto::Secret key, rc, pw("p", 1);
    ASSERT_TRUE(crypto::create(pw, crypto::minimum_limits(), k, key, rc));
    crypto::hold(std::move(key), crypto::State::On);
    EntryFile e;
    e.lines = {"a line"};
    const std::string path = entry_path(1997, 3, 5, 1);
    ASSERT_EQ(entry_write(path.c_str(), e), kEntryOk);
    std::string bytes = read_file(path);
    bytes[40] = char(bytes[40] ^ 1);
    write_file(path, bytes);
    Page page;
    testing_support::keys("{shot sealed_damaged_entry}{Enter}");
    EXPECT_EQ(LoadNewMaru(path.c_str(), page), -1);
    EXPECT_EQ(testing_support::host().pending(), 0u);
    EXPECT_EQ(read_file(path), bytes);
    crypto::forget();
}

}  // namespace
