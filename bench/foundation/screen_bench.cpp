// Screen library speed: a full screen of Hangul text, a whole-screen image round trip,
// and the conversion of the screen into window pixels at scale 2.
#include <benchmark/benchmark.h>

#include <cstring>

#include <string>
#include <vector>

#include "host/blit.h"
#include "platform/hangul.h"
#include "platform/johab.h"
#include "platform/screen.h"
#include "tests/support/harness.h"

namespace {
void setup() {
    static bool done = false;
    if (!done) {
        testing_support::fresh_home();
        done = true;
    }
    hwindowpxy(0, 0, 800, 600);
    hallowautoscroll(0);
}

void BM_FullScreenHangulText(benchmark::State& st) {
    setup();
    std::string row;
    const char* syl = J("마루별일기장한글");
    while (row.size() < 80) row += syl;
    row.resize(80);
    hsetoutputmode(st.range(0) ? _putORfont16 : _putfont16);
    for (auto _ : st) {
        for (int r = 1; r <= 30; ++r) hputsxy(1, r, row.c_str());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FullScreenHangulText)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_WholeScreenImageRoundTrip(benchmark::State& st) {
    setup();
    std::vector<uint8_t> buf(himagesize(0, 0, 639, 479));
    for (auto _ : st) {
        hgetimage(0, 0, 639, 479, buf.data());
        hputimage(0, 0, buf.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WholeScreenImageRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_ScreenToWindowPixelsScale2(benchmark::State& st) {
    setup();
    uint32_t lut[256];
    for (int i = 0; i < 256; ++i) lut[i] = 0xFF000000u | uint32_t(i * 0x010101);
    std::vector<uint8_t> dst(1280 * 960 * 4);
    for (auto _ : st) {
        blit::scale32(screen::pixels, lut, dst.data(), 1280 * 4, 2);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ScreenToWindowPixelsScale2)->Unit(benchmark::kMicrosecond);

// What the window does for a frame: find what changed against the frame it shows,
// convert that, and keep it as shown. Arg 0: the whole screen changed; 16: one text row.
void BM_ChangedPartToWindowScale2(benchmark::State& st) {
    setup();
    uint32_t lut[256];
    for (int i = 0; i < 256; ++i) lut[i] = 0xFF000000u | uint32_t(i * 0x010101);
    std::vector<uint8_t> dst(1280 * 960 * 4);
    static uint8_t shown[480][640];
    const int rows = int(st.range(0)) ? int(st.range(0)) : 480;
    uint8_t v = 0;
    for (auto _ : st) {
        ++v;
        for (int y = 200; y < 200 + rows && y < 480; ++y) std::memset(shown[y], v, 640);  // unlike the screen
        for (const blit::Rect& r : blit::changes(screen::pixels, shown, 16, rows == 480 ? 0 : 200, rows == 480 ? 480 : 200 + rows)) {
            blit::scale32(screen::pixels, lut, dst.data(), 1280 * 4, 2, r.x0, r.y0, r.x1, r.y1);
            std::memcpy(shown[r.y0], screen::pixels[r.y0], size_t(r.y1 - r.y0) * 640);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ChangedPartToWindowScale2)->Arg(0)->Arg(16)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
