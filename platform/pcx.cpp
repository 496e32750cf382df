#include "pcx.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "dos.h"

bool pcx_decode(const uint8_t* d, size_t n, PcxImage& out) {
    if (!d || n < 128 + 769) return false;
    if (d[0] != 0x0A || d[2] != 1 || d[3] != 8 || d[65] != 1) return false;
    int xmin = d[4] | d[5] << 8, ymin = d[6] | d[7] << 8;
    int xmax = d[8] | d[9] << 8, ymax = d[10] | d[11] << 8;
    int bpl = d[66] | d[67] << 8;
    int w = xmax - xmin + 1, h = ymax - ymin + 1;
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096 || bpl < w) return false;
    if (d[n - 769] != 0x0C) return false;
    const size_t end = n - 769;
    PcxImage img;
    img.width = w;
    img.height = h;
    img.pixels.assign(size_t(w) * size_t(h), 0);
    size_t p = 128;
    for (int y = 0; y < h; ++y) {
        int x = 0;
        while (x < bpl) {
            if (p >= end) return false;
            uint8_t b = d[p++];
            int count = 1;
            if ((b & 0xC0) == 0xC0) {
                count = b & 0x3F;
                if (p >= end) return false;
                b = d[p++];
            }
            for (int k = 0; k < count && x < bpl; ++k, ++x)
                if (x < w) img.pixels[size_t(y) * size_t(w) + size_t(x)] = b;
        }
    }
    std::memcpy(img.palette, d + n - 768, 768);
    out = std::move(img);
    return true;
}

bool pcx_load(const char* path, PcxImage& out) {
    std::vector<uint8_t> d;
    if (!dos::read_file(path, d, 64u << 20)) return false;
    return pcx_decode(d.data(), d.size(), out);
}

namespace {
struct Kept {
    int64_t size, stamp_ns, change_ns;
    PcxImage image;
};
std::map<std::string, Kept> g_kept;
constexpr size_t kKeptMax = 32;
constexpr size_t kKeptPixels = 16384;
}  // namespace

const PcxImage* pcx_load_kept(const char* path, PcxImage& scratch) {
    dos::Status st;
    if (!dos::status(path, st)) return nullptr;
    if (auto it = g_kept.find(path); it != g_kept.end()) {
        const Kept& k = it->second;
        if (k.size == st.size && k.stamp_ns == st.stamp_ns && k.change_ns == st.change_ns) return &k.image;
        g_kept.erase(it);
    }
    if (!pcx_load(path, scratch)) return nullptr;
    if (size_t(scratch.width) * size_t(scratch.height) > kKeptPixels) return &scratch;
    if (g_kept.size() >= kKeptMax) g_kept.clear();
    Kept& k = g_kept[path];
    k = Kept{st.size, st.stamp_ns, st.change_ns, std::move(scratch)};
    return &k.image;
}
