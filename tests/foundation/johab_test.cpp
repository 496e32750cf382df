#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "platform/johab.h"

namespace {
// Johab bytes of a UTF-8 string by glibc's converter, the reference.
std::string iconv_johab(const std::string& utf8) {
    iconv_t cd = iconv_open("JOHAB", "UTF-8");
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t il = utf8.size(), ol = out.size();
    char* op = out.data();
    size_t r = iconv(cd, &in, &il, &op, &ol);
    iconv_close(cd);
    if (r == size_t(-1)) return "<error>";
    out.resize(out.size() - ol);
    return out;
}

std::string utf8_of(uint32_t cp) {
    std::string s;
    if (cp < 0x800) { s += char(0xC0 | cp >> 6); s += char(0x80 | (cp & 0x3F)); }
    else { s += char(0xE0 | cp >> 12); s += char(0x80 | (cp >> 6 & 0x3F)); s += char(0x80 | (cp & 0x3F)); }
    return s;
}
}  // namespace

TEST(Johab, EverySyllableAndJamoMatchesIconvBothWays) {
    for (uint32_t cp = 0xAC00; cp <= 0xD7A3; ++cp) {
        std::string u = utf8_of(cp);
        std::string ref = iconv_johab(u);
        ASSERT_EQ(johab::from_utf8(u), ref) << std::hex << cp;
        ASSERT_EQ(johab::to_utf8(ref), u) << std::hex << cp;
    }
    for (uint32_t cp = 0x3131; cp <= 0x3163; ++cp) {
        std::string u = utf8_of(cp);
        ASSERT_EQ(johab::from_utf8(u), iconv_johab(u)) << std::hex << cp;
        ASSERT_EQ(johab::to_utf8(iconv_johab(u)), u) << std::hex << cp;
    }
}

TEST(Johab, CompileTimeLiteralsAndSymbols) {
    EXPECT_EQ(std::string(J("마루별 ※→ abc")), iconv_johab("마루별 ※→ abc"));
    EXPECT_EQ(std::string(J("")), "");
    // what Johab cannot hold becomes the replacement at run time
    EXPECT_EQ(johab::from_utf8("a\xF0\x9F\x98\x80" "b"), "a?b");
    EXPECT_EQ(johab::from_utf8("\xE4\xB8"), "?");  // truncated sequence
}

TEST(Johab, Validity) {
    EXPECT_TRUE(johab::valid(J("한글 text")));
    std::string half = std::string(J("한")).substr(0, 1);
    EXPECT_FALSE(johab::valid("ab" + half));
    EXPECT_FALSE(johab::valid("\x84\x20"));
}
