// Checks the baked font files: their layout, the Johab codes they cover (worked out here
// through glibc's iconv, not from the baker's tables) and that the glyphs are real drawings.

// GCC 12 warns falsely on ordering vectors of bytes in a set at -O2 (GCC bug 107986)
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wstringop-overread"
#endif

#include <gtest/gtest.h>
#include <iconv.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const kHangulFonts[] = {"han8gd1", "han8gd2", "han8gd3",
                                    "han8gs1", "han8md1", "han8md2"};

struct FontFile {
    std::vector<uint8_t> raw;
    int width = 0, height = 0, reserved = -1, version = 0;
    std::vector<uint16_t> codes;
    size_t bits_at = 0;

    size_t glyph_bytes() const { return static_cast<size_t>(width / 8) * height; }
    // Bitmap of a code, or nothing when the font lacks it.
    std::optional<std::vector<uint8_t>> glyph(uint16_t code) const
    {
        auto it = std::lower_bound(codes.begin(), codes.end(), code);
        if (it == codes.end() || *it != code)
            return std::nullopt;
        size_t at = bits_at + static_cast<size_t>(it - codes.begin()) * glyph_bytes();
        return std::vector<uint8_t>(raw.begin() + static_cast<long>(at),
                                    raw.begin() + static_cast<long>(at + glyph_bytes()));
    }
};

uint32_t le(const std::vector<uint8_t>& d, size_t off, int n)
{
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = v << 8 | d[off + i];
    return v;
}

// Reads a font by the file layout alone; fails the calling test on a malformed file.
void parse(const std::string& name, FontFile& f)
{
    std::string path = std::string(MB_DATA_DIR) + "/fonts/" + name + ".fnt";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path << " is missing (the `fonts` target writes it)";
    f.raw.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    ASSERT_GE(f.raw.size(), 16u);
    ASSERT_EQ(std::string(f.raw.begin(), f.raw.begin() + 4), "MRBF");
    f.version = static_cast<int>(le(f.raw, 4, 2));
    f.width = static_cast<int>(le(f.raw, 6, 2));
    f.height = static_cast<int>(le(f.raw, 8, 2));
    f.reserved = static_cast<int>(le(f.raw, 10, 2));
    uint32_t n = le(f.raw, 12, 4);
    ASSERT_GT(f.width, 0);
    ASSERT_EQ(f.width % 8, 0);
    size_t codes_end = 16 + 2 * static_cast<size_t>(n);
    f.bits_at = (codes_end + 3) / 4 * 4;
    ASSERT_EQ(f.raw.size(), f.bits_at + n * f.glyph_bytes()) << name << ": wrong file size";
    for (size_t i = codes_end; i < f.bits_at; ++i)
        ASSERT_EQ(f.raw[i], 0) << name << ": padding not zero";
    for (uint32_t i = 0; i < n; ++i)
        f.codes.push_back(static_cast<uint16_t>(le(f.raw, 16 + 2 * i, 2)));
}

const FontFile& font(const std::string& name)
{
    static std::map<std::string, FontFile> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        FontFile f;
        parse(name, f);
        it = cache.emplace(name, std::move(f)).first;
    }
    return it->second;
}

class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() { iconv_close(cd_); }
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    std::optional<std::string> run(const void* in, size_t len)
    {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char out[16];
        char* ip = const_cast<char*>(static_cast<const char*>(in));
        char* op = out;
        size_t il = len, ol = sizeof out;
        if (iconv(cd_, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || il)
            return std::nullopt;
        return std::string(out, sizeof out - ol);
    }

private:
    iconv_t cd_;
};

std::optional<uint16_t> to_johab(uint32_t ucs)
{
    static Iconv cv("JOHAB", "UTF-32LE");
    auto r = cv.run(&ucs, 4);
    if (!r || r->size() != 2)
        return std::nullopt;
    return static_cast<uint16_t>(static_cast<uint8_t>((*r)[0]) << 8 | static_cast<uint8_t>((*r)[1]));
}

std::optional<uint32_t> from_johab(uint16_t code)
{
    static Iconv cv("UTF-32LE", "JOHAB");
    uint8_t in[2] = {static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code)};
    auto r = cv.run(in, 2);
    if (!r || r->size() != 4)
        return std::nullopt;
    uint32_t u;
    std::memcpy(&u, r->data(), 4);
    return u;
}

uint16_t j(uint32_t ucs)
{
    auto c = to_johab(ucs);
    EXPECT_TRUE(c) << "iconv has no Johab code for U+" << std::hex << ucs;
    return c.value_or(0);
}

bool pixel(const std::vector<uint8_t>& g, int w, int x, int y)
{
    return g[static_cast<size_t>(y) * (w / 8) + x / 8] >> (7 - x % 8) & 1;
}

int ink(const std::vector<uint8_t>& g)
{
    int n = 0;
    for (uint8_t b : g)
        n += __builtin_popcount(b);
    return n;
}

// Columns between the leftmost and rightmost ink, inclusive.
int ink_width(const std::vector<uint8_t>& g, int w)
{
    int lo = w, hi = -1;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < w; ++x)
            if (pixel(g, w, x, y))
                lo = std::min(lo, x), hi = std::max(hi, x);
    return hi < 0 ? 0 : hi - lo + 1;
}

class HangulFont : public testing::TestWithParam<const char*> {};

TEST_P(HangulFont, HeaderAndOrder)
{
    const FontFile& f = font(GetParam());
    EXPECT_EQ(f.version, 1);
    EXPECT_EQ(f.width, 16);
    EXPECT_EQ(f.height, 16);
    EXPECT_EQ(f.reserved, 0);
    EXPECT_TRUE(std::adjacent_find(f.codes.begin(), f.codes.end(),
                                   [](uint16_t a, uint16_t b) { return a >= b; }) == f.codes.end())
        << "codes not strictly ascending";
}

TEST_P(HangulFont, CoversSyllablesJamoSymbolAndHanjaRows)
{
    const FontFile& f = font(GetParam());
    std::set<uint16_t> have(f.codes.begin(), f.codes.end());
    std::vector<uint32_t> missing;
    for (uint32_t u = 0xAC00; u <= 0xD7A3; ++u)
        if (!have.count(j(u)))
            missing.push_back(u);
    for (uint32_t u = 0x3131; u <= 0x3163; ++u)
        if (!have.count(j(u)))
            missing.push_back(u);
    for (unsigned code = 0xD800; code <= 0xF9FF; ++code)
        if (auto u = from_johab(static_cast<uint16_t>(code)); u && !have.count(code))
            missing.push_back(*u);
    EXPECT_TRUE(missing.empty()) << missing.size() << " code points missing, first U+"
                                 << std::hex << (missing.empty() ? 0 : missing[0]);
    // Nothing in the file that iconv would not decode.
    for (uint16_t c : f.codes)
        EXPECT_TRUE(from_johab(c)) << "stray code 0x" << std::hex << c;
}

TEST_P(HangulFont, EverySyllableIsDrawnInsideTheCell)
{
    const FontFile& f = font(GetParam());
    int blank = 0, blotted = 0;
    for (uint32_t u = 0xAC00; u <= 0xD7A3; ++u) {
        auto g = f.glyph(j(u));
        ASSERT_TRUE(g);
        int n = ink(*g);
        blank += n < 8;
        blotted += n > 200;
    }
    EXPECT_EQ(blank, 0) << "syllables drawn with (almost) no ink";
    EXPECT_EQ(blotted, 0) << "syllables that are mostly ink";
}

// Every Hanja of the Johab rows (KS X 1001's 4,888) has a glyph of its own with ink.
TEST_P(HangulFont, EveryHanjaIsDrawn)
{
    const FontFile& f = font(GetParam());
    int count = 0, blank = 0;
    std::set<std::vector<uint8_t>> shapes;
    for (unsigned code = 0xE000; code <= 0xF9FF; ++code) {
        if (!from_johab(static_cast<uint16_t>(code)))
            continue;
        ++count;
        auto g = f.glyph(static_cast<uint16_t>(code));
        ASSERT_TRUE(g) << "no glyph for 0x" << std::hex << code;
        blank += ink(*g) < 8;
        shapes.insert(*g);
    }
    EXPECT_EQ(count, 4888);
    EXPECT_EQ(blank, 0) << "Hanja drawn with (almost) no ink";
    // A character repeated under another reading shares its shape; the rest differ.
    EXPECT_GT(shapes.size(), 4400u);
}

TEST_P(HangulFont, SymbolsAreFullWidthAndLinesMeet)
{
    const FontFile& f = font(GetParam());
    for (uint32_t u : {0x25CBu /* ○ */, 0x25A1u /* □ */, 0x2605u /* ★ */, 0x203Bu /* ※ */,
                       0xFF21u /* Ａ */}) {
        auto g = f.glyph(j(u));
        ASSERT_TRUE(g);
        // unifont's half-width pictures are at most 8 columns wide.
        EXPECT_GT(ink_width(*g, 16), 8) << "U+" << std::hex << u << " drawn half width";
    }
    // Box drawing lines run to the cell edges so that boxes join up.
    auto h = f.glyph(j(0x2500)), v = f.glyph(j(0x2502));
    ASSERT_TRUE(h && v);
    bool across = false, down = false;
    for (int y = 0; y < 16; ++y)
        across |= pixel(*h, 16, 0, y) && pixel(*h, 16, 15, y);
    for (int x = 0; x < 16; ++x)
        down |= pixel(*v, 16, x, 0) && pixel(*v, 16, x, 15);
    EXPECT_TRUE(across) << "─ does not reach both sides";
    EXPECT_TRUE(down) << "│ does not reach top and bottom";
}

INSTANTIATE_TEST_SUITE_P(Fonts, HangulFont, testing::ValuesIn(kHangulFonts));

TEST(HangulFonts, SameCodeSetInEveryFont)
{
    const FontFile& ref = font(kHangulFonts[0]);
    for (const char* n : kHangulFonts)
        EXPECT_EQ(font(n).codes, ref.codes) << n;
}

TEST(HangulFonts, StylesLookDifferent)
{
    for (size_t a = 0; a < std::size(kHangulFonts); ++a)
        for (size_t b = a + 1; b < std::size(kHangulFonts); ++b) {
            const FontFile& fa = font(kHangulFonts[a]);
            const FontFile& fb = font(kHangulFonts[b]);
            for (uint32_t u : {0xAC00u /* 가 */, 0xBCC4u /* 별 */, 0xD55Cu /* 한 */})
                EXPECT_NE(fa.glyph(j(u)), fb.glyph(j(u)))
                    << kHangulFonts[a] << " and " << kHangulFonts[b] << " share U+" << std::hex
                    << u;
            int same = 0;
            for (uint32_t u = 0xAC00; u <= 0xD7A3; ++u)
                same += fa.glyph(j(u)) == fb.glyph(j(u));
            EXPECT_LT(same, 100) << kHangulFonts[a] << " and " << kHangulFonts[b]
                                 << " draw many syllables alike";
        }
}

TEST(EnglishFont, AsciiEightByEight)
{
    const FontFile& f = font("engmd1");
    EXPECT_EQ(f.version, 1);
    EXPECT_EQ(f.width, 8);
    EXPECT_EQ(f.height, 16);
    EXPECT_TRUE(std::adjacent_find(f.codes.begin(), f.codes.end(),
                                   [](uint16_t a, uint16_t b) { return a >= b; }) == f.codes.end());
    EXPECT_LE(f.codes.back(), 0xFF);
    for (uint16_t c = 0x21; c <= 0x7E; ++c) {
        auto g = f.glyph(c);
        ASSERT_TRUE(g) << "no glyph for '" << static_cast<char>(c) << "'";
        EXPECT_GT(ink(*g), 0) << static_cast<char>(c);
    }
    auto space = f.glyph(0x20);
    ASSERT_TRUE(space);
    EXPECT_EQ(ink(*space), 0);
    EXPECT_NE(f.glyph('O'), f.glyph('0'));
    EXPECT_NE(f.glyph('l'), f.glyph('1'));
}

#ifdef FONTBAKE_EXE
// A missing source fails the bake with its name and leaves no font file behind.
TEST(Baker, MissingSourceFailsCleanly)
{
    fs::path dir = fs::temp_directory_path() / ("fontbake_test_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::path empty = dir / "nofonts";
    fs::create_directories(empty);
    fs::path out = dir / "out";
    struct Case {
        std::string args, must_name;
    } cases[] = {
        {"--fontdir " + empty.string(), "NanumGothic.ttf"},
        {"--unifont " + (empty / "unifont.hex").string(), "unifont.hex"},
    };
    for (const Case& c : cases) {
        std::string cmd = std::string(FONTBAKE_EXE) + " --out " + out.string() + " " + c.args +
                          " 2>" + (dir / "err.txt").string();
        int rc = std::system(cmd.c_str());
        EXPECT_NE(rc, 0) << cmd;
        std::ifstream err(dir / "err.txt");
        std::string msg((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
        EXPECT_NE(msg.find(c.must_name), std::string::npos) << msg;
        if (fs::exists(out)) {
            EXPECT_TRUE(fs::is_empty(out)) << "files left in " << out;
        }
    }
    fs::remove_all(dir);
}
#endif

}  // namespace
