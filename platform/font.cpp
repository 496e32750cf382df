#include "font.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dos.h"

struct hanfont_t {
    const char* file;
    bool loaded = false;
    std::vector<uint8_t> bits;      // 32 bytes a glyph
    std::vector<uint16_t> index;    // Johab code -> glyph number + 1 (0: none)
};

struct engfont_t {
    const char* file;
    bool loaded = false;
    std::vector<uint8_t> bits;      // 256 glyphs of 16 bytes
    std::vector<uint8_t> present;
};

namespace {
hanfont_t f_gd1{"han8gd1.fnt", false, {}, {}}, f_gd2{"han8gd2.fnt", false, {}, {}},
    f_gd3{"han8gd3.fnt", false, {}, {}}, f_gs1{"han8gs1.fnt", false, {}, {}},
    f_md1{"han8md1.fnt", false, {}, {}}, f_md2{"han8md2.fnt", false, {}, {}};
engfont_t f_eng{"engmd1.fnt", false, {}, {}};

// Reads one font file: header, codes, bitmaps. False when it is missing or damaged.
bool read_font(const char* name, int want_w, std::vector<uint16_t>& codes, std::vector<uint8_t>& bits) {
    std::string path = dos::data_dir() + "/fonts/" + name;
    std::vector<uint8_t> d;
    if (!dos::read_file(path.c_str(), d)) return false;
    if (d.size() < 16 || std::memcmp(d.data(), "MRBF", 4) != 0) return false;
    auto u16 = [&](size_t o) { return uint16_t(d[o] | d[o + 1] << 8); };
    int w = u16(6), h = u16(8);
    uint32_t count = uint32_t(d[12] | d[13] << 8 | d[14] << 16 | uint32_t(d[15]) << 24);
    if (w != want_w || h != 16 || count > 65536) return false;
    size_t codes_end = 16 + size_t(count) * 2;
    size_t bits_at = (codes_end + 3) & ~size_t(3);
    size_t glyph = size_t(w / 8) * 16;
    if (d.size() < bits_at + glyph * count) return false;
    codes.resize(count);
    for (uint32_t i = 0; i < count; ++i) codes[i] = u16(16 + size_t(i) * 2);
    bits.assign(d.begin() + long(bits_at), d.begin() + long(bits_at + glyph * count));
    return true;
}

void load(hanfont_t* f) {
    if (f->loaded) return;
    f->loaded = true;
    std::vector<uint16_t> codes;
    if (!read_font(f->file, 16, codes, f->bits)) {
        std::fprintf(stderr, "font %s missing or damaged; text will be blank\n", f->file);
        return;
    }
    f->index.assign(65536, 0);
    for (size_t i = 0; i < codes.size(); ++i) f->index[codes[i]] = uint16_t(i + 1);
}

void load(engfont_t* f) {
    if (f->loaded) return;
    f->loaded = true;
    std::vector<uint16_t> codes;
    std::vector<uint8_t> bits;
    f->bits.assign(256 * 16, 0);
    f->present.assign(256, 0);
    if (!read_font(f->file, 8, codes, bits)) {
        std::fprintf(stderr, "font %s missing or damaged; text will be blank\n", f->file);
        return;
    }
    for (size_t i = 0; i < codes.size(); ++i) {
        if (codes[i] > 255) continue;
        std::memcpy(&f->bits[codes[i] * 16u], &bits[i * 16], 16);
        f->present[codes[i]] = 1;
    }
}
}  // namespace

hanfont_t* const _han8gd1 = &f_gd1;
hanfont_t* const _han8gd2 = &f_gd2;
hanfont_t* const _han8gd3 = &f_gd3;
hanfont_t* const _han8gs1 = &f_gs1;
hanfont_t* const _han8md1 = &f_md1;
hanfont_t* const _han8md2 = &f_md2;
engfont_t* const _ENGMD1_font = &f_eng;

namespace font {
const uint8_t* han_glyph(hanfont_t* f, uint16_t code) {
    load(f);
    if (f->index.empty()) return nullptr;
    uint16_t g = f->index[code];
    if (g) return &f->bits[size_t(g - 1) * 32];
    if (f != _han8gd1) return han_glyph(_han8gd1, code);
    return nullptr;
}

const uint8_t* eng_glyph(engfont_t* f, unsigned char c) {
    load(f);
    return f->present[c] ? &f->bits[c * 16u] : nullptr;
}

const char* file_name(hanfont_t* f) { return f->file; }
}  // namespace font
