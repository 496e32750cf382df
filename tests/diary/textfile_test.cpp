// Plain text files: the writer, the reader's line rules, the encodings, the commands.
#include <gtest/gtest.h>
#include <unistd.h>

#include <random>

#include "common.h"
#include "diary/textfile.h"
#include "platform/dos.h"

using namespace diarytest;
using testing_support::keys;
using testing_support::read_file;
using testing_support::write_file;

TEST(TextSave, LinesWithCrLfAndTheTitleLeftOut) {
    setup();
    std::strcpy(NewMaru.title, "title");
    set_text({"a", "", "b"});
    ASSERT_EQ(SaveText("t.txt"), 0);
    EXPECT_EQ(read_file("t.txt"), std::string("a\r\n\r\nb\r\n"));
    set_text({});
    ASSERT_EQ(SaveText("e.txt"), 0);
    EXPECT_EQ(read_file("e.txt"), "");
}

TEST(TextLoad, LineRules) {
    setup();
    std::string s60(60, 's');
    std::string hangul31;
    for (int i = 0; i < 31; ++i) hangul31 += J("가");
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"CR LF between lines", "ab\r\nc", {"ab", "c"}},
        {"a final line break gives an empty last line", "ab\r\n", {"ab", ""}},
        {"an empty file gives one empty line", "", {""}},
        {"100 bytes without a break", std::string(100, 'x'), {std::string(62, 'x'), std::string(38, 'x')}},
        {"exactly 62 bytes then a break", std::string(62, 'x') + "\n", {std::string(62, 'x'), ""}},
        {"exactly 62 bytes then CR LF", std::string(62, 'x') + "\r\nb", {std::string(62, 'x'), "b"}},
        {"exactly 62 bytes at the end", std::string(62, 'x'), {std::string(62, 'x')}},
        {"a syllable over the edge goes whole to the next line", "a" + hangul31 + "b",
         {"a" + hangul31.substr(0, 60), hangul31.substr(60) + "b"}},
        {"a syllable ending on the edge stays", hangul31.substr(0, 60) + "ab" + hangul31.substr(0, 2),
         {hangul31.substr(0, 60) + "ab", hangul31.substr(0, 2)}},
        {"TAB is six spaces", "\tz", {"      z"}},
        {"TAB near the end fills the line", s60 + "\tz", {s60 + "  ", "z"}},
        {"0x1A ends the file", "a\r\nb\x1A" "c\r\nd", {"a", "b"}},
        {"lone CR drops the next byte", "a\rXb", {"a", "b"}},
        {"CR at the end", "a\r", {"a", ""}},
        {"LF alone", "a\nb", {"a", "b"}},
        {"0xFF ends the text", "a\r\nb\xFFmore", {"a", "b"}},
        {"NUL is kept in the line", std::string("a\0b\nc", 5), {"a", "c"}},
    };
    for (const Case& c : cases) {
        write_file("in.txt", c.bytes);
        ASSERT_EQ(LoadText("in.txt"), 0) << c.what;
        EXPECT_EQ(text(), c.lines) << c.what;
    }
    // More than 501 lines: the table is filled and the rest left unread.
    std::string many;
    for (int i = 0; i < 700; ++i) many += std::to_string(i) + "\n";
    write_file("in.txt", many);
    ASSERT_EQ(LoadText("in.txt"), 0);
    EXPECT_EQ(line_count(), kMaxLines);
    EXPECT_EQ(text().back(), "500");
}

TEST(TextLoad, FullLinesSavedAndLoadedBackAreTheSameText) {
    setup();
    std::string syllables;
    for (int i = 0; i < 31; ++i) syllables += J("가");
    std::vector<std::string> lines = {std::string(62, 'a'), syllables, "", "x" + syllables.substr(0, 60) + "y",
                                      std::string(62, 'b')};
    set_text(lines);
    ASSERT_EQ(SaveText("full.txt"), 0);
    ReSay();
    ASSERT_EQ(LoadText("full.txt"), 0);
    lines.push_back("");  // the file ends with a line break
    EXPECT_EQ(text(), lines);
}

TEST(TextLoad, JohabUtf8AndCp949LoadAsJohabAndSaveBack) {
    setup();
    const std::string johab = J("오늘은 좋은 날, 일기를 쓴다.");
    const std::string utf8 = "오늘은 좋은 날, 일기를 쓴다.";
    // The same text in CP949 (EUC-KR), as bytes.
    const std::string cp949 = "\xBF\xC0\xB4\xC3\xC0\xBA \xC1\xC1\xC0\xBA \xB3\xAF, \xC0\xCF\xB1\xE2\xB8\xA6 \xBE\xB4\xB4\xD9.";
    struct Case { const char* what; std::string bytes; } cases[] = {
        {"johab", johab}, {"utf-8", utf8}, {"cp949", cp949}, {"utf-8 with BOM-less CRLF", utf8 + "\r\n" + utf8},
    };
    for (const Case& c : cases) {
        write_file("in.txt", c.bytes);
        set_text({"old"});
        ASSERT_EQ(LoadText("in.txt"), 0) << c.what;
        ASSERT_EQ(text()[0], johab) << c.what;
        ASSERT_EQ(SaveText("out.txt"), 0);
        std::string want = johab + "\r\n";
        if (text().size() == 2) want += johab + "\r\n";
        EXPECT_EQ(read_file("out.txt"), want) << c.what;
    }
    // What Johab cannot hold becomes "?"; plain ASCII and invalid bytes load as they are.
    write_file("in.txt", "a\xF0\x9F\x98\x80" "b " "\xE2\x82\xAC");
    ASSERT_EQ(LoadText("in.txt"), 0);
    EXPECT_EQ(text()[0].substr(0, 3), "a?b");
    write_file("in.txt", "\x80\x80\x41");
    ASSERT_EQ(LoadText("in.txt"), 0);
    EXPECT_EQ(text()[0], "\x80\x80\x41");
}

TEST(TextLoad, AFileThatCannotBeReadKeepsTheText) {
    setup();
    set_text({"mine"});
    keys("{Enter}");
    EXPECT_EQ(LoadText("no-such-file.txt"), -1);
    EXPECT_EQ(text(), std::vector<std::string>{"mine"});
    EXPECT_FALSE(testing_support::host().pending());
}

TEST(TextCommands, LoadPicksFromTheListAndSaveWritesTheTypedName) {
    setup();
    set_text({"mine"});
    keys("{Esc}");
    Enter_The_Sandman();
    EXPECT_EQ(text(), std::vector<std::string>{"mine"});

    ::mkdir("pick", 0700);
    write_file("pick/one.txt", "from the file\r\n");
    ASSERT_EQ(::chdir("pick"), 0);
    
    // ".", "..", then the file; "mine" is not stored, so the program asks first:
    // the second answer loads without storing.
    keys("{shot textlist}{Down}{Down}{Enter}{Down}{Enter}");
    Enter_The_Sandman();
    ASSERT_EQ(::chdir(".."), 0);
    EXPECT_EQ(text(), (std::vector<std::string>{"from the file", ""}));

    keys("{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}saved.txt{shot textsave}{Enter}");
    Master_Of_Puppets(2);
    EXPECT_EQ(read_file("saved.txt"), "from the file\r\n\r\n");
    EXPECT_EQ(_CW->forecolor, 15);
}

TEST(TextFuzz, RandomFilesLoadWithinBounds) {
    setup();
    std::mt19937 rng(44);
    const char alphabet[] = {'\r', '\n', '\t', 'a', '\x88', '\x61', '\0', '\x1A', '\xFF', '\xEC', '\x95', '\xB0', '\xC0'};
    for (int iter = 0; iter < 1500; ++iter) {
        size_t n = std::uniform_int_distribution<size_t>(0, iter % 20 == 0 ? 300000 : 500)(rng);
        std::string s(n, 0);
        for (char& c : s) c = iter % 2 ? alphabet[rng() % sizeof alphabet] : char(rng());
        write_file("f.txt", s);
        ASSERT_EQ(LoadText("f.txt"), 0);
        int count = line_count();
        ASSERT_GE(count, 1);
        ASSERT_LE(count, kMaxLines);
        for (int i = 0; i < count; ++i) ASSERT_LE(std::strlen(QD_Line[i]), size_t(kLineMax));
    }
}
