// Finding entries by their words: the matching rules, the marked places, the walk
// over the diary directory and the quiet entry reader under it.
#include <gtest/gtest.h>

#include "common.h"
#include "diary/search.h"
#include "platform/dos.h"

using namespace diarytest;
using testing_support::write_file;

namespace {
std::string jb(const char* utf8) { return johab::from_utf8(utf8); }

EntryFile entry(const char* title, std::vector<const char*> lines) {
    EntryFile e;
    std::string t = jb(title);
    std::memcpy(e.head.title, t.data(), std::min<size_t>(t.size(), kTitleMax));
    for (const char* l : lines) e.lines.push_back(jb(l));
    return e;
}
}  // namespace

TEST(SearchMatch, Rules) {
    struct Case {
        const char* query;
        const char* title;
        std::vector<const char*> lines;
        bool found;
    } cases[] = {
        // ASCII ignores case; Hangul is matched as written
        {"hello", "", {"Say HeLLo to me"}, true},
        {"HELLO", "", {"say hello"}, true},
        {"helo", "", {"say hello"}, false},
        {"봄날", "", {"따뜻한 봄날이었다"}, true},
        {"봄밤", "", {"따뜻한 봄날이었다"}, false},
        // all words, in any order, in the title or any line of one entry
        {"바다 산", "", {"산에 갔다", "바다도 보았다"}, true},
        {"산 바다", "바다", {"산에 갔다"}, true},
        {"바다 하늘", "", {"산에 갔다", "바다도 보았다"}, false},
        {"  바다   ", "", {"바다"}, true},
        // initial consonants
        {"ㅇㄴ", "", {"안녕하세요"}, true},
        {"ㄱㄴㄷ", "", {"가나다라"}, true},
        {"ㄱㄷㄴ", "", {"가나다라"}, false},
        {"ㅎㄱ", "", {"학교에 갔다"}, true},
        {"ㅎㄱ", "", {"하늘"}, false},
        // an unfinished last syllable
        {"안녀", "", {"안녕하세요"}, true},
        {"안ㄴ", "", {"안녕하세요"}, true},
        {"안녀", "", {"안내"}, false},
        {"가", "", {"각오"}, true},          // final still to come
        {"고", "", {"과일"}, true},          // the vowel grows: ㅗ to ㅘ
        {"간", "", {"가나다"}, true},        // the final moves on to the next syllable
        {"달", "", {"닭"}, true},            // the final grows into a compound
        {"닭", "", {"달기"}, true},          // a compound's second consonant moves on
        {"닭", "", {"달"}, false},
        {"간", "", {"가"}, false},
        {"간", "", {"가다"}, false},
        // only the last syllable may be unfinished
        {"가다", "", {"각다귀"}, false},
        {"안녀하", "", {"안녕하세요"}, false},
        // other characters as written
        {"1997.", "", {"1997. 3. 5."}, true},
        {"1997,", "", {"1997. 3. 5."}, false},
    };
    for (const Case& c : cases) {
        SearchQuery q = search_parse(jb(c.query));
        EXPECT_EQ(search_matches(q, entry(c.title, c.lines)), c.found) << c.query;
    }
    EXPECT_FALSE(search_matches(search_parse("   "), entry("a", {"a"}))) << "an empty query finds nothing";
}

TEST(SearchMatch, SpansMarkEveryWordInBytes) {
    SearchQuery q = search_parse(jb("ㅂㄴ day"));
    std::string line = jb("Day 봄날 day");
    auto spans = search_spans(q, line);
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(line.substr(spans[0].begin, spans[0].end - spans[0].begin), "Day");
    EXPECT_EQ(line.substr(spans[1].begin, spans[1].end - spans[1].begin), jb("봄날"));
    EXPECT_EQ(line.substr(spans[2].begin, spans[2].end - spans[2].begin), "day");
}

TEST(SearchDiary, WalksEntriesInDateOrderAndSkipsOtherFiles) {
    setup();
    auto store = [](const char* name, const char* title, std::vector<const char*> lines) {
        write_file(std::string("DATA/") + name, entry_image(entry(title, lines)));
    };
    store("19970305", "봄", {"첫 줄", "바다를 보았다"});
    store("29970305", "둘째", {"바다"});
    store("10010103", "새해", {"다시 바다"});
    store("19961231", "", {"산"});
    store("19970300", "빈칸", {"바다"});  // a day-0 entry, as an add on an empty cell stores it
    write_file("DATA/19970305.TXT", "바다");
    write_file("DATA/short", "x");
    write_file("DATA/39970305", "too short to be an entry");

    std::vector<std::string> seen;
    size_t n = search_diary(search_parse(jb("바다")), [&](const SearchHit& h) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %d ", h.ref.year, h.ref.month, h.ref.day, h.ref.index);
        seen.push_back(buf + johab::to_utf8(h.line));
    });
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(seen, (std::vector<std::string>{"1997-03-00 1 바다", "1997-03-05 1 바다를 보았다",
                                              "1997-03-05 2 바다", "2001-01-03 1 다시 바다"}));
    // a word only in the title shows the title as the matching line
    size_t titles = search_diary(search_parse(jb("새해")), [&](const SearchHit& h) {
        EXPECT_EQ(h.line, jb("새해"));
        ASSERT_EQ(h.spans.size(), 1u);
    });
    EXPECT_EQ(titles, 1u);
}

TEST(EntryLoad, ReadsAsTheCurrentEntryReaderDoes) {
    setup();
    NEWMARU h{};
    std::strcpy(h.title, "t");
    h.weather = 3;
    std::string longline(100, 'x');
    std::string file = head(h) + rev("one") + "\r\n\r\n" + rev(longline) + "\r\n" + "unfinished";
    write_file("DATA/19970101", file);
    EntryFile e;
    ASSERT_EQ(entry_read("DATA/19970101", e), kEntryOk);
    ASSERT_EQ(LoadNewMaru("DATA/19970101"), 0);
    EXPECT_EQ(e.lines, text());
    EXPECT_EQ(e.lines, (std::vector<std::string>{"one", "", std::string(62, 'x'), std::string(38, 'x')}));
    EXPECT_EQ(std::memcmp(&e.head, &NewMaru, sizeof h), 0);
    // and writes the same image as the current entry's writer
    EXPECT_EQ(entry_image(e), entry_image(current_entry()));
    write_file("DATA/19970102", file.substr(0, 160));
    EXPECT_NE(entry_read("DATA/19970102", e), kEntryOk);
    EXPECT_NE(entry_read("DATA/19970103", e), kEntryOk);
}

TEST(SearchDiary, TheFirstAndLastEntryAreThoseOfTheList) {
    setup();
    EntryRef first, last;
    EXPECT_FALSE(first_and_last_entry(first, last));
    for (const char* name : {"29970305", "10010103", "19961231", "99961231", "19970300", "20991231", "19000101"})
        write_file(std::string("DATA/") + name, entry_image(entry("t", {"x"})));
    write_file("DATA/notes.txt", "x");
    ASSERT_TRUE(first_and_last_entry(first, last));
    const std::vector<EntryRef> all = list_entries();
    EXPECT_EQ(first.path, all.front().path);
    EXPECT_EQ(last.path, all.back().path);
    EXPECT_EQ(first.path.substr(first.path.size() - 8), "19000101");
    EXPECT_EQ(last.path.substr(last.path.size() - 8), "20991231");  // entry 2 of the last day of 2099
}
