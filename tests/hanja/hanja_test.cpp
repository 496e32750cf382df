// The Hanja layer: Johab codes both ways, readings, candidates from libhangul's table.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/hanja.h"
#include "platform/johab.h"

namespace {
std::string jb(const char* utf8) { return johab::from_utf8(utf8); }
std::string u8(const std::string& j) { return johab::to_utf8(j); }
uint16_t code(const std::string& j) {
    return uint16_t(static_cast<unsigned char>(j[0]) << 8 | static_cast<unsigned char>(j[1]));
}
}  // namespace

TEST(HanjaCodes, EveryJohabHanjaRoundTripsThroughUtf8) {
    std::set<uint32_t> seen;
    for (int i = 0; i < johab::kHanjaCount; ++i) {
        uint16_t c = johab::hanja_code(i);
        ASSERT_EQ(johab::hanja_index(c), i);
        uint32_t cp = johab::to_unicode(c);
        ASSERT_NE(cp, 0u) << std::hex << c;
        EXPECT_TRUE(seen.insert(cp).second) << "two codes for U+" << std::hex << cp;
        EXPECT_EQ(johab::from_unicode(cp), c);
    }
    // Codes of the rows that name nothing stay invalid.
    EXPECT_EQ(johab::to_unicode(0xE030), 0u);
    EXPECT_EQ(johab::to_unicode(0xE080), 0u);
    EXPECT_FALSE(johab::valid("\xE0\x80"));
    // Text: 韓國 is F7DB E2D0 as iconv has it; a simplified form Johab lacks is '?'.
    EXPECT_EQ(jb("韓國"), "\xF7\xDB\xE2\xD0");
    size_t n = 0;
    EXPECT_EQ(johab::from_utf8("国", '?', &n), "?");
    EXPECT_EQ(n, 1u);
    EXPECT_EQ(u8(jb("大韓民國 1997")), "大韓民國 1997");
}

TEST(HanjaReadings, FollowTheOrderOfTheStandard) {
    struct { const char* hanja; const char* reading; } cases[] = {
        {"伽", "가"}, {"韓", "한"}, {"國", "국"}, {"丑", "축"}, {"醵", "갹"}, {"李", "리"},
        {"\uF9E1", "이"},  // 李 again, as 이
        {"樂", "악"}, {"\uF914", "낙"}, {"\uF95C", "락"}, {"\uF9BF", "요"}, {"詰", "힐"},
    };
    for (auto& c : cases) {
        std::string h = jb(c.hanja);
        ASSERT_EQ(h.size(), 2u) << c.hanja;
        EXPECT_EQ(u8(std::string(1, char(hanja::reading(code(h)) >> 8)) + char(hanja::reading(code(h)) & 0xFF)),
                  c.reading)
            << c.hanja;
    }
    EXPECT_EQ(hanja::reading(code(jb("한"))), 0);
    EXPECT_EQ(u8(hanja::readings_of(jb("大韓民國 만세 樂"))), "대한민국 만세 악");
    EXPECT_TRUE(hanja::has_hanja(jb("오늘 韓")));
    EXPECT_FALSE(hanja::has_hanja(jb("오늘 한")));
}

TEST(HanjaCandidates, LongestWordFirstThenTheSyllable) {
    ASSERT_TRUE(hanja::load());
    auto c = hanja::candidates(jb("우리 대한민국"));
    ASSERT_FALSE(c.empty());
    EXPECT_EQ(u8(c[0].hanja), "大韓民國");
    EXPECT_EQ(u8(c[0].reading), "대한민국");
    // the last syllable's list comes last and holds the six KS X 1001 Hanja read 국
    size_t guk = 0;
    for (auto& k : c) {
        EXPECT_EQ(k.hanja.size(), k.reading.size());
        if (k.reading == jb("국")) ++guk;
    }
    EXPECT_EQ(u8(c.back().reading), "국");
    EXPECT_GE(guk, 6u);
    for (auto& k : c)
        for (size_t i = 0; i < k.hanja.size(); i += 2)
            EXPECT_NE(johab::to_unicode(code(k.hanja.substr(i, 2))), 0u);

    // the words the table explains first (it lists 寒國 and 寒菊 before 韓國), else
    // the table's own order, commonest first for most readings
    struct Word { const char* typed; const char* first; } words[] = {
        {"한국", "韓國"}, {"일기", "日記"}, {"대학", "大學"}, {"학교", "學校"}, {"가족", "家族"}};
    for (const Word& w : words) {
        auto k = hanja::candidates(jb(w.typed));
        ASSERT_FALSE(k.empty()) << w.typed;
        EXPECT_EQ(u8(k[0].hanja), w.first) << w.typed;
    }

    auto h = hanja::candidates(jb("한"));
    ASSERT_GE(h.size(), 3u);
    EXPECT_EQ(u8(h[0].hanja), "韓");
    EXPECT_EQ(u8(h[0].meaning), "나라 이름 한, 한나라 한");
    EXPECT_EQ(u8(h[1].hanja), "漢");
    // 樂 offered under 락 is the code read 락 (a compatibility ideograph in Unicode)
    bool rak = false;
    for (auto& k : hanja::candidates(jb("락")))
        if (johab::to_unicode(code(k.hanja)) == 0xF95C) rak = u8(hanja::readings_of(k.hanja)) == "락";
    EXPECT_TRUE(rak);
    // nothing for text that does not end in a syllable
    EXPECT_TRUE(hanja::candidates(jb("한 ")).empty());
    EXPECT_TRUE(hanja::candidates(jb("abc")).empty());
    EXPECT_TRUE(hanja::candidates("").empty());
    EXPECT_TRUE(hanja::candidates(jb("韓")).empty());
}
