#include "imagefile.h"

#include "files.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace art {

static void put16(std::vector<uint8_t>& v, size_t at, unsigned x) {
    v[at] = uint8_t(x & 0xFF);
    v[at + 1] = uint8_t(x >> 8);
}

std::vector<uint8_t> encode_pcx(const Canvas& c, const uint8_t palette[768]) {
    if (c.w <= 0 || c.h <= 0 || c.w > 65535 || c.h > 65535) fail("picture of impossible size");
    std::vector<uint8_t> out(128, 0);
    int bpl = (c.w + 1) & ~1;
    out[0] = 0x0A;  // manufacturer
    out[1] = 5;     // version: 256-colour palette follows the image
    out[2] = 1;     // RLE
    out[3] = 8;     // bits per pixel
    put16(out, 8, unsigned(c.w - 1));
    put16(out, 10, unsigned(c.h - 1));
    put16(out, 12, 72);
    put16(out, 14, 72);
    out[65] = 1;  // planes
    put16(out, 66, unsigned(bpl));
    put16(out, 68, 1);  // colour palette
    std::vector<uint8_t> row(size_t(bpl), 0);
    for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < bpl; ++x) row[size_t(x)] = x < c.w ? c.at(x, y) : 0;
        for (int x = 0; x < bpl;) {
            uint8_t v = row[size_t(x)];
            int run = 1;
            while (x + run < bpl && run < 63 && row[size_t(x + run)] == v) ++run;
            if (run > 1 || (v & 0xC0) == 0xC0) out.push_back(uint8_t(0xC0 | run));
            out.push_back(v);
            x += run;
        }
    }
    out.push_back(0x0C);
    out.insert(out.end(), palette, palette + 768);
    return out;
}

std::vector<uint8_t> encode_kva(const Canvas& c) {
    if (c.w != 50 || c.h != 50) fail("a KVA sprite must be 50 x 50, not " + std::to_string(c.w) + " x " + std::to_string(c.h));
    std::vector<uint8_t> out(5000, 0);
    for (int x = 0; x < 50; ++x)
        for (int y = 0; y < 50; ++y) out[size_t(2 * (50 * x + y))] = c.at(x, y);
    return out;
}

Canvas decode_kva(const std::vector<uint8_t>& bytes) {
    Canvas c(50, 50, 0);
    if (bytes.size() < 5000) return Canvas();
    for (int x = 0; x < 50; ++x)
        for (int y = 0; y < 50; ++y) c.put(x, y, bytes[size_t(2 * (50 * x + y))]);
    return c;
}

void write_png(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb) {
    std::string tmp = path + ".tmp" + std::to_string(::getpid());
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) fail("cannot create '" + tmp + "'");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        std::fclose(f);
        std::remove(tmp.c_str());
        fail("cannot write PNG '" + path + "'");
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) png_write_row(png, rgb.data() + size_t(y) * size_t(w) * 3);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(f) != 0 || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        fail("cannot finish PNG '" + path + "'");
    }
}

}  // namespace art
