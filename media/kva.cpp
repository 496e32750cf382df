#include "kva.h"

#include <cstdio>

#include "platform/dos.h"
#include "platform/hangul.h"

namespace {
images::State g_kva;
auto& qd_shape = g_kva.qd_shape;
}  // namespace

const images::State& images::state() { return g_kva; }

void Load_Image_From_KVA(const char* name) {
    FILE* f = dos::open_data(name);
    if (!f) puterr(" Error opening file.", 1);
    unsigned char raw[kKvaBytes];
    size_t got = std::fread(raw, 1, sizeof raw, f);
    std::fclose(f);
    if (got < sizeof raw) puterr("Error reading file.", 1);
    for (int x = 0; x < kKvaSize; ++x)
        for (int y = 0; y < kKvaSize; ++y) {
            const unsigned char* p = raw + 2 * (kKvaSize * x + y);
            qd_shape[x][y] = int16_t(p[0] | p[1] << 8);
        }
}

void Put_QD_Sprite_Image(int cpx, int cpy, int stencil) {
    for (int y = 0; y < kKvaSize; ++y)
        for (int x = 0; x < kKvaSize; ++x) {
            int v = qd_shape[x][y];
            if (v != stencil) hputpixel(cpx + x, cpy + y, v);
        }
}

void View_KVA_Sprite_Image(int px, int py, int stencil, const char* fname) {
    Load_Image_From_KVA(fname);
    Put_QD_Sprite_Image(px, py, stencil);
}
