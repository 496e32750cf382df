// Plain text files: the writer, the reader's line rules, the encodings, the commands.
#include <gtest/gtest.h>
#include "tests/support/fuzz.h"
#include <unistd.h>

#include <iconv.h>

#include <random>

#include "common.h"
#include "diary/own_files.h"
#include "diary/textfile.h"
#include "diary/today.h"
#include "platform/dos.h"
#include "platform/encoding.h"
#include "platform/screen.h"

// GCC 12 warns falsely on "text" + std::string at -O2 (GCC bug 105329)
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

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
        {"lone CR ends the line and drops nothing", "a\rXb\rc", {"a", "Xb", "c"}},
        {"CR CR LF is one break", "a\r\r\nb", {"a", "b"}},
        {"a full line then a lone CR", std::string(62, 'x') + "\rb", {std::string(62, 'x'), "b"}},
        {"CR at the end", "a\r", {"a", ""}},
        {"LF alone", "a\nb", {"a", "b"}},
        {"0xFF ends the text", "a\r\nb\xFFmore", {"a", "b"}},
        {"NUL is left out, the rest of its line kept", std::string("a\0b\nc", 5), {"ab", "c"}},
    };
    for (const Case& c : cases) {
        write_file("in.txt", c.bytes);
        TextLeft left;
        ASSERT_EQ(text_load("in.txt", left), 0) << c.what;
        EXPECT_EQ(text(), c.lines) << c.what;
    }
    // More than 501 lines: the table is filled and the rest left unread.
    std::string many;
    for (int i = 0; i < 700; ++i) many += std::to_string(i) + "\n";
    write_file("in.txt", many);
    keys("{Enter}");  // the box saying what was left
    ASSERT_EQ(LoadText("in.txt"), 0);
    EXPECT_EQ(line_count(), kMaxLines);
    EXPECT_EQ(text().back(), "500");
}

TEST(TextLoad, WhatDoesNotFitIsCountedAndToldInABox) {
    setup();
    std::string many;
    for (int i = 0; i < 700; ++i) many += std::to_string(i) + "\n";
    std::string big;  // 300 KB of 100-byte lines
    for (int i = 0; i < 3000; ++i) big += std::string(99, 'b') + "\n";
    struct Case {
        const char* what;
        std::string bytes;
        size_t lines, left_lines, left_bytes;
    } cases[] = {
        {"lines past the 501st", many, 501, 199, many.size() - many.find("501\n")},
        {"past 256 KB", big, 501, 3000 - 250, big.size() - 250 * 100 - 62},
        {"after an end mark", "a\r\nb\x1A" "c\r\nd", 2, 2, 5},
        {"one end mark at the very end goes quietly", "a\r\nb\x1A", 2, 0, 0},
        {"after 0xFF", "a\nb\xFFmore\nx", 2, 2, 7},
        {"NUL bytes", std::string("a\0\0b", 4), 1, 0, 2},
        {"a file that fits", "a\r\nb\r\n", 3, 0, 0},
    };
    for (const Case& c : cases) {
        write_file("in.txt", c.bytes);
        TextLeft left;
        ASSERT_EQ(text_load("in.txt", left), 0) << c.what;
        EXPECT_EQ(size_t(line_count()), c.lines) << c.what;
        EXPECT_EQ(left.lines, c.left_lines) << c.what;
        EXPECT_EQ(left.bytes, c.left_bytes) << c.what;
    }
    // The command says it in a box and waits for a key; a file that fits says nothing.
    write_file("in.txt", many);
    keys("{shot text_left}{Enter}");
    ASSERT_EQ(LoadText("in.txt"), 0);
    EXPECT_GT(testing_support::png_index(testing_support::shot_path("text_left"), 0, 0), -1);
    write_file("in.txt", "a\r\n");
    testing_support::clear_keys();
    ASSERT_EQ(LoadText("in.txt"), 0);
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

TEST(TextLoad, TheWholeFileReadsInTheEncodingThatReadsMostKorean) {
    setup();
    const std::string bom = "\xEF\xBB\xBF";
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        // Short Johab texts that are also valid CP949 (!! ??? and 큄큄 there).
        {"johab, valid cp949 too", J("미미 호호호") + std::string("\r\n") + J("코코"), {J("미미 호호호"), J("코코")}},
        {"johab, valid utf-8 too", J("호호호"), {J("호호호")}},
        {"johab lone jamo and a rare syllable", J("ㅋㅋㅋ 똠방각하 ㅠㅠ"), {J("ㅋㅋㅋ 똠방각하 ㅠㅠ")}},
        {"utf-8 byte-order mark dropped", bom + "일기\r\n장", {J("일기"), J("장")}},
        {"utf-8 byte-order mark alone", bom, {""}},
        {"utf-8 with a letter Johab lacks", "caf\xC3\xA9 일기", {"caf? " + std::string(J("일기"))}},
        {"utf-8 rare syllables", "똠방각하", {J("똠방각하")}},
        {"euc-kr", "\xBE\xC8\xB3\xE7\xC7\xCF\xBC\xBC\xBF\xE4", {J("안녕하세요")}},
        {"cp949 with an extension syllable", "\x8C\x63\xB9\xE6\xB0\xA2\xC7\xCF, \xBE\xC8\xB3\xE7",
         {J("똠방각하, 안녕")}},
        {"cp949 with bytes that are no cp949", "\xBE\xC8\xB3\xE7\x80\xC7\xCF", {J("안녕") + std::string("?") + J("하")}},
    };
    for (const Case& c : cases) {
        write_file("in.txt", c.bytes);
        ASSERT_EQ(LoadText("in.txt"), 0) << c.what;
        EXPECT_EQ(text(), c.lines) << c.what;
    }
    // The table of common syllables is the 2,350 of KS X 1001.
    int common = 0;
    for (uint32_t cp = 0xAC00; cp <= 0xD7A3; ++cp) common += johab::common_syllable(cp);
    EXPECT_EQ(common, 2350);
    EXPECT_TRUE(johab::common_syllable(U'가'));
    EXPECT_FALSE(johab::common_syllable(U'똠'));
}

namespace {
std::string iconv_bytes(const std::string& in, const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1)) return "";
    std::string src = in, out(in.size() * 4 + 8, 0);
    char* ip = src.data();
    char* op = out.data();
    size_t il = src.size(), ol = out.size();
    size_t r = iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    if (r == size_t(-1)) return "";
    out.resize(out.size() - ol);
    return out;
}

// Random diary texts as the editor makes them: lines of at most 62 bytes of
// Hangul words (syllables from all 11,172, mostly the common ones), ASCII
// words and punctuation; some texts a word or two, some many lines.
class TextMaker {
public:
    explicit TextMaker(unsigned seed) : rng_(seed) {
        for (uint32_t cp = 0xAC00; cp <= 0xD7A3; ++cp)
            if (johab::common_syllable(cp)) common_.push_back(cp);
    }
    std::vector<std::string> text() {
        syllables = rare = 0;
        int kind = pick(20);
        bool shortish = kind < 5;
        int lines = shortish ? 1 : 1 + pick(kind == 19 ? 120 : 12);
        std::vector<std::string> t;
        for (int i = 0; i < lines; ++i) t.push_back(pick(8) == 0 ? "" : line(shortish ? 1 + pick(3) : 1 + pick(12)));
        if (pick(2)) t.push_back("");  // the editor's line left empty at ESC
        return t;
    }
    int syllables = 0, rare = 0;  // in the last text

private:
    int pick(int n) { return int(rng_() % unsigned(n)); }
    std::string syllable() {
        uint32_t cp = pick(10) ? common_[size_t(pick(int(common_.size())))] : 0xAC00 + uint32_t(pick(11172));
        ++syllables;
        rare += !johab::common_syllable(cp);
        uint16_t j = johab::from_unicode(cp);
        return {char(j >> 8), char(j & 0xFF)};
    }
    std::string word() {
        static const char kPunct[] = ".,!?~-()'\"%:;";
        std::string w;
        int kind = pick(10);
        if (kind < 7) {
            for (int n = 1 + pick(5); n > 0; --n) w += syllable();
        } else if (kind < 9) {
            for (int n = 1 + pick(8); n > 0; --n) w += char(pick(3) ? 'a' + pick(26) : '0' + pick(10));
        }
        if (kind == 9 || pick(5) == 0) w += kPunct[pick(sizeof kPunct - 1)];
        return w;
    }
    std::string line(int words) {
        std::string l;
        for (int i = 0; i < words; ++i) {
            std::string w = word();
            if (l.size() + w.size() + (l.empty() ? 0 : 1) > size_t(kLineMax)) break;
            if (!l.empty()) l += ' ';
            l += w;
        }
        return l;
    }
    std::mt19937 rng_;
    std::vector<uint32_t> common_;
};
}  // namespace

TEST(TextLoad, WhatIsSavedLoadsBackByteForByteAndSavesTheSame) {
    setup();
    TextMaker maker(1997);
    int johab_checked = 0, utf8_checked = 0, cp949_checked = 0;
    for (int iter = 0; iter < 3000; ++iter) {
        std::vector<std::string> lines = maker.text();
        set_text(lines);
        const std::string saved = text_image(current_entry());
        text_parse(text_as_johab(saved));
        // The reader makes the empty line after the last line break.
        std::vector<std::string> want = lines;
        if (want.empty() || !want.back().empty()) want.push_back("");
        // A text of a few syllables, some of them rare, can be the very bytes
        // of a text of common syllables in CP949, and reads better so.
        bool few = maker.syllables < 8;
        if (!few || maker.rare == 0) {
            ASSERT_EQ(text(), want) << "text " << iter;
            ASSERT_EQ(text_image(current_entry()), saved) << "text " << iter;
            ++johab_checked;
        }

        // The same text from elsewhere, in UTF-8 and in CP949. A text of a few
        // syllables can read as well in Johab, which wins such a tie.
        if (few) continue;
        std::string utf8 = johab::to_utf8(saved);
        text_parse(text_as_johab(utf8));
        ASSERT_EQ(text(), want) << "utf-8 text " << iter;
        ++utf8_checked;
        std::string cp949 = iconv_bytes(utf8, "CP949", "UTF-8");
        ASSERT_FALSE(cp949.empty()) << iter;
        text_parse(text_as_johab(cp949));
        ASSERT_EQ(text(), want) << "cp949 text " << iter;
        ++cp949_checked;
    }
    EXPECT_GT(johab_checked, 2800);
    EXPECT_GT(utf8_checked, 1500);
    EXPECT_GT(cp949_checked, 1500);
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
    EXPECT_EQ(read_file("saved.txt"), "from the file\r\n");
    EXPECT_EQ(_CW->forecolor, 15);
}

TEST(TextCommands, SaveAsksBeforeWritingOverAFileAndRefusesTheDiarysOwnFiles) {
    setup();
    testing_support::write_ready_home(".", 0);
    const std::string clear = "{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}";
    set_text({"new text"});
    write_file("notes.txt", "keep me");
    for (const char* answer : {"{Enter}", "{Esc}"}) {
        keys(clear + "notes.txt{Enter}{shot save_overwrite}" + answer);
        Master_Of_Puppets(2);
        EXPECT_EQ(read_file("notes.txt"), "keep me") << answer;
        EXPECT_EQ(testing_support::host().pending(), 0u);
    }
    keys(clear + "notes.txt{Enter}{Down}{Enter}");
    Master_Of_Puppets(2);
    EXPECT_EQ(read_file("notes.txt"), "new text\r\n");

    // The diary's own files, in any letter case, in the diary directory and the
    // backups: refused with a message, whether they are there or not.
    const std::string user = read_file("yatop.kor"), settings = read_file("dalmuri.cfg");
    ::mkdir("DATA", 0700);
    ::mkdir("backups", 0700);
    write_file("DATA/19970305", "an entry");
    for (const char* name : {"yatop.kor", "YATOP.KOR", "dalmuri.cfg", "swapfile.kva", "DATA/1997030", "data/new.txt",
                             "backups/a.gz", "RECOVER.KVA", "import.kva", "diary.key", ".mrb-a1b2c3"}) {
        keys(clear + name + "{Enter}{shot save_refused}{Enter}");
        Master_Of_Puppets(2);
        EXPECT_EQ(testing_support::host().pending(), 0u) << name;
    }
    EXPECT_EQ(read_file("yatop.kor"), user);
    EXPECT_EQ(read_file("dalmuri.cfg"), settings);
    EXPECT_EQ(read_file("DATA/19970305"), "an entry");
    for (const char* made : {"SWAPFILE.KVA", "DATA/1997030", "DATA/new.txt", "backups/a.gz", "RECOVER.KVA",
                             "IMPORT.KVA", "diary.key", ".mrb-a1b2c3"})
        EXPECT_FALSE(dos::exists(made)) << made;
    // Names that only look alike are the user's.
    ::mkdir("sub", 0700);
    for (const char* name : {"sub/yatop.kor", "DATA.TXT", "backups.txt", "19970305"}) EXPECT_FALSE(is_own_file(name)) << name;
    // A diary kept in the home itself: its entry files there are its own.
    config_data.data_directory[0] = 0;
    EXPECT_TRUE(is_own_file("19970305"));
    EXPECT_FALSE(is_own_file("notes.txt"));
}

// After a load the book page shows the loaded text as the check command shows it.
TEST(TextCommands, TheLoadedTextShowsOnTheBookPage) {
    setup();
    set_text({"the old text"});
    ::mkdir("pick", 0700);
    std::string file;
    for (int i = 1; i <= 30; ++i) file += "line " + std::to_string(i) + " " + J("가나다") + "\r\n";
    write_file("pick/new.txt", file);
    ASSERT_EQ(::chdir("pick"), 0);
    keys("{Down}{Down}{Enter}{Down}{Enter}");  // the file, then load without storing
    Enter_The_Sandman();
    ASSERT_EQ(::chdir(".."), 0);
    ASSERT_EQ(text()[0], "line 1 " + std::string(J("가나다")));
    const std::vector<uint8_t> loaded(&screen::pixels[0][0], &screen::pixels[0][0] + sizeof screen::pixels);

    // The check command's first page, taken while it waits.
    Change_Font();
    _CW->forecolor = Return_font_color();
    keys("{shot check_page}{Enter}{Enter}");
    See2();
    const std::string shot = testing_support::shot_path("check_page");
    int text_pixels = 0;
    for (int y = kTextY1; y <= kTextY2; ++y)
        for (int x = kTextX1; x <= kTextX2; ++x) {
            const int p = loaded[size_t(y) * 640 + size_t(x)];
            ASSERT_EQ(p, testing_support::png_index(shot, x, y)) << x << "," << y;
            text_pixels += p == Return_font_color();
        }
    EXPECT_GT(text_pixels, 1000);
}

TEST(TextFuzz, RandomFilesLoadWithinBounds) {
    setup();
    std::mt19937 rng(fuzz::seed(44));
    const char alphabet[] = {'\r', '\n', '\t', 'a', '\x88', '\x61', '\0', '\x1A', '\xFF', '\xEC', '\x95', '\xB0', '\xC0'};
    for (int iter = 0; iter < fuzz::rounds(1500); ++iter) {
        size_t n = std::uniform_int_distribution<size_t>(0, iter % 20 == 0 ? 300000 : 500)(rng);
        std::string s(n, 0);
        for (char& c : s) c = iter % 2 ? alphabet[rng() % sizeof alphabet] : char(rng());
        write_file("f.txt", s);
        TextLeft left;
        ASSERT_EQ(text_load("f.txt", left), 0);
        // nothing goes untold: a file of plain letters and line breaks loads whole
        const bool plain = s.find_first_of(std::string("\0\x1A\xFF", 3)) == std::string::npos && n < 2000;
        if (plain && johab::valid(s)) {
            ASSERT_EQ(left.bytes, 0u) << iter;
        }
        int count = line_count();
        ASSERT_GE(count, 1);
        ASSERT_LE(count, kMaxLines);
        for (int i = 0; i < count; ++i) ASSERT_LE(std::strlen(QD_Line[i]), size_t(kLineMax));
    }
}
