// Entry files: the byte layout, reading back, names, paths and file errors.
#include <gtest/gtest.h>
#include "tests/support/fuzz.h"
#include <sys/stat.h>

#include <random>
#include <set>

#include "common.h"
#include "platform/crypto.h"
#include "platform/dos.h"
#include "platform/screen.h"

using namespace diarytest;
using testing_support::keys;
using testing_support::read_file;
using testing_support::write_file;

TEST(EntryFile, EmptyTextIs168BytesAndReadsBackItsTitle) {
    setup();
    init_title();
    std::memcpy(NewMaru.title, J("봄날"), 4);
    ASSERT_EQ(SaveNewMaru("DATA/19970330"), 0);
    std::string bytes = read_file("DATA/19970330");
    EXPECT_EQ(bytes.size(), 168u);
    EXPECT_EQ(bytes, head(NewMaru));
    NEWMARU kept = NewMaru;
    std::memset(&NewMaru, 0, sizeof NewMaru);
    ASSERT_EQ(LoadNewMaru("DATA/19970330"), 0);
    EXPECT_EQ(std::memcmp(&NewMaru, &kept, sizeof kept), 0);
    EXPECT_TRUE(text().empty());
}

TEST(EntryFile, LinesAreStoredReversedWithCrLfAndUnusedFieldsKept) {
    setup();
    init_title();
    NewMaru.todate = 35519.5;
    NewMaru.weather = -2;
    NewMaru.condition = 7;
    NewMaru.number = 0x1234;
    std::string ga = J("가");  // 0x88 0x61
    set_text({"abc", "", ga + "%s", " "});
    ASSERT_EQ(SaveNewMaru("DATA/x"), 0);
    std::string want = head(NewMaru) + "cba\r\n" + "\r\n" + "s%\x61\x88\r\n" + " \r\n";
    EXPECT_EQ(read_file("DATA/x"), want);
    EXPECT_EQ(text(), (std::vector<std::string>{"abc", "", ga + "%s", " "}));  // unchanged by the store

    NEWMARU kept = NewMaru;
    ReSay();
    std::memset(&NewMaru, 0, sizeof NewMaru);
    ASSERT_EQ(LoadNewMaru("DATA/x"), 0);
    EXPECT_EQ(std::memcmp(&NewMaru, &kept, sizeof kept), 0);
    EXPECT_EQ(text(), (std::vector<std::string>{"abc", "", ga + "%s", " "}));
}

TEST(EntryFile, ReaderRules) {
    setup();
    NEWMARU h{};
    std::strcpy(h.title, "t");
    struct Case {
        const char* what;
        std::string body;
        std::vector<std::string> lines;
    } cases[] = {
        {"last line without CR LF is dropped", "cba\r\nfed", {"abc"}},
        {"lone LF is part of a line", "b\na\r\n", {"a\nb"}},
        {"byte after CR is dropped whatever it is", "a\rXb\r\n", {"a", "b"}},
        {"CR at the very end", "a\r", {"a"}},
        {"empty lines", "\r\n\r\n", {"", ""}},
        {"line over 62 bytes continues in the next slot",
         rev(std::string(62, 'x') + "yz") + "\r\n", {std::string(62, 'x'), "yz"}},
    };
    for (const Case& c : cases) {
        write_file("e", head(h) + c.body);
        ReSay();
        ASSERT_EQ(LoadNewMaru("e"), 0) << c.what;
        EXPECT_EQ(text(), c.lines) << c.what;
    }
    // A long Hangul line is not cut inside a syllable.
    std::string line;
    for (int i = 0; i < 40; ++i) line += J("한");
    line = "a" + line;  // 81 bytes: 'a' then 40 syllables
    write_file("e", head(h) + rev(line) + "\r\n");
    ReSay();
    ASSERT_EQ(LoadNewMaru("e"), 0);
    ASSERT_EQ(text().size(), 2u);
    EXPECT_EQ(text()[0], line.substr(0, 61));
    EXPECT_EQ(text()[1], line.substr(61));
}

TEST(EntryFile, AnyHeadOf167BytesIsAcceptedAndShorterIsRefused) {
    setup();
    std::string garbage(167, '\xEE');
    write_file("g", garbage);
    set_text({"kept"});
    ReSay();
    ASSERT_EQ(LoadNewMaru("g"), 0);
    EXPECT_TRUE(text().empty());
    EXPECT_EQ(static_cast<unsigned char>(NewMaru.title[0]), 0xEE);

    // Too short, or missing: a message box, and the current entry stays as it was.
    for (const char* name : {"short", "missing"}) {
        if (std::string(name) == "short") write_file("short", std::string(160, 'a'));
        set_text({"my line"});
        std::strcpy(NewMaru.title, "mine");
        keys("{Enter}");
        EXPECT_EQ(LoadNewMaru(name), -1) << name;
        EXPECT_EQ(text(), std::vector<std::string>{"my line"}) << name;
        EXPECT_STREQ(NewMaru.title, "mine") << name;
    }
}

TEST(EntryFile, FullTableRoundTripsAndLongFilesStopAt501Lines) {
    setup();
    init_title();
    std::vector<std::string> lines;
    for (int i = 0; i < kMaxLines; ++i) {
        std::string s;
        for (int j = 0; j < kLineMax; ++j) s.push_back(char(j % 2 ? 0x61 + (i + j) % 26 : 0x88 + i % 100));
        lines.push_back(s);
    }
    set_text(lines);
    NewMaru.number = 501;
    ASSERT_EQ(SaveNewMaru("full"), 0);
    EXPECT_EQ(read_file("full").size(), kEntryBody + 501u * 64u);
    NEWMARU kept = NewMaru;
    ReSay();
    ASSERT_EQ(LoadNewMaru("full"), 0);
    EXPECT_EQ(text(), lines);
    EXPECT_EQ(std::memcmp(&NewMaru, &kept, sizeof kept), 0);

    // A file of 600 lines fills the table and leaves the rest unread.
    std::string body;
    for (int i = 0; i < 600; ++i) body += std::to_string(i) + "\r\n";
    write_file("long", head(kept) + body);
    ReSay();
    ASSERT_EQ(LoadNewMaru("long"), 0);
    ASSERT_EQ(line_count(), kMaxLines);
    EXPECT_EQ(text().back(), rev("500"));
}

TEST(EntryNames, DigitsReadIndexCenturyYearMonthDay) {
    struct Case { int y, m, d, k; const char* name; } cases[] = {
        {1996, 5, 7, 1, "19960507"}, {1996, 5, 7, 2, "29960507"}, {1996, 5, 7, 9, "99960507"},
        {2001, 1, 3, 1, "10010103"}, {2001, 1, 3, 9, "90010103"}, {1999, 12, 31, 1, "19991231"},
        {2000, 1, 1, 1, "10000101"}, {1997, 3, 14, 1, "19970314"},
    };
    for (const Case& c : cases) EXPECT_EQ(entry_name(entry_number(c.y, c.m, c.d, c.k)), c.name);
}

TEST(EntryNames, PathsAndTheFreeIndex) {
    setup();
    EXPECT_EQ(entry_path(1998, 6, 1, 1), "DATA/19980601");
    write_file("DATA/19980601", "");
    write_file("DATA/29980601", "");
    EXPECT_EQ(free_entry_index(1998, 6, 1), 3);
    EXPECT_EQ(entry_name(entry_number(1998, 6, 1, 3)).substr(0, 2), "39");
    for (int k = 3; k <= 9; ++k) write_file(entry_path(1998, 6, 1, k), "");
    EXPECT_EQ(free_entry_index(1998, 6, 1), 0);
    // Case does not matter when testing, as on DOS.
    EXPECT_EQ(fexists("data/19980601"), 1);
    EXPECT_EQ(fexists("DATA/19980602"), 0);

    config_data.data_directory[0] = 0;
    EXPECT_EQ(entry_path(1998, 6, 1, 1), "19980601");
    std::strcpy(config_data.data_directory, "/abs/dir/");
    EXPECT_EQ(diary_path("10000101"), "/abs/dir/10000101");
    std::strcpy(config_data.data_directory, "D\\SUB");
    EXPECT_EQ(diary_path("n"), "D\\SUB/n");
}

TEST(EntryFile, StoreCreatesAMissingDiaryDirectoryOwnerOnly) {
    setup();
    std::strcpy(config_data.data_directory, "NEW/DEEP");
    set_text({"x"});
    ASSERT_EQ(SaveNewMaru(entry_path(1997, 3, 30, 1).c_str()), 0);
    struct stat st;
    ASSERT_EQ(::stat("NEW/DEEP", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(read_file("NEW/DEEP/19970330").size(), kEntryBody + 3);
}

TEST(EntryFile, FailedStoreShowsTheErrorAndKeepsTheText) {
    setup();
    write_file("plain", "not a directory");
    set_text({"one", "two"});
    std::strcpy(NewMaru.title, "t");
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) screen::pixels[y][x] = uint8_t((x / 3 + y) % 200 + 20);
    keys("{shot store_failed}{Enter}");
    EXPECT_EQ(SaveNewMaru("plain/19970330"), -1);
    EXPECT_EQ(text(), (std::vector<std::string>{"one", "two"}));
    EXPECT_FALSE(testing_support::host().pending());  // the box waited for its key
    EXPECT_EQ(read_file("plain"), "not a directory");
    // Its three lines read on their own strips, whatever lies under the box.
    const std::string shot = testing_support::shot_path("store_failed");
    for (int row = 0; row < 3; ++row) {
        std::set<int> seen;
        for (int y = 209 + 17 * row; y < 225 + 17 * row; ++y)
            for (int x = 129; x < 129 + 47 * 8; ++x) seen.insert(testing_support::png_index(shot, x, y));
        EXPECT_EQ(seen, (std::set<int>{15, 126})) << "row " << row;
    }
}

// Random files never read past their end, never overflow a line and never exceed the table.
TEST(EntryFuzz, RandomFilesLoadWithinBounds) {
    setup();
    std::mt19937 rng(fuzz::seed(6));
    const char alphabet[] = {'\r', '\n', 'a', '\x88', '\x61', '\0', '\x1A', '\xFF'};
    for (int iter = 0; iter < fuzz::rounds(1500); ++iter) {
        size_t n = std::uniform_int_distribution<size_t>(0, iter % 10 == 0 ? 40000 : 600)(rng);
        std::string s(n, 0);
        bool structured = iter % 2;
        for (char& c : s) c = structured ? alphabet[rng() % sizeof alphabet] : char(rng());
        write_file("f", s);
        ReSay();
        keys("{Enter}");
        int r = LoadNewMaru("f");
        testing_support::clear_keys();
        ASSERT_EQ(r, n < 167 ? -1 : 0) << iter;
        int count = line_count();
        ASSERT_LE(count, kMaxLines);
        for (int i = 0; i < count; ++i) ASSERT_LE(std::strlen(QD_Line[i]), size_t(kLineMax));
        for (int i = count; i < kMaxLines; ++i) ASSERT_EQ(QD_Line[i], nullptr);
    }
}

// Every entry file goes through entry_read and entry_write: with the diary's key
// held the file on disk is sealed and reads back whole; a sealed file that does
// not open, or one read without the key, has a result of its own.
TEST(EntryFile, TheOneReaderAndWriterSealWhileAKeyIsHeld) {
    setup();
    EntryFile e;
    std::strcpy(e.head.title, "sealed");
    e.lines = {J("비밀"), "two"};
    const std::string plain = entry_image(e);
    std::string key(32, '\x5a');
    crypto::hold(crypto::Secret(key.data(), key.size()), crypto::State::On);
    ASSERT_EQ(entry_write("DATA/19970330", e), kEntryOk);
    EntryBatch batch;
    ASSERT_TRUE(batch.add("DATA/29970330", e));
    ASSERT_EQ(batch.commit(), 0);
    for (const char* name : {"DATA/19970330", "DATA/29970330"}) {
        const std::string disk = read_file(name);
        EXPECT_TRUE(crypto::is_sealed(disk)) << name;
        EXPECT_EQ(disk.find("two"), std::string::npos) << name;
        EntryFile back;
        ASSERT_EQ(entry_read(name, back), kEntryOk) << name;
        EXPECT_EQ(entry_image(back), plain) << name;
    }
    ASSERT_EQ(LoadNewMaru("DATA/19970330"), 0);
    EXPECT_EQ(text(), e.lines);
    // a sealed file changed on disk does not open
    std::string bytes = read_file("DATA/29970330");
    bytes[bytes.size() / 2] ^= 1;
    write_file("DATA/29970330", bytes);
    EntryFile back;
    EXPECT_EQ(entry_read("DATA/29970330", back), kEntryDamaged);
    crypto::forget();
    EXPECT_EQ(entry_read("DATA/19970330", back), kEntryLocked);
    write_file("DATA/39970330", plain);
    ASSERT_EQ(entry_read("DATA/39970330", back), kEntryOk);
    EXPECT_EQ(entry_image(back), plain);
}
