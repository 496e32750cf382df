// Deleting an entry and moving the later ones down: the result, and a kill after
// every single step followed by the next start's repair.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>
#include <set>
#include <string>

#include "common.h"
#include "diary/delete_entry.h"
#include "platform/dos.h"

using testing_support::read_file;
using testing_support::write_file;

namespace {
const long kFirst = 19970305L;  // entry 1 of 5 March 1997

using Day = std::map<int, std::string>;  // index -> file contents

bool present(const std::string& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

void lay_out(const Day& day) {
    for (int k = 1; k <= 9; ++k) std::remove(entry_path(1997, 3, 5, k).c_str());
    for (auto& [k, text] : day) write_file(entry_path(1997, 3, 5, k), text);
}

Day read_day() {
    Day d;
    for (int k = 1; k <= 9; ++k)
        if (present(entry_path(1997, 3, 5, k))) d[k] = read_file(entry_path(1997, 3, 5, k));
    return d;
}

Day day_of(std::initializer_list<int> indexes) {
    Day d;
    for (int k : indexes) d[k] = "entry " + std::to_string(k);
    return d;
}

// Nothing of the delete's own is left in the home or the diary directory.
std::set<std::string> leftovers() {
    std::set<std::string> out;
    for (std::string dir : {".", "DATA"}) {
        for (const char* n : {kDeleteNote, kDeletedName})
            if (present(dir + "/" + n)) out.insert(dir + "/" + n);
    }
    return out;
}

struct Case {
    const char* what;
    Day before;
    int index;
    Day after;
};

std::vector<Case> cases() {
    return {
        {"middle of four", day_of({1, 2, 3, 4}), 2, {{1, "entry 1"}, {2, "entry 3"}, {3, "entry 4"}}},
        {"first of three", day_of({1, 2, 3}), 1, {{1, "entry 2"}, {2, "entry 3"}}},
        // the renumbering goes on to index 9 past a gap
        {"gap after", day_of({1, 2, 4}), 1, {{1, "entry 2"}, {3, "entry 4"}}},
        {"gap straight after", day_of({1, 3, 4}), 1, {{2, "entry 3"}, {3, "entry 4"}}},
        {"last of nine", day_of({1, 2, 3, 4, 5, 6, 7, 8, 9}), 9, day_of({1, 2, 3, 4, 5, 6, 7, 8})},
        {"first of nine", day_of({1, 2, 3, 4, 5, 6, 7, 8, 9}), 1,
         {{1, "entry 2"}, {2, "entry 3"}, {3, "entry 4"}, {4, "entry 5"}, {5, "entry 6"}, {6, "entry 7"},
          {7, "entry 8"}, {8, "entry 9"}}},
        {"the only one", day_of({1}), 1, {}},
    };
}
}  // namespace

TEST(DeleteEntry, RemovesTheEntryAndMovesTheLaterOnesDown) {
    diarytest::setup();
    for (const Case& c : cases()) {
        lay_out(c.before);
        EXPECT_EQ(delete_entry(kFirst, c.index), kDeleted) << c.what;
        EXPECT_EQ(read_day(), c.after) << c.what;
        EXPECT_TRUE(leftovers().empty()) << c.what;
    }
}

TEST(DeleteEntry, AKillAfterAnyStepLeavesTheDayAsBeforeOrAsAfterTheNextStart) {
    diarytest::setup();
    for (const Case& c : cases()) {
        bool saw_before = false, saw_after = false;
        // One more cut than there are steps: the last run is not cut at all.
        for (int steps = 0; steps <= 14; ++steps) {
            lay_out(c.before);
            delete_entry(kFirst, c.index, steps);
            // The next start: the repair, then the stale temporary files.
            EXPECT_TRUE(finish_interrupted_delete()) << c.what << " cut after " << steps;
            dos::remove_stale_temps(".", true);
            Day now = read_day();
            EXPECT_TRUE(now == c.before || now == c.after) << c.what << " cut after " << steps;
            EXPECT_TRUE(leftovers().empty()) << c.what << " cut after " << steps;
            saw_before |= now == c.before;
            saw_after |= now == c.after;
            // once past the rename of the entry, the delete always completes
            if (steps >= 2) {
                EXPECT_EQ(now, c.after) << c.what << " cut after " << steps;
            }
        }
        EXPECT_TRUE(saw_before && saw_after) << c.what;
    }
}

TEST(DeleteEntry, ARepairThatIsItselfCutFinishesAtTheStartAfter) {
    diarytest::setup();
    // Cut the delete after the first move, then let the repair fail on the way
    // (a directory in place of the next target) and finish one start later.
    lay_out(day_of({1, 2, 3, 4}));
    delete_entry(kFirst, 1, 3);  // note, entry 1 set aside, 2 -> 1
    ::mkdir(entry_path(1997, 3, 5, 2).c_str(), 0700);
    EXPECT_FALSE(finish_interrupted_delete());
    EXPECT_TRUE(present(kDeleteNote));
    ::rmdir(entry_path(1997, 3, 5, 2).c_str());
    EXPECT_TRUE(finish_interrupted_delete());
    EXPECT_EQ(read_day(), (Day{{1, "entry 2"}, {2, "entry 3"}, {3, "entry 4"}}));
    EXPECT_TRUE(leftovers().empty());
}

TEST(DeleteEntry, RefusedDeletesChangeNothing) {
    diarytest::setup();
    // No entry of that index; a directory of the entry's name.
    lay_out(day_of({1, 2}));
    EXPECT_EQ(delete_entry(kFirst, 3), kNotDeleted);
    EXPECT_EQ(delete_entry(kFirst, 0), kNotDeleted);
    EXPECT_EQ(read_day(), day_of({1, 2}));
    std::remove(entry_path(1997, 3, 5, 1).c_str());
    ::mkdir(entry_path(1997, 3, 5, 1).c_str(), 0700);
    EXPECT_EQ(delete_entry(kFirst, 1), kNotDeleted);
    EXPECT_EQ(read_file(entry_path(1997, 3, 5, 2)), "entry 2");
    EXPECT_TRUE(leftovers().empty());
    ::rmdir(entry_path(1997, 3, 5, 1).c_str());

    // A home where the note cannot be written: nothing is deleted.
    lay_out(day_of({1, 2}));
    ::mkdir(kDeleteNote, 0700);
    write_file(std::string(kDeleteNote) + "/x", "x");  // cannot be replaced by a file
    EXPECT_EQ(delete_entry(kFirst, 1), kNotDeleted);
    EXPECT_EQ(read_day(), day_of({1, 2}));
}

TEST(DeleteEntry, ANoteThatIsNotOursIsDroppedWithoutTouchingTheDay) {
    diarytest::setup();
    for (const std::string& note : {std::string(), std::string("garbage"),
                                    std::string("marubyeol delete 1\0DATA\0" "19970305\0" "12\0\0", 33)}) {
        lay_out(day_of({1, 2, 3}));
        write_file(kDeletedName, "x");  // even with a set-aside file in the home
        write_file(kDeleteNote, note);
        EXPECT_TRUE(finish_interrupted_delete());
        EXPECT_FALSE(present(kDeleteNote));
        EXPECT_EQ(read_day(), day_of({1, 2, 3}));
        std::remove(kDeletedName);
    }
}
