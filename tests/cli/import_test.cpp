// The import command: line cutting, full days, dry runs, encodings and the formats
// of other diaries (from fixtures written after their documentation).
#include <gtest/gtest.h>
#include <iconv.h>

#include "common.h"

using namespace clitest;
using testing_support::fresh_home;
using testing_support::write_file;

namespace {
std::vector<std::string> lines_of(const std::string& path) {
    EntryFile e;
    if (entry_read(path.c_str(), e) != kEntryOk) return {"(unreadable)"};
    return e.lines;
}

std::string title_of(const std::string& path) {
    EntryFile e;
    entry_read(path.c_str(), e);
    return entry_title(e.head);
}

std::string cp949(const std::string& utf8) {
    iconv_t cd = iconv_open("CP949", "UTF-8");
    std::string out(utf8.size() * 2, '\0');
    char* ip = const_cast<char*>(utf8.data());
    char* op = out.data();
    size_t il = utf8.size(), ol = out.size();
    iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    out.resize(out.size() - ol);
    return out;
}
}  // namespace

TEST(ImportCommand, LongLinesAreCutBetweenWordsOrSyllables) {
    std::string src = fresh_home();
    std::string words = "one two three four five six seven eight nine ten eleven twelve thirteen";
    std::string syllables;
    for (int i = 0; i < 40; ++i) syllables += "가";
    struct Case {
        std::string line;
        std::vector<std::string> want;  // UTF-8
    } cases[] = {
        {words, {"one two three four five six seven eight nine ten eleven ", "twelve thirteen"}},
        {syllables, {std::string(syllables, 0, 31 * 3), std::string(syllables, 0, 9 * 3)}},
        {std::string(61, 'a') + "나", {std::string(61, 'a'), "나"}},
        {"\tx", {"      x"}},
        {std::string(62, 'b'), {std::string(62, 'b')}},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string home = src + "/h" + std::to_string(n++);
        write_file(src + "/in.txt", c.line + "\n");
        Result r = run({"import", "--home", home, "--date", "2001-02-03", src + "/in.txt"}, src);
        ASSERT_EQ(r.code, 0) << r.err;
        std::vector<std::string> want;
        for (const std::string& w : c.want) want.push_back(jb(w.c_str()));
        EXPECT_EQ(lines_of(home + "/DATA/10010203"), want) << c.line;
    }
}

TEST(ImportCommand, TextPastTheLastLineGoesOnInTheNextEntryAndFullDaysAreReported) {
    std::string home = fresh_home();
    for (int k = 1; k <= 7; ++k) put_entry(home, std::to_string(k) + "9970305", "있던", {"x"});
    std::string md = "# 1997-03-05 1 긴 글\n\n";
    for (int i = 0; i < 600; ++i) md += "줄 " + std::to_string(i) + "\n";
    md += "\n# 1997-03-05 1 넘침\n\n하나\n\n# 1997-03-06 1 다음날\n\n둘\n\n";
    write_file("in.md", md);
    auto before = files(home);
    Result dry = run({"import", "--dry-run", "in.md"}, home);
    EXPECT_EQ(dry.code, 1);
    EXPECT_EQ(files(home), before) << "a dry run writes nothing";
    EXPECT_EQ(dry.out, "would write 1997-03-05 8 긴 글 (501 lines)\nwould write 1997-03-05 9 긴 글 (99 lines)\n"
                       "would write 1997-03-06 1 다음날 (1 line)\n");

    Result r = run({"import", "in.md"}, home);
    EXPECT_EQ(r.code, 1);
    // the daily backup ran first
    auto after = files(home);
    size_t archives = 0;
    for (const auto& [name, bytes] : after) archives += name.rfind("backups/marubyeol-", 0) == 0;
    EXPECT_EQ(archives, 1u);
    EXPECT_EQ(r.out, "wrote 1997-03-05 8 긴 글 (501 lines)\nwrote 1997-03-05 9 긴 글 (99 lines)\n"
                     "wrote 1997-03-06 1 다음날 (1 line)\n");
    EXPECT_NE(r.err.find("1997-03-05: no free index for \"넘침\""), std::string::npos) << r.err;
    auto l8 = lines_of(home + "/DATA/89970305"), l9 = lines_of(home + "/DATA/99970305");
    ASSERT_EQ(l8.size(), 501u);
    ASSERT_EQ(l9.size(), 99u);
    EXPECT_EQ(l9.front(), jb("줄 501"));
    EXPECT_EQ(title_of(home + "/DATA/99970305"), jb("긴 글"));
    EXPECT_EQ(lines_of(home + "/DATA/19970306"), std::vector<std::string>{jb("둘")});

    // an entry that needs two indexes where one is left writes nothing of itself
    std::string home2 = fresh_home();
    for (int k = 1; k <= 8; ++k) put_entry(home2, std::to_string(k) + "9970305", "있던", {"x"});
    write_file("in.md", md);
    auto before2 = files(home2 + "/DATA");
    EXPECT_EQ(run({"import", "in.md"}, home2).code, 1);
    auto after2 = files(home2 + "/DATA");
    // the long one is not written; the short one after it takes the last index
    EXPECT_EQ(after2.size(), before2.size() + 2);
    EXPECT_EQ(title_of(home2 + "/DATA/99970305"), jb("넘침"));
    EXPECT_EQ(after2.count("19970306"), 1u);
}

TEST(ImportCommand, Cp949AndJohabReadAsUtf8) {
    std::string md = "# 2001-01-03 1 새해 첫날\n\n떡국을 먹었다.\n똠방각하 뷁\n\n";
    std::string src = fresh_home();
    write_file(src + "/utf8.md", md);
    write_file(src + "/cp949.md", cp949(md));
    write_file(src + "/johab.md", johab::from_utf8(md));
    std::map<std::string, std::string> want;
    for (const char* f : {"utf8.md", "cp949.md", "johab.md"}) {
        std::string home = src + "/" + f + ".home";
        Result r = run({"import", "--home", home, src + "/" + f}, src);
        ASSERT_EQ(r.code, 0) << f << r.err;
        auto got = files(home + "/DATA");
        if (want.empty()) want = got;
        EXPECT_EQ(got, want) << f;
    }
    EXPECT_EQ(lines_of(src + "/utf8.md.home/DATA/10010103"),
              (std::vector<std::string>{jb("떡국을 먹었다."), jb("똠방각하 뷁")}));
}

TEST(ImportCommand, JrnlJsonExport) {
    // jrnl --export json: {"tags": {...}, "entries": [{"title", "body", "date", "time", "tags", "starred"}]}
    std::string home = fresh_home();
    write_file("jrnl.json", R"({
  "tags": {"@work": 1},
  "entries": [
    {"title": "Meeting with \"Kim\"", "body": "Talked about the plan.\nThen lunch \ud55c\uc2dd.\n",
     "date": "2023-08-21", "time": "09:01", "tags": ["@work"], "starred": false},
    {"title": "A title that is far too long for the diary's header", "body": "",
     "date": "2023-08-22", "time": "14:42", "tags": [], "starred": true}
  ]
})");
    Result r = run({"import", "jrnl.json"}, home);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(title_of(home + "/DATA/10230821"), "Meeting with \"Kim\"");
    EXPECT_EQ(lines_of(home + "/DATA/10230821"),
              (std::vector<std::string>{"Talked about the plan.", jb("Then lunch 한식.")}));
    // a title too long for the header is cut there and kept whole as the first line
    EXPECT_EQ(title_of(home + "/DATA/10230822"), "A title that is far too long for t");
    EXPECT_EQ(lines_of(home + "/DATA/10230822"),
              std::vector<std::string>{"A title that is far too long for the diary's header"});
}

TEST(ImportCommand, RedNotebookMonthFiles) {
    // A RedNotebook data folder: YYYY-MM.txt, a YAML mapping of days to {text: ...}
    std::string home = fresh_home();
    std::string dir = home + "/rednotebook";
    std::filesystem::create_directories(dir);
    write_file(dir + "/2010-05.txt",
               "1: {text: 'Plain flow text, it''s quoted'}\n"
               "2:\n"
               "  Ideas: {Paint the fence: null}\n"
               "  text: 'First line\n"
               "\n"
               "    second line\n"
               "    folded on'\n"
               "3: {text: \"\\uD55C\\uAE00 \\\"double\\\"\\n next\"}\n"
               "4:\n"
               "  text: |-\n"
               "    literal one\n"
               "      indented two\n"
               "\n"
               "    after blank\n"
               "5: {Work: {Meeting: null}}\n"
               // a plain text folded over lines, as a YAML writer wraps a long one
               "6:\n"
               "  text: a plain text that a writer\n"
               "    wrapped onto the next line # and a comment\n"
               "7: {text: a flow text that goes\n"
               "    on here, Work: null}\n");
    // a month file from Windows: a byte-order mark and CR LF line ends
    write_file(dir + "/2010-06.txt", "\xEF\xBB\xBF" "29:\r\n  text: |-\r\n    one\r\n\r\n    two\r\n"
                                     "30: {text: 'June\r\n\r\n    July'}\r\n");
    write_file(dir + "/notes.cfg", "not a month\n");
    Result r = run({"import", "--home", home, dir}, home);
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    EXPECT_EQ(lines_of(home + "/DATA/10100501"), std::vector<std::string>{"Plain flow text, it's quoted"});
    EXPECT_EQ(lines_of(home + "/DATA/10100502"), (std::vector<std::string>{"First line", "second line folded on"}));
    EXPECT_EQ(lines_of(home + "/DATA/10100503"), (std::vector<std::string>{jb("한글 \"double\""), " next"}));
    EXPECT_EQ(lines_of(home + "/DATA/10100504"),
              (std::vector<std::string>{"literal one", "  indented two", "", "after blank"}));
    EXPECT_FALSE(std::filesystem::exists(home + "/DATA/10100505")) << "a day with no text";
    EXPECT_EQ(lines_of(home + "/DATA/10100506"), std::vector<std::string>{"a plain text that a writer wrapped onto the next line"});
    EXPECT_EQ(lines_of(home + "/DATA/10100507"), std::vector<std::string>{"a flow text that goes on here"});
    EXPECT_EQ(lines_of(home + "/DATA/10100629"), (std::vector<std::string>{"one", "", "two"}));
    EXPECT_EQ(lines_of(home + "/DATA/10100630"), (std::vector<std::string>{"June", "July"}));
}

TEST(ImportCommand, BadInputWritesNothing) {
    std::string home = fresh_home();
    write_file("good.md", "# 1997-03-05 1 a\n\nx\n\n");
    write_file("baddate.md", "# 1997-02-30 1 a\n\nx\n\n");
    write_file("plain.txt", "just text\n");
    write_file("broken.json", "{\"entries\": [{\"title\": \"x\"}]}");
    auto before = files(home);
    for (auto args : std::vector<std::vector<std::string>>{{"import"},
                                                           {"import", "good.md", "missing.md"},
                                                           {"import", "good.md", "baddate.md"},
                                                           {"import", "good.md", "plain.txt"},
                                                           {"import", "good.md", "broken.json"},
                                                           {"import", "--date", "1997-13-01", "plain.txt"},
                                                           {"import", "--dryrun", "good.md"}}) {
        Result r = run(args, home);
        EXPECT_EQ(r.code, 2) << args.back();
        EXPECT_FALSE(r.err.empty()) << args.back();
        EXPECT_EQ(files(home), before) << args.back();
    }
    Result r = run({"import", "--date", "1997-03-06", "plain.txt"}, home);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(lines_of(home + "/DATA/19970306"), std::vector<std::string>{"just text"});
}

TEST(ImportCommand, JsonWithAByteOrderMarkAndBadJsonNamedAsSuch) {
    std::string home = fresh_home();
    // as Windows tools write UTF-8 JSON
    write_file("bom.json", "\xEF\xBB\xBF{\"entries\": [{\"title\": \"t\", \"body\": \"b\", \"date\": \"2021-04-05\"}]}");
    Result r = run({"import", "bom.json"}, home);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(lines_of(home + "/DATA/10210405"), std::vector<std::string>{"b"});
    write_file("cut.json", "{\"entries\": [{\"title\": \"t\",");
    auto before = files(home);
    r = run({"import", "cut.json"}, home);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("not valid JSON"), std::string::npos) << r.err;
    EXPECT_EQ(files(home), before);
}

TEST(ImportCommand, CharactersTheDiaryCannotHoldAreReported) {
    std::string home = fresh_home();
    write_file("emoji.md", "# 2021-04-06 1 smile \xF0\x9F\x98\x80\n\ncaf\xC3\xA9 \xEC\x95\x88\xEB\x85\x95\n\n");
    write_file("plain.md", "# 2021-04-07 1 plain\n\n\xEC\x95\x88\xEB\x85\x95\n\n");
    write_file("jrnl.json", "{\"entries\": [{\"title\": \"\\u2603\", \"body\": \"x\", \"date\": \"2021-04-08\"}]}");
    Result r = run({"import", "--dry-run", "emoji.md", "plain.md", "jrnl.json"}, home);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("emoji.md: 2 characters"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("jrnl.json: 1 character "), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("plain.md"), std::string::npos) << r.err;
    r = run({"import", "emoji.md"}, home);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(lines_of(home + "/DATA/10210406"), std::vector<std::string>{jb("caf? 안녕")});
}

TEST(ImportCommand, TextBeforeTheFirstHeadingIsNeverDropped) {
    std::string home = fresh_home();
    write_file("notes.md", "\nMy notes of the year\n  and a second line\n\n# 2011-01-02 1 first\n\nbody\n\n");
    auto before = files(home);
    Result r = run({"import", "notes.md"}, home);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("--date"), std::string::npos) << r.err;
    EXPECT_EQ(files(home), before) << "nothing written";
    r = run({"import", "--date", "2011-01-01", "notes.md"}, home);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(lines_of(home + "/DATA/10110101"), (std::vector<std::string>{"My notes of the year", "  and a second line"}));
    EXPECT_EQ(lines_of(home + "/DATA/10110102"), std::vector<std::string>{"body"});
    // blank lines alone before the first heading are no text
    write_file("blank.md", "\n  \n# 2011-01-03 1 x\n\ny\n\n");
    r = run({"import", "blank.md"}, home);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
}
