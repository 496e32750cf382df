// The year view and the statistics of a thirty-year diary (1997 to 2026, an entry
// on most days and now and then a few, 10,900 files of ten to twenty Korean
// lines, tags, weather and moods), warm: the files in the page cache.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "calendar/stats.h"
#include "calendar/stats_screen.h"
#include "calendar/year_view.h"
#include "config/records.h"
#include "diary/entry.h"
#include "platform/hangul.h"
#include "platform/johab.h"
#include "tests/support/harness.h"

namespace {
std::string g_home;

const std::string& diary() {
    if (!g_home.empty()) return g_home;
    g_home = testing_support::fresh_home();
    Default_config();
    std::mt19937 rng(27);
    std::vector<std::string> words;
    for (const char* w : {"오늘은", "학교에서", "친구와", "바다를", "보았다", "비가", "왔다", "저녁에", "라면을", "먹었다",
                          "엄마가", "전화했다", "#여행", "#가족", "#work", "산책을", "했다", "일기를", "쓴다"})
        words.push_back(johab::from_utf8(w));
    static const int days_in[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int y = 1997; y <= 2026; ++y)
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= days_in[m - 1] + (m == 2 && y % 4 == 0); ++d) {
                int n = rng() % 10 == 0 ? 0 : rng() % 12 == 0 ? 3 : 1;
                for (int k = 1; k <= n; ++k) {
                    EntryFile e;
                    std::string t = words[rng() % words.size()];
                    std::memcpy(e.head.title, t.data(), std::min<size_t>(t.size(), kTitleMax));
                    e.head.weather = int16_t(rng() % 8);
                    e.head.condition = int16_t(rng() % 6);
                    for (int i = 10 + int(rng() % 11); i > 0; --i) {
                        std::string l;
                        for (;;) {
                            const std::string& w = words[rng() % words.size()];
                            if (l.size() + w.size() + 1 > size_t(kLineMax)) break;
                            l += (l.empty() ? "" : " ") + w;
                        }
                        e.lines.push_back(l);
                    }
                    std::ofstream(entry_path(y, m, d, k), std::ios::binary) << entry_image(e);
                }
            }
    return g_home;
}

void BM_Tally(benchmark::State& state) {
    std::filesystem::current_path(diary());
    size_t n = 0;
    for (auto _ : state) n = tally_diary().size();
    state.counters["entries"] = double(n);
}
BENCHMARK(BM_Tally)->Unit(benchmark::kMillisecond);

// The year view drawn and left with Esc: the year's entries read, twelve months drawn.
void BM_YearView(benchmark::State& state) {
    std::filesystem::current_path(diary());
    hwindowpxy(0, 0, 800, 600);
    for (auto _ : state) {
        testing_support::keys("{Esc}");
        benchmark::DoNotOptimize(year_view(2026, 10, 14).chosen);
    }
}
BENCHMARK(BM_YearView)->Unit(benchmark::kMillisecond);

// The statistics screen drawn: every entry read, the year's and the diary's figures.
void BM_StatsScreen(benchmark::State& state) {
    std::filesystem::current_path(diary());
    hwindowpxy(0, 0, 800, 600);
    for (auto _ : state) draw_stats(2026);
}
BENCHMARK(BM_StatsScreen)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
