// Unsaved text survives: the recovery copy of today's page, the start-up offer
// (Y and N), the questions before leaving and before a text load replaces the
// page, and the exits of the program.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "calendar/archive.h"
#include "calendar/browser.h"
#include "common.h"
#include "diary/recovery.h"
#include "diary/textfile.h"
#include "diary/today.h"
#include "platform/dos.h"

using namespace diarytest;
using testing_support::keys;
using testing_support::read_file;
using testing_support::write_file;

namespace {
bool exists(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
}

// The copy's bytes for a page of that day: the header, then the entry image.
std::string copy_of(const char* day, const std::string& title, const std::vector<std::string>& lines) {
    std::strcpy(NewMaru.title, title.c_str());
    set_text(lines);
    std::string bytes = std::string("MBRECOV1") + day + entry_image(current_entry());
    ReSay();
    std::memset(&NewMaru, 0, sizeof NewMaru);
    return bytes;
}

class Recovery : public ::testing::Test {
protected:
    void SetUp() override {
        setup();
        recovery::reset();
    }
    void TearDown() override {
        testing_support::clear_keys();
        recovery::reset();
    }
    // Starts as the program does with no copy: from here on the copy follows the page.
    void arm() {
        recovery::offer();
        ASSERT_FALSE(exists(recovery::kFile));
    }
};
}  // namespace

TEST_F(Recovery, CopyFollowsThePageUntilStoredOrErased) {
    // Before the start-up offer an old copy is never touched.
    write_file(recovery::kFile, "old copy");
    set_text({"typed"});
    EXPECT_EQ(recovery::keep(), 0);
    EXPECT_EQ(read_file(recovery::kFile), "old copy");
    std::remove(recovery::kFile);
    ReSay();

    arm();
    init_title();
    EXPECT_FALSE(recovery::unsaved());
    std::strcpy(NewMaru.title, "spring");
    set_text({"one", "two"});
    ASSERT_TRUE(recovery::unsaved());
    ASSERT_EQ(recovery::keep(), 0);
    EXPECT_EQ(read_file(recovery::kFile), "MBRECOV119970330" + entry_image(current_entry()));

    // Stored: the copy goes; the title reset of the next editor run is no change.
    save_man();
    EXPECT_TRUE(exists("DATA/19970330"));
    EXPECT_FALSE(exists(recovery::kFile));
    init_title();
    EXPECT_FALSE(recovery::unsaved());
    recovery::keep();
    EXPECT_FALSE(exists(recovery::kFile));

    // Changed again, then erased with the second item.
    QD_Line[2] = new_line("three");
    recovery::keep();
    EXPECT_TRUE(exists(recovery::kFile));
    keys("{Down}{Enter}");
    delete_yegi();
    EXPECT_TRUE(text().empty());
    EXPECT_FALSE(exists(recovery::kFile));
    EXPECT_FALSE(recovery::unsaved());

    // Lines typed and then emptied by hand hold nothing to keep.
    set_text({"x"});
    recovery::keep();
    set_text({"", "  "});
    recovery::keep();
    EXPECT_FALSE(exists(recovery::kFile));
}

TEST_F(Recovery, OfferYGivesThePageBackWithItsDay) {
    write_file(recovery::kFile, copy_of("19970314", "lost", {"lost line", ""}));
    keys("{Esc}q{shot recovery_offer}y");  // keys other than Y and N do nothing
    recovery::offer();
    EXPECT_EQ(testing_support::host().pending(), 0u);
    EXPECT_EQ(text(), (std::vector<std::string>{"lost line", ""}));
    EXPECT_STREQ(NewMaru.title, "lost");
    EXPECT_TRUE(recovery::unsaved());
    int y, m, d;
    recovery::page_day(y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, 19970314);
    EXPECT_TRUE(exists(recovery::kFile));  // until it is stored

    // Stored under its own day, not today; then the page is today's again.
    save_man();
    EXPECT_TRUE(exists("DATA/19970314"));
    EXPECT_FALSE(exists("DATA/19970330"));
    EXPECT_FALSE(exists(recovery::kFile));
    recovery::page_day(y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, 19970330);
    save_man();
    EXPECT_TRUE(exists("DATA/19970330"));
}

TEST_F(Recovery, OfferTakesAClickOnItsAnswerLines) {
    // the offer's box at (120, 150): the Y line at y 176 .. 191, the N line 17 below
    write_file(recovery::kFile, copy_of("19970314", "lost", {"lost line", ""}));
    keys("{Click 300 100}{Click 300 160}{Click 300 184}");  // outside, the first line, then Y
    recovery::offer();
    EXPECT_EQ(testing_support::host().pending(), 0u);
    EXPECT_EQ(text(), (std::vector<std::string>{"lost line", ""}));
    EXPECT_TRUE(recovery::unsaved());

    recovery::reset();
    write_file(recovery::kFile, copy_of("19970314", "lost", {"lost line", ""}));
    keys("{Click 300 201}{Click 5 5}");  // N, then a click for the any-key wait
    recovery::offer();
    EXPECT_EQ(testing_support::host().pending(), 0u);
    EXPECT_TRUE(exists("UNSTORED-19970314.TXT"));
    EXPECT_TRUE(text().empty());
}

TEST_F(Recovery, OfferNPutsTheTextAsideAndNeverDeletesIt) {
    write_file("UNSTORED-19970314.TXT", "an older one");
    write_file(recovery::kFile, copy_of("19970314", "lost", {"first", "second"}));
    keys("n{shot recovery_aside}{Enter}");
    recovery::offer();
    EXPECT_EQ(testing_support::host().pending(), 0u);
    EXPECT_EQ(read_file("UNSTORED-19970314.TXT"), "an older one");
    EXPECT_EQ(read_file("UNSTORED-19970314-2.TXT"), "lost\r\n\r\nfirst\r\nsecond\r\n");
    EXPECT_FALSE(exists(recovery::kFile));
    EXPECT_TRUE(text().empty());
    EXPECT_FALSE(recovery::unsaved());

    // On a full disk the copy stays for the next start.
    recovery::reset();
    std::string copy = copy_of("19970315", "    ", {"keep"});
    write_file(recovery::kFile, copy);
    {
        testing_support::FileSizeLimit full(0);
        keys("n{Enter}");
        recovery::offer();
    }
    EXPECT_EQ(read_file(recovery::kFile), copy);
    EXPECT_FALSE(exists("UNSTORED-19970315.TXT"));
    EXPECT_TRUE(text().empty());
}

TEST_F(Recovery, StoredOrUnreadableCopiesAreNotOffered) {
    // The store happened but the program ended before the copy was removed.
    std::string copy = copy_of("19970314", "done", {"stored"});
    write_file("DATA/19970314", copy.substr(16));
    write_file(recovery::kFile, copy);
    write_file(recovery::kEditFile, copy);  // an edit stored the same way
    keys("z");
    recovery::offer();
    EXPECT_EQ(testing_support::host().pending(), 1u);
    EXPECT_FALSE(exists(recovery::kFile));
    EXPECT_FALSE(exists(recovery::kEditFile));
    EXPECT_FALSE(exists("UNSTORED-19970314.TXT"));
    EXPECT_TRUE(text().empty());

    // A copy this program cannot read is set aside under another name.
    recovery::reset();
    write_file(recovery::kFile, "MBRECOV1 not a day");
    recovery::offer();
    EXPECT_EQ(testing_support::host().pending(), 1u);
    EXPECT_FALSE(exists(recovery::kFile));
    EXPECT_EQ(read_file(std::string(recovery::kFile) + ".BAD"), "MBRECOV1 not a day");
}

TEST_F(Recovery, QuestionBeforeLeaving) {
    struct Case {
        const char* keys;
        bool leaves, stored;
    };
    const Case cases[] = {
        {"{shot recovery_quit}{Enter}", true, true},  // store and leave
        {"{Down}{Enter}", true, false},               // leave; the copy stays
        {"{Down}{Down}{Enter}", false, false},        // go back
        {"{Esc}", false, false},
    };
    for (const Case& c : cases) {
        SetUp();
        arm();
        set_text({"today's line"});
        keys(c.keys);
        EXPECT_EQ(recovery::may_leave(store_today), c.leaves) << c.keys;
        EXPECT_EQ(testing_support::host().pending(), 0u) << c.keys;
        EXPECT_EQ(exists("DATA/19970330"), c.stored) << c.keys;
        // Whatever the answer, the text is kept: stored, or in the copy.
        EXPECT_EQ(exists(recovery::kFile), !c.stored) << c.keys;
        EXPECT_EQ(text(), std::vector<std::string>{"today's line"});
    }
    // Nothing unsaved: no question.
    SetUp();
    arm();
    keys("z");
    EXPECT_TRUE(recovery::may_leave(store_today));
    EXPECT_EQ(testing_support::host().pending(), 1u);

    // Leaving when even the copy cannot be written asks once more.
    SetUp();
    arm();
    set_text({"nowhere to go"});
    testing_support::FileSizeLimit full(0);
    keys("{Down}{Enter}{shot recovery_quit_full}{Enter}{Down}{Enter}{Down}{Enter}");  // leave: no; leave: yes
    EXPECT_TRUE(recovery::may_leave(store_today));
    EXPECT_EQ(testing_support::host().pending(), 0u);
}

TEST_F(Recovery, QuestionBeforeALoadReplacesThePage) {
    struct Case {
        const char* answer;
        std::vector<std::string> after;
        bool stored;
    };
    const Case cases[] = {
        {"{shot recovery_load}{Enter}", {"from the file", ""}, true},
        {"{Down}{Enter}", {"from the file", ""}, false},
        {"{Down}{Down}{Enter}", {"mine"}, false},
        {"{Esc}", {"mine"}, false},
    };
    for (const Case& c : cases) {
        std::string home = testing_support::fresh_home();
        ::mkdir("pick", 0700);
        write_file("pick/one.txt", "from the file\r\n");
        // The diary directory by its whole path: the store happens while the file
        // list has made "pick" the current directory.
        std::snprintf(config_data.data_directory, sizeof config_data.data_directory, "%s/DATA", home.c_str());
        recovery::reset();
        arm();
        set_text({"mine"});
        ASSERT_EQ(::chdir("pick"), 0);
        keys(std::string("{Down}{Down}{Enter}") + c.answer);
        Enter_The_Sandman();
        ASSERT_EQ(::chdir(".."), 0);
        EXPECT_EQ(testing_support::host().pending(), 0u) << c.answer;
        EXPECT_EQ(text(), c.after) << c.answer;
        EXPECT_EQ(exists(home + "/DATA/19970330"), c.stored) << c.answer;
        // A loaded text is the file's: nothing unsaved until it is changed.
        EXPECT_EQ(recovery::unsaved(), c.after.size() == 1) << c.answer;
    }
}

// Every exit of the program leaves the copy first, also from inside the calendar,
// where the copy holds today's page and not the entry being amended.
TEST_F(Recovery, ExitsLeaveTheCopy) {
    EXPECT_EXIT(
        {
            arm();
            set_text({"typed before the error"});
            dos::exit_program(1);
        },
        ::testing::ExitedWithCode(1), "");
    ASSERT_TRUE(exists(recovery::kFile));
    std::string copy = read_file(recovery::kFile);
    EXPECT_NE(copy.find("rorre eht erofeb depyt"), std::string::npos);

    SetUp();
    write_file("DATA/19970305", copy_of("", "past", {"past line"}).substr(8));
    EXPECT_EXIT(
        {
            arm();
            set_text({"today's page"});
            // The day selection on 5 March, amend, a line typed; the keys run out.
            keys("{Enter}{Down}{Right}{Right}{Right}e{Enter}{End} 123{Enter}");
            cal_main(81, 131);
            std::exit(0);
        },
        ::testing::ExitedWithCode(3), "");
    copy = read_file(recovery::kFile);
    EXPECT_NE(copy.find("egap s'yadot"), std::string::npos);
    EXPECT_EQ(copy.find("past"), std::string::npos);
    // The edit of the past entry has a copy of its own, named by its day.
    std::string edit = read_file(recovery::kEditFile);
    EXPECT_EQ(edit.substr(0, 16), "MBRECOV119970305");
    EXPECT_NE(edit.find("321 enil tsap"), std::string::npos);

    // The next start puts the edit aside and says so, then offers today's page.
    keys("{shot recovery_edit}{Enter}n{Enter}");
    recovery::offer();
    EXPECT_EQ(testing_support::host().pending(), 0u);
    EXPECT_EQ(read_file("UNSTORED-19970305.TXT"), "past\r\n\r\npast line 123\r\n");
    EXPECT_EQ(read_file("UNSTORED-19970330.TXT"), "today's page\r\n");
    EXPECT_FALSE(exists(recovery::kEditFile));
    EXPECT_FALSE(exists(recovery::kFile));
}

// An edit in the calendar that ends by its question leaves no copy: stored, or
// dropped on a plain "no" (the entry stays as it was).
TEST_F(Recovery, AnsweredEditLeavesNoCopy) {
    arm();
    write_file("DATA/19970305", copy_of("", "past", {"past line"}).substr(8));
    for (const char* answer : {"{Enter}", "{Down}{Enter}"}) {
        keys(std::string("{Enter}{End} 1{Enter}{Esc}") + answer);
        Dragon_Edit(19970305);
        EXPECT_EQ(testing_support::host().pending(), 0u);
        EXPECT_FALSE(exists(recovery::kEditFile)) << answer;
    }
    EXPECT_NE(read_file("DATA/19970305").find("1 enil tsap"), std::string::npos);
}

// The whole program: killed by running out of keys in the editor, the next start
// offers the page back and stores it under the day it was written; the close
// button asks, goes back, and leaves with the copy kept.
TEST(RecoveryHarness, KilledEditorClosedWindowAndTheNextStart) {
    std::string home = testing_support::fresh_home() + "/h";
    ::mkdir(home.c_str(), 0700);
    testing_support::write_ready_home(home, 0);
    // The shots go where the in-process shots go, to be looked at.
    std::string shots = testing_support::shot_path("x");
    shots.erase(shots.rfind('/'));
    using testing_support::run_harness;

    EXPECT_EQ(run_harness(home, "{Enter}{Right}{Enter}7{Enter}111{Enter}222{Enter}33", "", "--date 1997-03-14"), 3);
    std::string copy = read_file(home + "/" + recovery::kFile);
    EXPECT_EQ(copy.substr(0, 16), "MBRECOV119970314");
    EXPECT_NE(copy.find("111\r\n222\r\n33\r\n"), std::string::npos);

    EXPECT_EQ(run_harness(home, "{Enter}{shot harness_offer}y{Right}{Down}{Down}{Down}{Down}{Enter}{Left}{Up}{Enter}",
                          shots, "--date 1997-03-15"),
              0);
    EXPECT_NE(read_file(home + "/DATA/19970314").find("111\r\n222\r\n33\r\n"), std::string::npos);
    EXPECT_FALSE(exists(home + "/DATA/19970315"));
    EXPECT_FALSE(exists(home + "/" + recovery::kFile));

    // Close in the editor: go back and type on; close again and leave.
    EXPECT_EQ(run_harness(home,
                          "{Enter}{Right}{Enter}{Enter}444{Enter}{Close}{shot harness_close}{Down}{Down}{Enter}"
                          "{shot harness_back}555{Enter}{Esc}{Close}{Down}{Enter}",
                          shots, "--date 1997-03-16"),
              0);
    copy = read_file(home + "/" + recovery::kFile);
    EXPECT_NE(copy.find("444\r\n555\r\n"), std::string::npos);
    // The next start puts the text aside; with nothing unsaved the quit item asks nothing.
    EXPECT_EQ(run_harness(home, "{Enter}n{Enter}{Up}{Enter}", "", "--date 1997-03-17"), 0);
    EXPECT_EQ(read_file(home + "/UNSTORED-19970316.TXT"), "444\r\n555\r\n");
    EXPECT_FALSE(exists(home + "/" + recovery::kFile));
}

// A page given back at start shows, in the editor, the day it is stored under.
TEST(RecoveryHarness, TheEditorShowsTheDayOfAPageGivenBack) {
    std::string base = testing_support::fresh_home();
    std::string home = base + "/h", other = base + "/o";
    for (const std::string& h : {home, other}) {
        ::mkdir(h.c_str(), 0700);
        testing_support::write_ready_home(h, 0);
    }
    using testing_support::run_harness;
    // The page of 14 March, left with the keys running out; the editor of 15 March.
    EXPECT_EQ(run_harness(home, "{Enter}{Right}{Enter}{shot day14}{Enter}111{Enter}", base, "--date 1997-03-14"), 3);
    EXPECT_EQ(run_harness(other, "{Enter}{Right}{Enter}{shot day15}", base, "--date 1997-03-15"), 3);
    // On 15 March the page of 14 March is given back.
    EXPECT_EQ(run_harness(home, "{Enter}y{Right}{Enter}{shot given_back}", base, "--date 1997-03-15"), 3);
    // The date in the editor's corner, as palette indexes.
    auto corner = [&](const char* name) {
        std::vector<int> px;
        for (int y = 90; y < 112; ++y)
            for (int x = 500; x < 600; ++x) px.push_back(testing_support::png_index(base + "/" + name + ".png", x, y));
        return px;
    };
    const auto day14 = corner("day14"), day15 = corner("day15"), given_back = corner("given_back");
    ASSERT_NE(day14, day15);  // the corner shows the day
    EXPECT_EQ(given_back, day14);
}

// A page hidden behind the privacy screen and left by closing the window: with no
// password asked at start, the next start asks it before offering the page.
TEST(RecoveryHarness, AHiddenPageComesBackOnlyAfterThePassword) {
    std::string home = testing_support::fresh_home() + "/h";
    ::mkdir(home.c_str(), 0700);
    testing_support::write_ready_home(home, 0, "kim", "dal9");
    using testing_support::run_harness;
    EXPECT_EQ(run_harness(home, "{Enter}{Right}{Enter}7{Enter}111{Enter}{Alt+R}{Close}{Down}{Enter}", "",
                          "--date 1997-03-14"),
              0);
    const std::string copy = read_file(home + "/" + recovery::kFile);
    ASSERT_NE(copy.find("111\r\n"), std::string::npos);
    // A wrong password ends the program, the copy kept; the right one gives the page back.
    EXPECT_EQ(run_harness(home, "{Enter}dal8{Enter}{Enter}", "", "--date 1997-03-15"), 1);
    EXPECT_EQ(read_file(home + "/" + recovery::kFile), copy);
    EXPECT_EQ(run_harness(home, "{Enter}dal9{Enter}{Enter}y{Right}{Down}{Down}{Down}{Down}{Enter}{Left}{Up}{Enter}", "",
                          "--date 1997-03-15"),
              0);
    EXPECT_NE(read_file(home + "/DATA/19970314").find("111\r\n"), std::string::npos);
    EXPECT_FALSE(exists(home + "/" + recovery::kFile));
}

// The calendar's parking file, left by a run that ended while the calendar was
// open, is offered back like a copy and then removed.
TEST(RecoveryHarness, ALeftParkingFileIsOfferedThenRemoved) {
    std::string home = testing_support::fresh_home() + "/h";
    ::mkdir(home.c_str(), 0700);
    testing_support::write_ready_home(home, 0, "kim", "dal9");
    using testing_support::run_harness;
    // the calendar opened over today's page; the program killed there
    EXPECT_EQ(run_harness(home, "{Enter}{Right}{Enter}7{Enter}555 666{Enter}{Esc}{Down}{Enter}", "",
                          "--date 1997-03-14"),
              3);
    ASSERT_TRUE(exists(home + "/SWAPFILE.KVA"));
    ::unlink((home + "/" + recovery::kFile).c_str());  // only the parking file holds the page
    EXPECT_EQ(run_harness(home, "{Enter}n{Enter}{Up}{Enter}", "", "--date 1997-03-15"), 0);
    EXPECT_FALSE(exists(home + "/SWAPFILE.KVA"));
    EXPECT_FALSE(exists(home + "/" + recovery::kFile));
    // It holds no day of its own: the text is put aside under the day of the start.
    std::string aside = read_file(home + "/UNSTORED-19970315.TXT");
    EXPECT_NE(aside.find("555 666"), std::string::npos);
    // A calendar that closes leaves no parking file.
    EXPECT_EQ(run_harness(home, "{Enter}{Right}{Down}{Enter}{Esc}{Left}{Up}{Enter}", "", "--date 1997-03-15"), 0);
    EXPECT_FALSE(exists(home + "/SWAPFILE.KVA"));
}
