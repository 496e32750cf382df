// The search and export commands: output, exit codes, formats, and the md round trip.
#include <gtest/gtest.h>

#include <regex>

#include "cli/json.h"
#include "common.h"

using namespace clitest;
using testing_support::fresh_home;
using testing_support::read_file;

namespace {
// A small diary: two entries on one day, one in 2001, one with an odd header.
std::string small_diary() {
    std::string home = fresh_home();
    put_entry(home, "19970305", "봄날", {"따뜻한 봄날이었다", "바다를 보았다"});
    put_entry(home, "29970305", "둘째", {"Hello 바다"});
    put_entry(home, "10010103", "새해", {"", "# 새해 다짐", "\\ 백슬래시"});
    put_entry(home, "19961231", "", {});
    return home;
}
}  // namespace

TEST(SearchCommand, PrintsOneLinePerEntryAndExitCodes) {
    std::string home = small_diary();
    Result r = run({"search", "바다"}, home);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "1997-03-05 1 봄날: 바다를 보았다\n1997-03-05 2 둘째: Hello 바다\n");
    r = run({"search", "HELLO", "ㅂㄷ"}, home);
    EXPECT_EQ(r.out, "1997-03-05 2 둘째: Hello 바다\n");
    EXPECT_EQ(run({"search", "--home", home, "없는말"}, "/nonexistent").code, 1);
    // bad arguments: no words, an unknown option, a home that is not there, more
    // words than the matcher tells apart (the words past them would be left out)
    std::vector<std::string> many{"search"};
    for (int i = 0; i < 64; ++i) many.push_back("바다");
    EXPECT_EQ(run(many, home).code, 0);
    many.push_back("없는말");
    for (auto args : std::vector<std::vector<std::string>>{many,
             {"search"}, {"search", "--hme", "x"}, {"search", "--home"}, {"search", "--home", home + "/no", "x"}}) {
        Result b = run(args, home);
        EXPECT_EQ(b.code, 2) << args.back();
        EXPECT_FALSE(b.err.empty());
    }
    Result h = run({"search", "--help"}, home);
    EXPECT_EQ(h.code, 0);
    EXPECT_NE(h.out.find("Usage: marubyeol search"), std::string::npos);
}

TEST(SearchCommand, AnEntryThatCannotBeReadIsNamedAndTheOthersStillSearched) {
    std::string home = small_diary();
    testing_support::write_file(home + "/DATA/19970306", "DALMURI short");  // a damaged entry
    Result r = run({"search", "바다"}, home);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "1997-03-05 1 봄날: 바다를 보았다\n1997-03-05 2 둘째: Hello 바다\n");
    EXPECT_NE(r.err.find("19970306"), std::string::npos) << r.err;
}

TEST(SearchCommand, OutputThatCannotBeWrittenIsAFailure) {
    std::string home = small_diary();
    testing_support::write_file("in.md", "# 1998-01-01 1 x\n\ny\n\n");
    for (auto args : std::vector<std::vector<std::string>>{
             {"search", "바다"}, {"export", "--format", "md"}, {"import", "--dry-run", "in.md"}}) {
        FILE* full = std::fopen("/dev/full", "w");  // every write fails as on a full disk
        ASSERT_NE(full, nullptr);
        char* eb = nullptr;
        size_t en = 0;
        FILE* err = open_memstream(&eb, &en);
        int code = cli::run(args, home, full, err);
        std::fclose(full);
        std::fclose(err);
        std::string message(eb, en);
        std::free(eb);
        EXPECT_EQ(code, 2) << args[0];
        EXPECT_NE(message.find("cannot write the output"), std::string::npos) << args[0] << ": " << message;
    }
}

TEST(ExportCommand, MarkdownImportsBackByteForByte) {
    std::string home = fresh_home();
    put_entry(home, "19970305", "봄날", {"첫 줄", "", "# 샵으로 시작", "\\# 역슬래시 샵", "\\\\", "  spaces  "});
    put_entry(home, "29970305", "", {});
    put_entry(home, "19970300", "빈칸 날", {"day 0"});
    put_entry(home, "10010103", "새해", {""});
    // a title of 34 spaces, as the editor leaves it, with the other header fields set
    EntryFile odd;
    std::memset(odd.head.title, ' ', kTitleMax);
    odd.head.title[kTitleMax + 2] = 'x';  // bytes after the NUL
    odd.head.weather = 3;
    odd.head.todate = 35519.5;
    odd.head.number = -7;
    for (int i = 0; i < kMaxLines; ++i) odd.lines.push_back(std::string(31, 'a' + i % 26) + jb("가나다라마바사아자차카타파하가"));
    testing_support::write_file(home + "/DATA/19991231", entry_image(odd));
    auto before = files(home + "/DATA");

    std::string out = home + "/../" + std::filesystem::path(home).filename().string() + ".md";
    Result r = run({"export", "--format", "md", "-o", out}, home);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(files(home + "/DATA"), before) << "export changes nothing in the home";
    std::string md = read_file(out);
    std::string first = "# 1997-03-00 1 빈칸 날\n\nday 0\n\n";
    EXPECT_EQ(md.substr(0, first.size()), first);
    EXPECT_NE(md.find("\n\\# 샵으로 시작\n\\\\# 역슬래시 샵\n\\\\\\\n"), std::string::npos);

    std::string other = fresh_home() + "/fresh";
    r = run({"import", "--home", other, out}, home);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(files(other + "/DATA"), before);
    std::remove(out.c_str());
}

TEST(ExportCommand, JsonTextAndDates) {
    std::string home = small_diary();
    Result r = run({"export", "--format", "json"}, home);
    ASSERT_EQ(r.code, 0);
    json::Value doc;
    std::string error;
    ASSERT_TRUE(json::parse(r.out, doc, error)) << error;
    ASSERT_EQ(doc.items.size(), 4u);
    const json::Value& e = doc.items[1];
    EXPECT_EQ(e.get("date")->text, "1997-03-05");
    EXPECT_EQ(e.get("number")->text, "1");
    EXPECT_EQ(e.get("title")->text, "봄날");
    ASSERT_EQ(e.get("lines")->items.size(), 2u);
    EXPECT_EQ(e.get("lines")->items[1].text, "바다를 보았다");
    for (const char* f : {"todate", "weather", "condition", "header_number", "file"}) EXPECT_TRUE(e.get(f)) << f;
    EXPECT_EQ(doc.items[3].get("lines")->items[2].text, "\\ 백슬래시");

    r = run({"export", "--format", "txt", "--from", "1997-03-05", "--to", "1997-03-05"}, home);
    EXPECT_EQ(r.out, "1997-03-05 1 봄날\n따뜻한 봄날이었다\n바다를 보았다\n\n1997-03-05 2 둘째\nHello 바다\n");
    r = run({"export", "--format", "txt", "--from", "2000-01-01"}, home);
    std::string first = "2001-01-03 1 새해\n";
    EXPECT_EQ(r.out.substr(0, first.size()), first);

    // a damaged entry is named and the others still come out
    testing_support::write_file(home + "/DATA/19970101", "too short");
    r = run({"export", "--format", "txt"}, home);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("19970101"), std::string::npos);
    EXPECT_NE(r.out.find("2001-01-03 1 새해"), std::string::npos);

    for (auto args : std::vector<std::vector<std::string>>{{"export"},
                                                           {"export", "--format", "xml"},
                                                           {"export", "--format", "md", "--from", "1997-02-30"},
                                                           {"export", "--format", "md", "--to"},
                                                           {"export", "--format", "md", "-o", "/nonexistent/x.md"},
                                                           {"export", "--format", "md", "extra"}})
        EXPECT_EQ(run(args, home).code, 2) << args.back();
}

TEST(ExportCommand, HtmlIsOnePageWithEveryEntryByMonth) {
    std::string home = small_diary();
    put_entry(home, "19970410", "<꺾쇠> & 따옴표\"", {"<script>alert(1)</script>"});
    Result r = run({"export", "--format", "html"}, home);
    ASSERT_EQ(r.code, 0);
    const std::string& h = r.out;
    // self-contained: no scripts, no outside styles, fonts or pictures
    for (const char* bad : {"<script", "<link", "src=", "http:", "https:", "@import", "url("})
        EXPECT_EQ(h.find(bad), std::string::npos) << bad;
    std::regex art("<article data-date=\"([0-9-]+)\" data-number=\"([0-9])\">\\s*<h3>.*?</span>([^<]*)</h3>");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(h.begin(), h.end(), art); it != std::sregex_iterator(); ++it)
        found.push_back((*it)[1].str() + " " + (*it)[2].str() + " " + (*it)[3].str());
    EXPECT_EQ(found, (std::vector<std::string>{"1996-12-31 1 ", "1997-03-05 1 봄날", "1997-03-05 2 둘째",
                                               "1997-04-10 1 &lt;꺾쇠&gt; &amp; 따옴표&quot;", "2001-01-03 1 새해"}));
    EXPECT_NE(h.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    // the index links every month's section
    for (const char* m : {"1996-12", "1997-03", "1997-04", "2001-01"}) {
        EXPECT_NE(h.find(std::string("href=\"#m") + m + "\""), std::string::npos) << m;
        EXPECT_NE(h.find(std::string("<section class=\"month\" id=\"m") + m + "\">"), std::string::npos) << m;
    }
    EXPECT_NE(h.find("@media print"), std::string::npos);
}

TEST(ExportCommand, JsonImportsBackWithTheHeaderFields) {
    std::string home = small_diary();
    EntryFile e;
    std::memset(e.head.title, ' ', kTitleMax);
    e.head.weather = 2;
    e.head.condition = -1;
    e.head.todate = 35519.25;
    e.lines = {jb("날씨 맑음")};
    testing_support::write_file(home + "/DATA/19970306", entry_image(e));
    Result r = run({"export", "--format", "json", "-o", "out.json"}, home);
    ASSERT_EQ(r.code, 0) << r.err;
    std::string other = fresh_home() + "/fresh";
    r = run({"import", "--home", other, home + "/out.json"}, home);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(files(other + "/DATA"), files(home + "/DATA"));
}

TEST(ExportCommand, TitlesEditedInTheExportAreImportedAsEdited) {
    std::string home = fresh_home();
    EntryFile e;
    std::string t = jb("옛 제목");
    std::memcpy(e.head.title, t.data(), t.size());
    e.head.weather = 3;  // a header holding more than its title
    e.lines = {"x"};
    testing_support::write_file(home + "/DATA/19970306", entry_image(e));
    ASSERT_EQ(run({"export", "--format", "md", "-o", "out.md"}, home).code, 0);
    ASSERT_EQ(run({"export", "--format", "json", "-o", "out.json"}, home).code, 0);
    std::string md = read_file("out.md"), json = read_file("out.json");
    const std::string old_title = "옛 제목", long_title = "A new title much longer than a header holds";
    md.replace(md.find(old_title), old_title.size(), "새 제목");
    json.replace(json.find(old_title), old_title.size(), long_title);
    testing_support::write_file("edited.md", md);
    testing_support::write_file("edited.json", json);
    std::string other = fresh_home() + "/fresh";
    Result r = run({"import", "--home", other, home + "/edited.md", home + "/edited.json"}, home);
    ASSERT_EQ(r.code, 0) << r.err;
    EntryFile a, b;
    ASSERT_EQ(entry_read_path(other + "/DATA/19970306", a), kEntryOk);
    ASSERT_EQ(entry_read_path(other + "/DATA/29970306", b), kEntryOk);
    EXPECT_EQ(entry_title(a.head), jb("새 제목"));
    EXPECT_EQ(a.head.weather, 3);
    EXPECT_EQ(a.lines, std::vector<std::string>{"x"});
    // a title too long for the header is kept whole as the first line, as for any import
    EXPECT_EQ(entry_title(b.head), long_title.substr(0, kTitleMax));
    EXPECT_EQ(b.head.weather, 3);
    EXPECT_EQ(b.lines, (std::vector<std::string>{long_title, "x"}));
}

TEST(Commands, TakeOptionsInTheGnuManner) {
    std::string home = small_diary();
    put_entry(home, "19980101", "빼기", {"-5도 추운 날"});
    // --opt=value, and -- before a word that begins with -
    Result r = run({"search", "--home=" + home, "--", "-5도"}, "/nonexistent");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "1998-01-01 1 빼기: -5도 추운 날\n");
    Result a = run({"export", "--format=md", "--from=1998-01-01"}, home);
    Result b = run({"export", "--format", "md", "--from", "1998-01-01"}, home);
    EXPECT_EQ(a.code, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out.find("# 1998-01-01 1 빼기"), std::string::npos);
    // after --, --home is a word, not the home
    EXPECT_EQ(run({"search", "--", "--home", home}, home).code, 1);
    testing_support::write_file("in.md", "# 1998-01-02 1 x\n\ny\n\n");
    EXPECT_EQ(run({"import", "--dry-run", "--", "in.md"}, home).code, 0);
    for (auto args : std::vector<std::vector<std::string>>{{"import", "--dry-run=yes", "in.md"},
                                                           {"export", "--format="},
                                                           {"export", "--format=md", "--bogus=1"},
                                                           {"export", "--format"}}) {
        Result e = run(args, home);
        EXPECT_EQ(e.code, 2) << args.back();
        EXPECT_FALSE(e.err.empty()) << args.back();
    }
}
