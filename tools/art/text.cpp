#include "text.h"

#include "files.h"
#include "../../platform/utf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace art {

static FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l)) fail("FreeType cannot start");
        return l;
    }();
    return lib;
}

static std::vector<uint32_t> decode_utf8(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const utf8::Char ch = utf8::decode(s.data(), s.size(), i);
        if (ch.read != utf8::Read::Ok) fail("broken UTF-8 in text '" + s + "'");
        out.push_back(ch.cp);
        i += ch.len;
    }
    return out;
}

Font::Font(const std::string& path) : path_(path) {
    FT_Face face = nullptr;
    if (FT_New_Face(library(), path.c_str(), 0, &face))
        fail("cannot open font source '" + path + "' (install the Debian package fonts-nanum)");
    face_ = face;
}

Font::~Font() {
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
}

Mask Font::render(const std::string& utf8, int px, bool mono, int tracking) const {
    FT_Face face = static_cast<FT_Face>(face_);
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(px))) fail("font " + path_ + " cannot be set to " + std::to_string(px) + " px");
    int asc = int(face->size->metrics.ascender >> 6);
    int desc = int(-(face->size->metrics.descender >> 6));
    auto cps = decode_utf8(utf8);
    FT_Int32 flags = FT_LOAD_RENDER | (mono ? (FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) : FT_LOAD_TARGET_NORMAL);

    // First pass: width.
    int pen = 0, right = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        if (FT_Load_Char(face, cps[i], flags)) fail("font " + path_ + " has no glyph for U+" + std::to_string(cps[i]));
        if (cps[i] != ' ' && FT_Get_Char_Index(face, cps[i]) == 0)
            fail("font " + path_ + " has no glyph for code point " + std::to_string(cps[i]));
        FT_GlyphSlot g = face->glyph;
        right = std::max(right, pen + g->bitmap_left + int(g->bitmap.width));
        pen += int(g->advance.x >> 6) + (i + 1 < cps.size() ? tracking : 0);
    }
    Mask m;
    m.w = std::max(pen, right);
    m.h = asc + desc;
    m.baseline = asc;
    m.a.assign(size_t(m.w) * size_t(m.h), 0);
    pen = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        FT_Load_Char(face, cps[i], flags);
        FT_GlyphSlot g = face->glyph;
        const FT_Bitmap& b = g->bitmap;
        for (unsigned r = 0; r < b.rows; ++r)
            for (unsigned col = 0; col < b.width; ++col) {
                uint8_t v;
                const uint8_t* row = b.buffer + long(r) * b.pitch;
                if (b.pixel_mode == FT_PIXEL_MODE_MONO) v = (row[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
                else v = row[col];
                int x = pen + g->bitmap_left + int(col);
                int y = asc - g->bitmap_top + int(r);
                if (x >= 0 && y >= 0 && x < m.w && y < m.h) {
                    uint8_t& d = m.a[size_t(y) * size_t(m.w) + size_t(x)];
                    d = std::max(d, v);
                }
            }
        pen += int(g->advance.x >> 6) + tracking;
    }
    return m;
}

Mask dilate(const Mask& m, int r) {
    Mask o = m;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            uint8_t best = 0;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    if (dx * dx + dy * dy > r * r + r) continue;
                    best = std::max(best, m.at(x + dx, y + dy));
                }
            o.a[size_t(y) * size_t(o.w) + size_t(x)] = best;
        }
    return o;
}

Mask pad(const Mask& m, int p) {
    Mask o;
    o.w = m.w + 2 * p;
    o.h = m.h + 2 * p;
    o.baseline = m.baseline + p;
    o.a.assign(size_t(o.w) * size_t(o.h), 0);
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) o.a[size_t(y + p) * size_t(o.w) + size_t(x + p)] = m.at(x, y);
    return o;
}

void draw_mask(Canvas& c, const Mask& m, int x, int y, const Ink& ink, int threshold) {
    for (int my = 0; my < m.h; ++my)
        for (int mx = 0; mx < m.w; ++mx)
            if (m.at(mx, my) >= threshold) c.plot(x + mx, y + my, ink);
}

bool mask_bounds(const Mask& m, int& x0, int& y0, int& x1, int& y1) {
    x0 = m.w; y0 = m.h; x1 = -1; y1 = -1;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            if (m.on(x, y)) {
                x0 = std::min(x0, x); y0 = std::min(y0, y);
                x1 = std::max(x1, x); y1 = std::max(y1, y);
            }
    return x1 >= 0;
}

}  // namespace art
