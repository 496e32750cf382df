#include "screen.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dos.h"

namespace screen {
uint8_t pixels[480][640];
uint8_t palette[768];
namespace {
int g_lo = 0, g_hi = 480;  // the changed rows
}

void set_palette(const uint8_t* rgb) {
    if (std::memcmp(palette, rgb, 768) != 0) {
        std::memcpy(palette, rgb, 768);
        touch();
    }
}
void touch() {
    g_lo = 0;
    g_hi = 480;
}
void touch_rows(int y0, int y1) {
    y0 = y0 < 0 ? 0 : y0;
    y1 = y1 > 480 ? 480 : y1;
    if (y0 >= y1) return;
    if (g_lo >= g_hi) {
        g_lo = y0;
        g_hi = y1;
        return;
    }
    g_lo = y0 < g_lo ? y0 : g_lo;
    g_hi = y1 > g_hi ? y1 : g_hi;
}
bool dirty() { return g_lo < g_hi; }
void dirty_rows(int& y0, int& y1) {
    y0 = g_lo;
    y1 = g_hi;
}
void clear_dirty() { g_lo = g_hi = 0; }

void load_default_palette() {
    uint8_t pal[768];
    for (int i = 0; i < 256; ++i) pal[i * 3] = pal[i * 3 + 1] = pal[i * 3 + 2] = uint8_t(i);
    std::string path = dos::data_path("marubyeol.pal");
    std::vector<uint8_t> bytes;
    if (!path.empty() && dos::read_file(path.c_str(), bytes, 768) && bytes.size() == 768) std::memcpy(pal, bytes.data(), 768);
    set_palette(pal);
}

namespace {
void append_png(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
void flush_png(png_structp) {}

// The screen as a PNG image in memory.
bool encode_png(std::vector<uint8_t>& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, append_png, flush_png);
    png_set_IHDR(png, info, 640, 480, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    std::vector<uint8_t> row(640 * 3);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) std::memcpy(&row[size_t(x) * 3], &palette[pixels[y][x] * 3], 3);
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
}  // namespace

bool save_png(const char* path) {
    std::vector<uint8_t> bytes;
    bytes.reserve(256 * 1024);
    if (!encode_png(bytes)) return false;
    return dos::write_path_atomic(path, bytes.data(), bytes.size()) == 0;
}
}  // namespace screen
