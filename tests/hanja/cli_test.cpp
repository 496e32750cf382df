// Hanja in the commands: search finds a Hangul word written in Hanja and tells it,
// export writes them as UTF-8 and import reads them back into the same codes.
#include <gtest/gtest.h>

#include "diary/search.h"
#include "tests/cli/common.h"

using namespace clitest;

namespace {
std::string diary_with_hanja() {
    std::string home = testing_support::fresh_home() + "/h";
    put_entry(home, "19970301", "三一節", {"大韓民國 萬歲", "태극기를 달았다"});
    put_entry(home, "19970302", "한국", {"한국 사람"});
    put_entry(home, "19970303", "音樂", {"\uF914天 樂天"});  // 樂 read 낙 and read 악
    return home;
}
}  // namespace

TEST(HanjaSearch, AHangulWordFindsItWrittenInHanjaAndSaysSo) {
    std::string home = diary_with_hanja();
    Result r = run({"search", "대한민국"}, home);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "1997-03-01 1 三一節: 大韓民國 萬歲 [大韓民國 = 대한민국]\n");
    // in Hangul and in Hanja alike, with initial consonants and an unfinished syllable
    r = run({"search", "만세"}, home);
    EXPECT_EQ(r.out, "1997-03-01 1 三一節: 大韓民國 萬歲 [萬歲 = 만세]\n");
    EXPECT_EQ(run({"search", "ㄷㅎ"}, home).out, "1997-03-01 1 三一節: 大韓民國 萬歲 [大韓 = 대한]\n");
    EXPECT_EQ(run({"search", "한"}, home).out,
              "1997-03-01 1 三一節: 大韓民國 萬歲 [韓 = 한]\n1997-03-02 1 한국: 한국 사람\n");
    // a Hanja word finds itself, unmarked, and not the Hangul
    EXPECT_EQ(run({"search", "萬歲"}, home).out, "1997-03-01 1 三一節: 大韓民國 萬歲\n");
    // the reading stored with the code: 낙천 finds the first, 악 the second
    EXPECT_EQ(run({"search", "낙천"}, home).out, "1997-03-03 1 音樂: \uF914天 樂天 [\uF914天 = 낙천]\n");
    EXPECT_EQ(run({"search", "악천"}, home).out, "1997-03-03 1 音樂: \uF914天 樂天 [樂天 = 악천]\n");
    // the spans the calendar's list marks
    SearchQuery q = search_parse(jb("만세 태극"));
    auto spans = search_spans(q, jb("大韓民國 萬歲 태극"));
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0].begin, 9u);
    EXPECT_TRUE(spans[0].by_reading);
    EXPECT_FALSE(spans[1].by_reading);
}

TEST(HanjaExport, UtfEightOutAndTheSameCodesBackIn) {
    std::string home = diary_with_hanja();
    auto before = files(home + "/DATA");
    for (const char* format : {"md", "json"}) {
        std::string out = testing_support::fresh_home() + "/diary." + format;
        Result r = run({"export", "--format", format, "-o", out}, home);
        ASSERT_EQ(r.code, 0) << r.err;
        std::string text = testing_support::read_file(out);
        EXPECT_NE(text.find("大韓民國 萬歲"), std::string::npos) << format;
        EXPECT_NE(text.find("\uF914天 樂天"), std::string::npos) << format;
        std::string other = testing_support::fresh_home() + "/fresh";
        r = run({"import", "--home", other, out}, home);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err.find("'?'"), std::string::npos) << r.err;
        EXPECT_EQ(files(other + "/DATA"), before) << format;
    }
    // a plain text file with Hanja Johab lacks: those alone become '?'
    std::string txt = testing_support::fresh_home() + "/note.txt";
    testing_support::write_file(txt, "韓国 大韓民國\n");
    std::string other = testing_support::fresh_home() + "/fresh";
    Result r = run({"import", "--home", other, txt, "--date", "2001-01-03"}, home);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("1 character"), std::string::npos) << r.err;
    EntryFile e;
    ASSERT_EQ(entry_read_path(other + "/DATA/10010103", e), kEntryOk);
    ASSERT_FALSE(e.lines.empty());
    EXPECT_EQ(johab::to_utf8(e.lines[0]), "韓? 大韓民國");
}
