// fontbake: bakes the program's 1-bit bitmap fonts from the system's unifont.hex and TrueType
// fonts. Run at build time; the program itself only reads the .fnt files written here.
//
// .fnt layout (little-endian):
//   "MRBF", u16 version 1, u16 width, u16 height, u16 0, u32 count
//   count x u16 code (ascending), zero padding to a multiple of 4 bytes,
//   count x bitmap (height rows, width/8 bytes a row, MSB = leftmost pixel).

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <iconv.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One glyph cell: 16 rows, bit 15 = leftmost pixel. 8-wide glyphs use the high byte.
using Cell = std::array<uint16_t, 16>;

// Ends the process with status 1 and never returns; find_font relies on that to end without a
// return value.
[[noreturn]] void die(const std::string& msg)
{
    // _Exit: a worker thread may be the one failing, and the others are still rendering.
    std::fprintf(stderr, "fontbake: error: %s\n", msg.c_str());
    // _Exit need not flush stdio buffers, so the message is pushed out by hand.
    std::fflush(stderr);
    std::_Exit(1);
}

bool empty(const Cell& c)
{
    return std::all_of(c.begin(), c.end(), [](uint16_t r) { return r == 0; });
}

// ---------------------------------------------------------------------------
// unifont.hex

struct HexGlyph {
    int width = 0;  // 8 or 16
    Cell cell{};
};

// Reads lines of the form code:bitmap and keeps the code points up to U+FFFF whose bitmap is 8 or
// 16 pixels wide. Other lines are skipped without an error, and a repeated code point takes its
// last bitmap.
std::unordered_map<uint32_t, HexGlyph> read_unifont(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f)
        die("cannot open unifont source '" + path + "': " + std::strerror(errno) +
            " (install the Debian package 'unifont')");
    std::unordered_map<uint32_t, HexGlyph> out;
    out.reserve(60000);
    char line[256];
    int lineno = 0;
    while (std::fgets(line, sizeof line, f)) {
        ++lineno;
        char* colon = std::strchr(line, ':');
        if (!colon)
            continue;
        uint32_t cp = std::strtoul(line, nullptr, 16);
        if (cp > 0xFFFF)
            continue;
        const char* hex = colon + 1;
        size_t len = std::strcspn(hex, "\r\n");
        HexGlyph g;
        if (len == 32)
            g.width = 8;
        else if (len == 64)
            g.width = 16;
        else
            continue;
        int digits = g.width / 4;
        for (int r = 0; r < 16; ++r) {
            char buf[5] = {};
            std::memcpy(buf, hex + r * digits, digits);
            uint32_t v = std::strtoul(buf, nullptr, 16);
            // 8-wide rows move to the high byte so that bit 15 is the leftmost pixel at both
            // widths: the digits 18 become 0x1800.
            g.cell[r] = static_cast<uint16_t>(g.width == 8 ? v << 8 : v);
        }
        out[cp] = g;
    }
    std::fclose(f);
    // Lines of another form are skipped above, so without this test a wrong file would only show
    // up later as missing glyphs.
    if (out.size() < 1000)
        die("'" + path + "' does not look like a unifont .hex file");
    return out;
}

// ---------------------------------------------------------------------------
// Johab code set

struct Code {
    uint16_t johab;
    uint32_t ucs;
};

// Medial (vowel) field values for ㅏ..ㅣ in Unicode order.
constexpr int kJungCode[21] = {3,  4,  5,  6,  7,  10, 11, 12, 13, 14, 15,
                               18, 19, 20, 21, 22, 23, 26, 27, 28, 29};

// Final field value for Unicode final index 0..27 (0 = none): 1, then 2..17, skip 18, 19..29.
constexpr int jong_code(int jong) { return jong == 0 ? 1 : jong <= 16 ? jong + 1 : jong + 2; }

// Packs three 5-bit fields under a set top bit. U+AC00 has initial field 2, medial 3 and final 1,
// giving 0x8000 | 0x0800 | 0x0060 | 0x0001 = 0x8861.
constexpr uint16_t johab_of(int cho_field, int jung_field, int jong_field)
{
    return static_cast<uint16_t>(0x8000 | cho_field << 10 | jung_field << 5 | jong_field);
}

// Compatibility consonants U+3131..U+314E: the initial index, or -1 with the final index.
constexpr int kCompatCho[30] = {0,  1,  -1, 2,  -1, -1, 3,  4,  5,  -1, -1, -1, -1, -1, -1,
                                -1, 6,  7,  8,  -1, 9,  10, 11, 12, 13, 14, 15, 16, 17, 18};
// Read only where kCompatCho is -1, for the clusters that occur just as finals. The zeros belong
// to consonants that are never finals, and each of those has an initial index above.
constexpr int kCompatJong[30] = {1,  2,  3,  4,  5,  6,  7,  0,  8,  9,  10, 11, 12, 13, 14,
                                 15, 16, 17, 0,  18, 19, 20, 21, 22, 0,  23, 24, 25, 26, 27};

// Owns one iconv descriptor, closed once because copying is deleted. A descriptor carries
// conversion state, so an object must not be used by two threads at a time; hangul_code_set
// finishes with its two before the workers start.
class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from))
    {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            die(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Iconv() { iconv_close(cd_); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // Converts one unit; returns the output bytes, or nothing when the input is not valid.
    std::optional<std::string> run(const void* in, size_t inlen)
    {
        // Null arguments put the descriptor back in its initial state, so a failed conversion
        // cannot affect the next one.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char outbuf[32];
        char* ip = const_cast<char*>(static_cast<const char*>(in));
        char* op = outbuf;
        size_t il = inlen, ol = sizeof outbuf;
        if (iconv(cd_, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || il != 0)
            return std::nullopt;
        char* op2 = op;
        size_t ol2 = ol;
        // A null input makes iconv write out anything it still holds back, so the length is taken
        // from `ol2`, after this call.
        if (iconv(cd_, nullptr, nullptr, &op2, &ol2) == static_cast<size_t>(-1))
            return std::nullopt;
        return std::string(outbuf, sizeof outbuf - ol2);
    }

private:
    iconv_t cd_;
};

// Decodes a two-byte Johab code to one UCS-4 code point, or 0.
uint32_t johab_to_ucs(Iconv& cv, uint16_t code)
{
    unsigned char in[2] = {static_cast<unsigned char>(code >> 8), static_cast<unsigned char>(code)};
    auto out = cv.run(in, 2);
    // The encoding is named with its byte order, so iconv adds no byte order mark and one code
    // point is exactly four bytes.
    if (!out || out->size() != 4)
        return 0;
    uint32_t u;
    std::memcpy(&u, out->data(), 4);
    return u;
}

uint16_t ucs_to_johab(Iconv& cv, uint32_t ucs)
{
    auto out = cv.run(&ucs, 4);
    if (!out || out->size() != 2)
        return 0;
    return static_cast<uint16_t>(static_cast<unsigned char>((*out)[0]) << 8 |
                                 static_cast<unsigned char>((*out)[1]));
}

// Every code a Hangul font holds: syllables and jamo by arithmetic (checked against iconv
// both ways), then the symbol and Hanja rows as iconv maps them.
std::vector<Code> hangul_code_set()
{
    Iconv dec("UTF-32LE", "JOHAB");
    Iconv enc("JOHAB", "UTF-32LE");
    std::vector<Code> codes;
    codes.reserve(12200);
    auto add_checked = [&](uint16_t j, uint32_t u) {
        uint32_t back = johab_to_ucs(dec, j);
        uint16_t fwd = ucs_to_johab(enc, u);
        if (back != u || fwd != j) {
            char buf[160];
            std::snprintf(buf, sizeof buf,
                          "Johab arithmetic disagrees with iconv: U+%04X -> 0x%04X, but iconv "
                          "gives 0x%04X -> U+%04X and U+%04X -> 0x%04X",
                          u, j, j, back, u, fwd);
            die(buf);
        }
        codes.push_back({j, u});
    };
    for (uint32_t u = 0xAC00; u <= 0xD7A3; ++u) {
        int s = static_cast<int>(u - 0xAC00);
        add_checked(johab_of(s / 588 + 2, kJungCode[s / 28 % 21], jong_code(s % 28)), u);
    }
    for (int i = 0; i < 30; ++i) {
        uint16_t j = kCompatCho[i] >= 0 ? johab_of(kCompatCho[i] + 2, 2, 1)
                                        : johab_of(1, 2, jong_code(kCompatJong[i]));
        add_checked(j, 0x3131 + i);
    }
    for (int v = 0; v < 21; ++v)
        add_checked(johab_of(1, kJungCode[v], 1), 0x314F + v);

    // The symbol rows, then the Hanja rows (KS X 1001's 4,888).
    int hanja = 0;
    for (unsigned lead = 0xD8; lead <= 0xF9; ++lead)
        for (unsigned trail = 0x31; trail <= 0xFE; ++trail) {
            uint16_t j = static_cast<uint16_t>(lead << 8 | trail);
            if (uint32_t u = johab_to_ucs(dec, j)) {
                codes.push_back({j, u});
                hanja += lead >= 0xE0;
            }
        }
    if (hanja != 4888)
        die("iconv gives " + std::to_string(hanja) + " Hanja in Johab, not 4888");
    std::sort(codes.begin(), codes.end(),
              [](const Code& a, const Code& b) { return a.johab < b.johab; });
    for (size_t i = 1; i < codes.size(); ++i)
        if (codes[i].johab == codes[i - 1].johab)
            die("duplicate Johab code in the code set");
    return codes;
}

// ---------------------------------------------------------------------------
// Font styles

enum class Mode { Mono, Gray };
enum class Hint { Native, Auto, None };

// How one output font is made. The values come from default_styles and are then changed by --set
// before any thread starts; bake threads and TrueType objects hold references to a style, so it
// must not change or move after that.
struct Style {
    std::string name;    // output file stem
    std::string source;  // "unifont" or a TrueType file name
    int px = 16;         // pixel size handed to FreeType
    int baseline = -1;   // baseline row in the cell; -1 centres the syllables' ink
    Mode mode = Mode::Mono;
    Hint hint = Hint::Native;
    int threshold = 128;     // grey level counted as ink in Gray mode
    int embolden = 0;        // outline emboldening strength, 1/64 px
    int symbols_px = 0;      // size for non-Hangul code points (0: px)
    std::string symbols;     // TrueType file for symbols of a unifont style ("" none)
};

// The six Hangul styles. gd1 is the default screen font and stays a true bitmap design.
std::vector<Style> default_styles()
{
    auto style = [](const char* name, const char* source, int px, const char* symbols = "") {
        Style s;
        s.name = name;
        s.source = source;
        s.px = px;
        s.symbols = symbols;
        return s;
    };
    std::vector<Style> s = {
        style("han8gd1", "unifont", 16, "NanumGothic.ttf"),  // symbols unifont has half wide
        style("han8gd2", "NanumGothic.ttf", 16),
        style("han8gd3", "UnDotum.ttf", 15),
        style("han8gs1", "UnGungseo.ttf", 16),
        style("han8md1", "UnBatang.ttf", 15),
        style("han8md2", "NanumMyeongjo.ttf", 15, "UnBatang.ttf"),  // its own arrows lose heads
    };
    return s;
}

// Splits at the first '=', so a value may contain more of them. An unknown key stops the program,
// while any mode other than gray means mono and any hint other than auto or none means native.
void apply_setting(Style& s, const std::string& kv)
{
    auto eq = kv.find('=');
    if (eq == std::string::npos)
        die("bad setting '" + kv + "' (want key=value)");
    std::string k = kv.substr(0, eq), v = kv.substr(eq + 1);
    if (k == "source")
        s.source = v;
    else if (k == "symbols")
        s.symbols = v;
    else if (k == "px")
        s.px = std::stoi(v);
    else if (k == "sympx")
        s.symbols_px = std::stoi(v);
    else if (k == "baseline")
        s.baseline = std::stoi(v);
    else if (k == "threshold")
        s.threshold = std::stoi(v);
    else if (k == "embolden")
        s.embolden = std::stoi(v);
    else if (k == "mode")
        s.mode = v == "gray" ? Mode::Gray : Mode::Mono;
    else if (k == "hint")
        s.hint = v == "auto" ? Hint::Auto : v == "none" ? Hint::None : Hint::Native;
    else
        die("unknown setting '" + k + "'");
}

// ---------------------------------------------------------------------------
// Rendering

bool is_hangul(uint32_t u) { return (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0x3131 && u <= 0x318E); }
bool is_box_drawing(uint32_t u) { return u >= 0x2500 && u <= 0x257F; }

// unifont glyph in a 16-wide cell: 16-wide as is, 8-wide centred. Box drawing pieces are
// widened instead, by repeating their edge columns, so that lines meet the next cell.
std::optional<Cell> unifont_cell(const std::unordered_map<uint32_t, HexGlyph>& uni, uint32_t u)
{
    auto it = uni.find(u);
    if (it == uni.end())
        return std::nullopt;
    const HexGlyph& g = it->second;
    if (g.width == 16)
        return g.cell;
    Cell c{};
    for (int r = 0; r < 16; ++r) {
        uint16_t row = g.cell[r] >> 8;  // 8 bits, bit 7 = left
        if (!is_box_drawing(u)) {
            // Leaves four blank columns on each side: bit 7 goes to bit 11, which is column 4 of
            // the cell.
            c[r] = static_cast<uint16_t>(row << 4);
            continue;
        }
        uint16_t out = 0;
        for (int x = 0; x < 16; ++x) {
            // Columns 0 to 4 all read source column 0 and columns 11 to 15 read column 7, so a
            // horizontal line reaches both cell edges while strokes in the inner columns keep
            // their width.
            int sx = std::clamp(x - 4, 0, 7);
            if (row >> (7 - sx) & 1)
                out |= static_cast<uint16_t>(0x8000 >> x);
        }
        c[r] = out;
    }
    return c;
}

struct Bitmap {
    // Placement as FreeType gives it: `left` runs from the pen to the first ink column, `top` from
    // the baseline up to the top of the first row, and `advance` is the pen step in whole pixels.
    int left = 0, top = 0, w = 0, h = 0, advance = 0;
    std::vector<uint8_t> px;  // w*h, 1 = ink
};

// One open face with its own FreeType library. FreeType does not allow a library or face to be
// used by several threads at once without locking, so each bake thread makes its own objects. The
// style is kept by reference and must outlive the object.
class TrueType {
public:
    TrueType(const std::string& path, const Style& st) : st_(st)
    {
        if (FT_Init_FreeType(&lib_))
            die("FreeType failed to initialise");
        if (FT_New_Face(lib_, path.c_str(), 0, &face_))
            die("FreeType cannot open '" + path + "'");
        if (FT_Select_Charmap(face_, FT_ENCODING_UNICODE))
            die("'" + path + "' has no Unicode character map");
    }
    ~TrueType()
    {
        FT_Done_Face(face_);
        FT_Done_FreeType(lib_);
    }
    TrueType(const TrueType&) = delete;
    TrueType& operator=(const TrueType&) = delete;

    // Returns the trimmed ink of one character, or nothing when the font lacks it or FreeType
    // fails on it. A blank glyph is not a failure: it comes back with w = h = 0 and its advance
    // kept, so callers test for both.
    std::optional<Bitmap> render(uint32_t u, int px)
    {
        FT_UInt gi = FT_Get_Char_Index(face_, u);
        // Index 0 is the font's missing-glyph picture, which must not be baked as if it were the
        // character.
        if (!gi)
            return std::nullopt;
        if (px != cur_px_) {
            if (FT_Set_Pixel_Sizes(face_, 0, px))
                die("cannot set pixel size");
            cur_px_ = px;
        }
        FT_Int32 flags = FT_LOAD_NO_BITMAP;
        if (st_.hint == Hint::None)
            flags |= FT_LOAD_NO_HINTING;
        else {
            flags |= st_.mode == Mode::Mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_LIGHT;
            if (st_.hint == Hint::Auto)
                flags |= FT_LOAD_FORCE_AUTOHINT;
        }
        if (FT_Load_Glyph(face_, gi, flags))
            return std::nullopt;
        FT_GlyphSlot slot = face_->glyph;
        // The strength goes to x alone, so upright stems get thicker while the glyph keeps its
        // height.
        if (st_.embolden && slot->format == FT_GLYPH_FORMAT_OUTLINE)
            FT_Outline_EmboldenXY(&slot->outline, st_.embolden, 0);
        if (FT_Render_Glyph(slot, st_.mode == Mode::Mono ? FT_RENDER_MODE_MONO
                                                          : FT_RENDER_MODE_NORMAL))
            return std::nullopt;
        const FT_Bitmap& b = slot->bitmap;
        Bitmap out;
        out.left = slot->bitmap_left;
        out.top = slot->bitmap_top;
        out.w = static_cast<int>(b.width);
        out.h = static_cast<int>(b.rows);
        // Advances come in 1/64 pixel, and adding 32 rounds to the nearest whole one: 1000 becomes
        // 1032 >> 6 = 16.
        out.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        out.px.assign(static_cast<size_t>(out.w) * out.h, 0);
        for (int y = 0; y < out.h; ++y) {
            const unsigned char* row = b.buffer + y * b.pitch;
            for (int x = 0; x < out.w; ++x) {
                // Mono bitmaps pack eight pixels to a byte with the leftmost in the top bit, so x
                // = 10 is bit 5 of byte 1. Gray ones hold one byte per pixel, and the style's
                // threshold decides what is ink.
                bool ink = b.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1
                                                              : row[x] >= st_.threshold;
                out.px[static_cast<size_t>(y) * out.w + x] = ink;
            }
        }
        trim(out);
        return out;
    }

private:
    // Drops blank border rows and columns so placement works on the ink alone.
    static void trim(Bitmap& b)
    {
        int x0 = b.w, x1 = -1, y0 = b.h, y1 = -1;
        for (int y = 0; y < b.h; ++y)
            for (int x = 0; x < b.w; ++x)
                if (b.px[static_cast<size_t>(y) * b.w + x]) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
        if (x1 < 0) {
            b.w = b.h = 0;
            b.px.clear();
            return;
        }
        // Copying first keeps the advance. `left` grows by the columns cut off and `top` shrinks
        // by the rows, because it is measured upwards from the baseline.
        Bitmap t = b;
        t.w = x1 - x0 + 1;
        t.h = y1 - y0 + 1;
        t.left = b.left + x0;
        t.top = b.top - y0;
        t.px.assign(static_cast<size_t>(t.w) * t.h, 0);
        for (int y = 0; y < t.h; ++y)
            for (int x = 0; x < t.w; ++x)
                t.px[static_cast<size_t>(y) * t.w + x] =
                    b.px[static_cast<size_t>(y + y0) * b.w + x + x0];
        b = std::move(t);
    }

    const Style& st_;
    FT_Library lib_ = nullptr;
    FT_Face face_ = nullptr;
    int cur_px_ = 0;
};

struct Stats {
    int from_ttf = 0, from_unifont = 0, shifted = 0, cropped = 0;
    // The Hanja rows: drawn by the style's own font, its symbols font, or unifont.
    int hanja_main = 0, hanja_symbols = 0, hanja_unifont = 0;
};

// Puts a rendered glyph into the cell: centred on its advance, on the baseline, and moved
// back inside the cell when it would stick out.
Cell place(const Bitmap& b, int baseline, bool centre_rows, Stats& st)
{
    Cell c{};
    if (b.w == 0)
        return c;
    // Centres the advance, not the ink, so a glyph keeps its side bearings: advance 14 puts the
    // pen at column 1.
    int pen = (16 - b.advance) / 2;
    int x0 = pen + b.left;
    // Rows count down while `top` counts up: baseline 13 and top 12 put the first ink row on row
    // 1.
    int y0 = centre_rows ? (16 - b.h) / 2 : baseline - b.top;
    // The upper limit is the last start that keeps the glyph inside: width 10 may start at 0 to 6.
    // A glyph wider than 16 gets 0 here and is centred below.
    int nx = std::clamp(x0, 0, std::max(0, 16 - b.w));
    int ny = std::clamp(y0, 0, std::max(0, 16 - b.h));
    // An oversized glyph loses its outer columns or rows about equally on both sides: width 18
    // starts at -1 and loses one column at each edge.
    if (b.w > 16 || b.h > 16) {
        ++st.cropped;
        if (b.w > 16)
            nx = -(b.w - 16) / 2;
        if (b.h > 16)
            ny = -(b.h - 16) / 2;
    } else if (nx != x0 || ny != y0)
        ++st.shifted;
    for (int y = 0; y < b.h; ++y)
        for (int x = 0; x < b.w; ++x) {
            int cx = nx + x, cy = ny + y;
            if (cx < 0 || cx >= 16 || cy < 0 || cy >= 16)
                continue;
            if (b.px[static_cast<size_t>(y) * b.w + x])
                c[cy] |= static_cast<uint16_t>(0x8000 >> cx);
        }
    return c;
}

// Baseline that centres the syllables' ink in the 16 rows. A few odd glyphs (the tallest
// half per cent either way) do not count; place() moves those inside the cell.
int auto_baseline(TrueType& tt, int px, bool verbose, const std::string& name)
{
    std::vector<int> tops, bottoms;
    int left = 1000, right = -1000;
    for (uint32_t u = 0xAC00; u <= 0xD7A3; ++u) {
        auto b = tt.render(u, px);
        if (!b || b->w == 0)
            continue;
        tops.push_back(b->top);
        bottoms.push_back(b->top - b->h);
        int pen = (16 - b->advance) / 2;
        left = std::min(left, pen + b->left);
        right = std::max(right, pen + b->left + b->w);
    }
    if (tops.empty())
        die(name + ": the font draws no Hangul syllables");
    std::sort(tops.begin(), tops.end());
    std::sort(bottoms.begin(), bottoms.end());
    // With all 11172 syllables present, this passes over the 55 highest tops and the 55 lowest
    // bottoms; with fewer than 200 syllables it passes over none.
    size_t skip = tops.size() / 200;
    int top = tops[tops.size() - 1 - skip];
    int bottom = bottoms[skip];
    int height = top - bottom;
    // Top 13 and bottom -2 make 15 rows of ink, so the baseline is (16 - 15) / 2 + 13 = 13 and the
    // ink covers rows 0 to 14.
    int baseline = (16 - height) / 2 + top;
    if (verbose)
        std::fprintf(stderr, "%s: syllable ink %d rows (top %d, bottom %d; extremes %d, %d), "
                             "columns %d..%d; baseline row %d\n",
                     name.c_str(), height, top, bottom, tops.back(), bottoms.front(), left,
                     right - 1, baseline);
    return baseline;
}

// The first directory that has the file wins, so the order of the --fontdir options matters. main
// also calls it before baking, only to stop early when a font is absent.
std::string find_font(const std::string& file, const std::vector<std::string>& dirs)
{
    for (const auto& d : dirs) {
        fs::path p = fs::path(d) / file;
        if (fs::exists(p))
            return p.string();
    }
    std::string where;
    for (const auto& d : dirs)
        where += (where.empty() ? "" : ", ") + d;
    die("source font '" + file + "' not found in " + where +
        " (install the Debian packages fonts-nanum and fonts-unfonts-core)");
}

struct Baked {
    // `codes` and `cells` run in parallel, and encode writes them in the order they have here, so
    // they must be filled by ascending code.
    std::vector<uint16_t> codes;
    std::vector<Cell> cells;
    int width = 16;
};

Baked bake_hangul(const Style& s, const std::vector<Code>& codes,
                  const std::unordered_map<uint32_t, HexGlyph>& uni,
                  const std::vector<std::string>& dirs, bool verbose)
{
    Baked out;
    out.codes.reserve(codes.size());
    out.cells.reserve(codes.size());
    Stats st;

    std::optional<TrueType> main, sym;
    int baseline = 0, sym_baseline = 0;
    if (s.source != "unifont") {
        main.emplace(find_font(s.source, dirs), s);
        baseline = s.baseline >= 0 ? s.baseline : auto_baseline(*main, s.px, verbose, s.name);
        sym_baseline = baseline;
    }
    if (!s.symbols.empty()) {
        sym.emplace(find_font(s.symbols, dirs), s);
        sym_baseline = s.baseline >= 0 ? s.baseline : auto_baseline(*sym, s.px, false, s.name);
    }

    for (const Code& c : codes) {
        std::optional<Cell> cell;
        TrueType* tt = main ? &*main : nullptr;
        int bl = baseline;
        int px = s.px;
        if (!is_hangul(c.ucs)) {
            if (s.symbols_px)
                px = s.symbols_px;
            // A bitmap style keeps its own full-width symbols and borrows only the
            // ones it has at half width.
            auto it = uni.find(c.ucs);
            bool wide_bitmap = !main && it != uni.end() && it->second.width == 16;
            if (sym && !wide_bitmap)
                tt = &*sym, bl = sym_baseline;
        }
        if (tt && !is_box_drawing(c.ucs)) {
            Stats before = st;
            auto b = tt->render(c.ucs, px);
            // Too big for the cell (a wide Cyrillic letter, say): a smaller size, not a crop.
            for (int smaller = px - 1; b && (b->w > 16 || b->h > 16) && smaller >= px - 3;
                 --smaller)
                b = tt->render(c.ucs, smaller);
            if (b) {
                // Lone jamo sit mid-cell; some fonts draw the final-only ones low down.
                bool jamo = c.ucs >= 0x3131 && c.ucs <= 0x318E;
                Cell placed = place(*b, bl, jamo, st);
                if (!empty(placed)) {
                    cell = placed;
                    ++st.from_ttf;
                    if (c.johab >= 0xE000)
                        ++(main && tt == &*main ? st.hanja_main : st.hanja_symbols);
                }
            }
            if (verbose && (st.shifted != before.shifted || st.cropped != before.cropped))
                std::fprintf(stderr, "%s: U+%04X %s\n", s.name.c_str(), c.ucs,
                             st.cropped != before.cropped ? "cropped" : "moved inside");
        }
        if (!cell) {
            cell = unifont_cell(uni, c.ucs);
            if (!cell) {
                char buf[96];
                std::snprintf(buf, sizeof buf, "%s: no glyph anywhere for U+%04X", s.name.c_str(),
                              c.ucs);
                die(buf);
            }
            ++st.from_unifont;
            if (c.johab >= 0xE000) {
                if (!main)
                    ++st.hanja_main;
                else
                    ++st.hanja_unifont;
            }
        }
        out.codes.push_back(c.johab);
        out.cells.push_back(*cell);
    }
    // Where the Hanja come from, always told: a source font may lack them.
    const std::string own = main ? s.source : "unifont";
    std::printf("fontbake: %s: 4888 Hanja: %d from %s, %d from %s, %d from unifont\n", s.name.c_str(),
                st.hanja_main, own.c_str(), st.hanja_symbols,
                s.symbols.empty() ? "no symbols font" : s.symbols.c_str(), st.hanja_unifont);
    if (verbose)
        std::fprintf(stderr, "%s: %zu glyphs, %d from %s, %d from unifont, %d moved inside "
                             "the cell, %d cropped\n",
                     s.name.c_str(), out.codes.size(), st.from_ttf,
                     (main ? s.source : s.symbols).c_str(),
                     st.from_unifont, st.shifted, st.cropped);
    return out;
}

// CP437 pictures for the control bytes, where unifont has them 8 wide.
constexpr uint16_t kCp437Low[32] = {
    0,      0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// Takes 8-wide glyphs straight from unifont, in ascending code order as the file needs. Printable
// ASCII must be present; a control code whose picture is missing or 16 wide is left out, so a
// reader cannot count on finding all 127 codes.
Baked bake_english(const std::unordered_map<uint32_t, HexGlyph>& uni)
{
    Baked out;
    out.width = 8;
    auto add = [&](uint16_t code, uint32_t u, bool required) {
        auto it = uni.find(u);
        if (it == uni.end() || it->second.width != 8) {
            if (required)
                die("unifont has no 8-wide glyph for ASCII " + std::to_string(code));
            return;
        }
        out.codes.push_back(code);
        out.cells.push_back(it->second.cell);
    };
    for (uint16_t b = 1; b < 0x20; ++b)
        add(b, kCp437Low[b], false);
    for (uint16_t b = 0x20; b <= 0x7E; ++b)
        add(b, b, true);
    add(0x7F, 0x2302, false);
    return out;
}

void put16(std::vector<uint8_t>& v, uint16_t x)
{
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}

void put32(std::vector<uint8_t>& v, uint32_t x)
{
    // Low half first, which together with put16 makes the value little-endian: 0x00010203 gives
    // the bytes 03 02 01 00.
    put16(v, static_cast<uint16_t>(x));
    put16(v, static_cast<uint16_t>(x >> 16));
}

std::vector<uint8_t> encode(const Baked& b)
{
    std::vector<uint8_t> v;
    for (char m : {'M', 'R', 'B', 'F'})
        v.push_back(static_cast<uint8_t>(m));
    put16(v, 1);
    put16(v, static_cast<uint16_t>(b.width));
    put16(v, 16);
    put16(v, 0);
    put32(v, static_cast<uint32_t>(b.codes.size()));
    for (uint16_t c : b.codes)
        put16(v, c);
    // The header is 16 bytes, so 127 codes end at 270 and two zeros bring the bitmaps to offset
    // 272. An even count needs no padding.
    while (v.size() % 4)
        v.push_back(0);
    for (const Cell& c : b.cells)
        for (uint16_t row : c) {
            v.push_back(static_cast<uint8_t>(row >> 8));
            if (b.width == 16)
                v.push_back(static_cast<uint8_t>(row));
        }
    return v;
}

// Writes beside the target and renames, so a reader never sees half a file.
void write_atomic(const fs::path& path, const std::vector<uint8_t>& data)
{
    // The temporary file sits in the target's directory because rename works only within one file
    // system, and the process id keeps two running bakes from sharing it.
    fs::path tmp = path;
    tmp += ".tmp" + std::to_string(getpid());
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f)
        die("cannot create '" + tmp.string() + "': " + std::strerror(errno));
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // `ok` stands last in the test so that fflush, and fclose below, run even after an earlier
    // failure.
    ok = std::fflush(f) == 0 && ok;
    int err = errno;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::remove(tmp.c_str());
        die("cannot write '" + tmp.string() + "': " + std::strerror(err));
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        err = errno;
        std::remove(tmp.c_str());
        die("cannot rename '" + tmp.string() + "' to '" + path.string() +
            "': " + std::strerror(err));
    }
}

void usage()
{
    std::fprintf(stderr,
                 "usage: fontbake --out DIR [--unifont FILE] [--fontdir DIR]... [--only NAME]...\n"
                 "                [--set NAME:key=value]... [--verbose]\n"
                 "keys: source symbols px sympx baseline mode(mono|gray) hint(native|auto|none)\n"
                 "      threshold embolden\n");
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv)
{
    auto t0 = std::chrono::steady_clock::now();
    std::string out_dir, unifont = "/usr/share/unifont/unifont.hex";
    std::vector<std::string> dirs, only, sets;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc)
                usage();
            return argv[++i];
        };
        if (a == "--out")
            out_dir = next();
        else if (a == "--unifont")
            unifont = next();
        else if (a == "--fontdir")
            dirs.push_back(next());
        else if (a == "--only")
            only.push_back(next());
        else if (a == "--set")
            sets.push_back(next());
        else if (a == "--verbose" || a == "-v")
            verbose = true;
        else
            usage();
    }
    if (out_dir.empty())
        usage();
    // Giving any --fontdir replaces both defaults instead of adding to them.
    if (dirs.empty())
        dirs = {"/usr/share/fonts/truetype/nanum", "/usr/share/fonts/truetype/unfonts-core"};

    std::vector<Style> styles = default_styles();
    for (const auto& s : sets) {
        // Settings apply in command-line order, so a later one for the same key wins. Only the
        // first ':' splits, so the value may hold others.
        auto colon = s.find(':');
        if (colon == std::string::npos)
            die("bad --set '" + s + "' (want NAME:key=value)");
        auto it = std::find_if(styles.begin(), styles.end(),
                               [&](const Style& st) { return st.name == s.substr(0, colon); });
        if (it == styles.end())
            die("--set names an unknown font '" + s.substr(0, colon) + "'");
        apply_setting(*it, s.substr(colon + 1));
    }
    auto wanted = [&](const std::string& n) {
        return only.empty() || std::find(only.begin(), only.end(), n) != only.end();
    };
    // Every source must be there before anything is written.
    for (const Style& s : styles)
        if (wanted(s.name)) {
            if (s.source != "unifont")
                find_font(s.source, dirs);
            if (!s.symbols.empty())
                find_font(s.symbols, dirs);
        }

    std::error_code ec;
    fs::create_directories(out_dir, ec);
    if (ec)
        die("cannot create '" + out_dir + "': " + ec.message());

    const auto uni = read_unifont(unifont);
    const std::vector<Code> codes = hangul_code_set();

    // Sized in advance: each worker fills its own element without a lock, so the vector must not
    // grow while they run.
    std::vector<Baked> baked(styles.size());
    std::vector<std::thread> workers;
    // `i` is captured by value because the loop moves on while the thread runs; everything else is
    // captured by reference and outlives the joins below.
    for (size_t i = 0; i < styles.size(); ++i)
        if (wanted(styles[i].name))
            workers.emplace_back([&, i] {
                baked[i] = bake_hangul(styles[i], codes, uni, dirs, verbose);
            });
    // Waiting for all workers before the first write means that a style that fails to bake leaves
    // the existing Hangul files as they were.
    for (auto& w : workers)
        w.join();

    for (size_t i = 0; i < styles.size(); ++i)
        if (wanted(styles[i].name))
            write_atomic(fs::path(out_dir) / (styles[i].name + ".fnt"), encode(baked[i]));
    // engmd1 has no Style, so it is tested by name here and --set cannot reach it.
    if (wanted("engmd1"))
        write_atomic(fs::path(out_dir) / "engmd1.fnt", encode(bake_english(uni)));

    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now() - t0)
                  .count();
    std::printf("fontbake: %zu Hangul codes a font; fonts written to %s in %lld ms\n",
                codes.size(), out_dir.c_str(), static_cast<long long>(ms));
    return 0;
}
