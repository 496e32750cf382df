// The commands on past entries: choosing the entry, view, delete with the
// renumbering, export, amend, add and the day-full dialog, and their errors.
#include <gtest/gtest.h>

#include <unistd.h>

#include "calendar/archive.h"
#include "calendar/browser.h"
#include "calendar/calendar.h"
#include "diary/editor.h"
#include "calendar_support.h"
#include "platform/hinput.h"

using namespace cal_test;
using testing_support::keys;
using testing_support::read_file;

namespace {
// Makes the test link the real editor rather than its placeholder.
[[maybe_unused]] void (*const link_editor)(Page&) = input_title;

const long k0305 = 19970305L;

void day_of(int n) {
    for (int k = 1; k <= n; ++k) put_entry(1997, 3, 5, k, entry_file("title " + std::to_string(k), {"entry " + std::to_string(k)}));
}

bool current_entry_empty() { return QD_Line[0] == nullptr && std::string(NewMaru.title) == std::string(34, ' '); }
}  // namespace

TEST(CalendarArchive, ViewOneEntryDirectlyAndClearAfter) {
    home();
    day_of(1);
    keys("{shot calendar_viewed_entry}{Enter}");  // See2 waits for a key at the end
    Dragon_Lord(k0305);
    EXPECT_TRUE(current_entry_empty());
}

TEST(CalendarArchive, EmptyDayTellsAndWaitsForNothing) {
    home();
    // No keys queued: a command that waited would end the test process.
    Dragon_Lord(k0305);
    Dragon_Master(k0305);
    Bark_Master(k0305);
    Dragon_Edit(k0305);
    Dragon_Lord(19970300L);  // a leading empty cell
    EXPECT_TRUE(current_entry_empty());
}

TEST(CalendarArchive, DamagedEntryShowsAnErrorAndGoesOn) {
    home();
    put_entry(1997, 3, 5, 1, std::string(100, 'x'));
    keys("{Enter}");  // the error box
    Dragon_Lord(k0305);
    EXPECT_TRUE(current_entry_empty());
    keys("{Enter}");
    Bark_Master(k0305);
    EXPECT_FALSE(exists("19970305.TXT"));
    EXPECT_EQ(entry_text(1997, 3, 5, 1), std::string(100, 'x'));
}

TEST(CalendarArchive, AFifoNamedLikeAnEntryHoldsNeitherViewNorAmendNorExport) {
    home();
    ASSERT_EQ(::mkfifo(entry_path(1997, 3, 5, 1).c_str(), 0600), 0);
    ::alarm(20);  // a command that waited for a writer would end the test here
    for (void (*command)(long) : {Dragon_Lord, Dragon_Edit, Bark_Master}) {
        keys("{Enter}");  // the error box
        command(k0305);
        EXPECT_TRUE(current_entry_empty());
        EXPECT_EQ(testing_support::host().pending(), 0u);
    }
    ::alarm(0);
    EXPECT_FALSE(exists("19970305.TXT"));
}

TEST(CalendarArchive, DeleteMovesLaterEntriesDown) {
    home();
    day_of(4);
    keys("{Down}{Enter}{Down}{Enter}");  // entry 2, then yes
    Dragon_Master(k0305);
    EXPECT_EQ(entry_text(1997, 3, 5, 1), entry_file("title 1", {"entry 1"}));
    EXPECT_EQ(entry_text(1997, 3, 5, 2), entry_file("title 3", {"entry 3"}));
    EXPECT_EQ(entry_text(1997, 3, 5, 3), entry_file("title 4", {"entry 4"}));
    EXPECT_FALSE(exists(entry_path(1997, 3, 5, 4)));
    EXPECT_EQ(Find_Number(k0305), 3);
}

TEST(CalendarArchive, DeleteRenumbersOnToTheNinthIndexPastAGap) {
    home();
    put_entry(1997, 3, 5, 1, entry_file("title 1", {"entry 1"}));
    put_entry(1997, 3, 5, 2, entry_file("title 2", {"entry 2"}));
    put_entry(1997, 3, 5, 4, entry_file("title 4", {"entry 4"}));
    keys("{Enter}{Down}{Enter}");  // entry 1 of the two counted, yes
    Dragon_Master(k0305);
    EXPECT_EQ(entry_text(1997, 3, 5, 1), entry_file("title 2", {"entry 2"}));
    EXPECT_FALSE(exists(entry_path(1997, 3, 5, 2)));
    EXPECT_EQ(entry_text(1997, 3, 5, 3), entry_file("title 4", {"entry 4"}));
    EXPECT_FALSE(exists(entry_path(1997, 3, 5, 4)));
}

TEST(CalendarArchive, DeleteOnlyAndNinthEntry) {
    home();
    day_of(1);
    keys("{Down}{Enter}");  // one entry: straight to the question
    Dragon_Master(k0305);
    EXPECT_EQ(Find_Number(k0305), 0);

    day_of(9);
    keys("{PgDn}{Enter}{Down}{Enter}");  // the ninth, yes
    Dragon_Master(k0305);
    EXPECT_EQ(Find_Number(k0305), 8);
    EXPECT_EQ(entry_text(1997, 3, 5, 8), entry_file("title 8", {"entry 8"}));
}

TEST(CalendarArchive, DeleteAnsweredNoOrEscChangesNothing) {
    home();
    day_of(3);
    for (const char* answer : {"{Enter}{Enter}", "{Enter}{Esc}", "{Esc}"}) {
        keys(answer);
        Dragon_Master(k0305);
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(entry_text(1997, 3, 5, k), entry_file("title " + std::to_string(k), {"entry " + std::to_string(k)})) << answer;
    }
}

TEST(CalendarArchive, DeleteThatCannotRemoveSaysSoAndMovesNothing) {
    home();
    day_of(3);
    // Entry 1 is a directory with something in it: it cannot be removed.
    std::remove(entry_path(1997, 3, 5, 1).c_str());
    ::mkdir(entry_path(1997, 3, 5, 1).c_str(), 0700);
    testing_support::write_file(entry_path(1997, 3, 5, 1) + "/x", "x");
    keys("{Enter}{Down}{Enter}{Enter}");  // entry 1, yes, the error box
    Dragon_Master(k0305);
    EXPECT_TRUE(exists(entry_path(1997, 3, 5, 1) + "/x"));
    EXPECT_EQ(entry_text(1997, 3, 5, 2), entry_file("title 2", {"entry 2"}));
    EXPECT_EQ(entry_text(1997, 3, 5, 3), entry_file("title 3", {"entry 3"}));
}

TEST(CalendarArchive, ExportWritesTheTextInTheHome) {
    home();
    day_of(2);
    keys("{Down}{Enter}");  // the second entry
    Bark_Master(k0305);
    EXPECT_EQ(read_file("29970305.TXT"), "entry 2\r\n");
    EXPECT_FALSE(exists("DATA/29970305.TXT"));
    EXPECT_TRUE(current_entry_empty());
    // An existing text file is written over only on yes: Enter and Esc keep it.
    testing_support::write_file("19970305.TXT", "old");
    for (const char* answer : {"{Enter}", "{Esc}"}) {
        keys(std::string("{Enter}") + answer);
        Bark_Master(k0305);
        EXPECT_EQ(read_file("19970305.TXT"), "old") << answer;
        EXPECT_TRUE(current_entry_empty());
    }
    keys("{Enter}{shot export_overwrite}{Down}{Enter}");
    Bark_Master(k0305);
    EXPECT_EQ(read_file("19970305.TXT"), "entry 1\r\n");
    EXPECT_EQ(testing_support::host().pending(), 0u);
}

TEST(CalendarArchive, ExportThatCannotBeWrittenSaysSo) {
    home();
    day_of(1);
    ::mkdir("19970305.TXT", 0700);
    testing_support::write_file("19970305.TXT/x", "x");
    keys("{Enter}");  // the error box
    Bark_Master(k0305);
    EXPECT_TRUE(current_entry_empty());
    EXPECT_EQ(entry_text(1997, 3, 5, 1), entry_file("title 1", {"entry 1"}));
}

TEST(CalendarArchive, AmendNoKeepsTheFileYesRewritesIt) {
    home();
    // A banner of x: any rewrite shows, since the writer puts the fixed banner.
    std::string original = entry_file("title", {"line"}, 'x');
    put_entry(1997, 3, 5, 1, original);
    keys("{Enter}{Esc}{Enter}");  // title as it is, leave the text, no
    Dragon_Edit(k0305);
    EXPECT_EQ(entry_text(1997, 3, 5, 1), original);
    EXPECT_TRUE(current_entry_empty());

    keys("{Enter}{Esc}{Down}{Enter}");  // yes
    Dragon_Edit(k0305);
    std::string now = entry_text(1997, 3, 5, 1);
    EXPECT_NE(now, original);
    EXPECT_EQ(now.substr(112), original.substr(112));  // same header and text
    EXPECT_TRUE(current_entry_empty());
}

TEST(CalendarArchive, AddTakesTheNextFreeIndex) {
    home();
    day_of(2);
    // Cell (3, 1) is 5 March 1997: title, one line (typed in Hangul input: "hello"
    // gives jamo), ESC, yes.
    keys("abc{Enter}hello{Enter}{Esc}{Down}{Enter}");
    Insert_File(3, 1, 1997, 3);
    ASSERT_TRUE(exists(entry_path(1997, 3, 5, 3)));
    ReSay();
    ASSERT_EQ(LoadNewMaru(entry_path(1997, 3, 5, 3).c_str()), 0);
    EXPECT_EQ(text().size(), 2u);  // the line and the empty one after it
    EXPECT_FALSE(text().at(0).empty());
    ReSay();
    init_title();
    EXPECT_EQ(Find_Number(k0305), 3);

    keys("{Enter}{Esc}{Down}{Enter}");  // a leading empty cell: day 00
    Insert_File(0, 0, 1997, 3);
    EXPECT_TRUE(exists("DATA/19970300"));
    EXPECT_TRUE(current_entry_empty());
}

TEST(CalendarArchive, AddAnsweredNoStoresNothing) {
    home();
    keys("{Enter}x{Enter}{Esc}{Enter}");
    Insert_File(3, 1, 1997, 3);
    EXPECT_EQ(Find_Number(k0305), 0);
    EXPECT_TRUE(current_entry_empty());
}

TEST(CalendarArchive, FullDayAsksForAName) {
    home();
    day_of(9);
    set_text("tenth", {"ten"});
    // The name field starts as NONAME.TXT: accept it.
    keys("{Enter}{Enter}");
    EXPECT_EQ(Save_Avatar("19970305"), 0);
    EXPECT_TRUE(exists("DATA/NONAME.TXT"));
    EXPECT_FALSE(exists(entry_path(1997, 3, 5, 10)));
    // The name exists now: N asks again, then Y overwrites.
    set_text("again", {"eleven"});
    keys("{Enter}{Enter}n{Enter}y");
    EXPECT_EQ(Save_Avatar("19970305"), 0);
    ReSay();
    ASSERT_EQ(LoadNewMaru("DATA/NONAME.TXT"), 0);
    EXPECT_EQ(text(), std::vector<std::string>{"eleven"});
    // The name is typed in English whatever the input mode was; the mode stays.
    _hangulmode = 1;
    set_text("third", {"twelve"});
    keys("{Enter}{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}day.txt{Enter}");
    EXPECT_EQ(Save_Avatar("19970305"), 0);
    EXPECT_TRUE(exists("DATA/day.txt"));
    EXPECT_EQ(_hangulmode, 1);
    _hangulmode = 0;
}

// On a disk that takes no entry, "no" after the failed store does not throw the
// edit away, as the error box says: it is put aside as a text file in the home.
TEST(CalendarArchive, AmendThatCannotBeStoredKeepsTheEditOnNo) {
    home();
    std::string original = entry_file("title", {"line"}, 'x');
    put_entry(1997, 3, 5, 1, original);
    {
        testing_support::FileSizeLimit full(100);  // room for a short text, not for an entry
        // Title as it is, " 123" after the line, ESC; yes; the error box; no; the notice.
        keys("{Enter}{End} 123{Esc}{Down}{Enter}{Enter}{Enter}{Enter}");
        Dragon_Edit(k0305);
    }
    EXPECT_EQ(testing_support::host().pending(), 0u);
    EXPECT_EQ(entry_text(1997, 3, 5, 1), original);
    EXPECT_EQ(testing_support::read_file("UNSTORED-19970305.TXT"), "title\r\n\r\nline 123\r\n");
    EXPECT_TRUE(current_entry_empty());
}

// When nothing can be written at all, the added entry is dropped only on a
// second, plain answer; "no" there asks to store again.
TEST(CalendarArchive, AddThatCannotBeStoredAsksBeforeDroppingIt) {
    home();
    {
        testing_support::FileSizeLimit full(0);
        keys("t{Enter}x{Enter}{Esc}"         // title, a line, ESC
             "{Down}{Enter}{Enter}{Enter}"   // yes; the error box; no
             "{Enter}"                       // "drop it?" no: the question again
             "{Down}{Enter}{Enter}{Enter}"   // yes; the error box; no
             "{Down}{Enter}");               // "drop it?" yes
        Insert_File(3, 1, 1997, 3);
    }
    EXPECT_EQ(testing_support::host().pending(), 0u);
    EXPECT_EQ(Find_Number(k0305), 0);
    EXPECT_FALSE(exists("UNSTORED-19970305.TXT"));
    EXPECT_TRUE(current_entry_empty());
}
