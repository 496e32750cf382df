// The diary's costs: an entry of 501 full lines stored and read back (the file
// image, without the disk flush), and a full book page of text drawn.
#include <benchmark/benchmark.h>

#include <cstring>

#include "config/records.h"
#include "diary/entry.h"
#include "diary/today.h"
#include "media/scenes.h"
#include "platform/hangul.h"
#include "platform/johab.h"
#include "tests/support/harness.h"
#include "ui/scenery.h"

namespace {
void fill_table() {
    ReSay();
    std::string line;
    while (line.size() < size_t(kLineMax)) line += J("일");
    for (int i = 0; i < kMaxLines; ++i) QD_Line[i] = new_line(line.c_str());
    init_title();
}

void BM_EntryStoreAndLoad(benchmark::State& state) {
    testing_support::fresh_home();
    fill_table();
    for (auto _ : state) {
        std::string image = entry_image(current_entry());
        EntryFile e;
        entry_decode(image.data(), image.size(), e);
        set_current_entry(e);
        benchmark::DoNotOptimize(QD_Line[500]);
    }
}
BENCHMARK(BM_EntryStoreAndLoad)->Unit(benchmark::kMicrosecond);

void BM_BookPageOfText(benchmark::State& state) {
    testing_support::fresh_home();
    Default_config();
    fill_table();
    Change_Font();
    for (auto _ : state) {
        Book_View();
        for (int i = 0; i < kTextRows; ++i) hprintfxy(1, i + 1, "%s", QD_Line[i]);
        hwindowpxy(0, 0, 800, 600);
    }
}
BENCHMARK(BM_BookPageOfText)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
