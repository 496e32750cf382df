// Drawing a month whose every day has nine entries (31 x 10 file tests), and
// the file tests alone, on the headless host.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <string>

#include "calendar/calendar.h"
#include "config/records.h"
#include "diary/entry.h"
#include "platform/hangul.h"
#include "tests/support/harness.h"

namespace {
void full_month() {
    static bool done = false;
    if (done) return;
    done = true;
    testing_support::fresh_home();
    Default_config();
    ::mkdir("DATA", 0700);
    for (int d = 1; d <= 31; ++d)
        for (int k = 1; k <= 9; ++k) testing_support::write_file(entry_path(1997, 3, d, k), "x");
}

void BM_ShowFullMonth(benchmark::State& state) {
    full_month();
    hwindowpxy(0, 0, 800, 600);
    ViewPCX256(81, 131, "calenda.ets");
    for (auto _ : state) {
        hwindowpxy(0, 0, 800, 600);
        benchmark::DoNotOptimize(show_calendar(1997, 3, 81, 131));
    }
}
BENCHMARK(BM_ShowFullMonth)->Unit(benchmark::kMillisecond);

void BM_FileTestsOfFullMonth(benchmark::State& state) {
    full_month();
    for (auto _ : state) {
        int total = 0;
        for (int d = 1; d <= 31; ++d) total += Find_Number(entry_number(1997, 3, d, 1));
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_FileTestsOfFullMonth)->Unit(benchmark::kMillisecond);

void BM_ShowEmptyMonth(benchmark::State& state) {
    full_month();
    hwindowpxy(0, 0, 800, 600);
    ViewPCX256(81, 131, "calenda.ets");
    for (auto _ : state) {
        hwindowpxy(0, 0, 800, 600);
        benchmark::DoNotOptimize(show_calendar(1997, 4, 81, 131));
    }
}
BENCHMARK(BM_ShowEmptyMonth)->Unit(benchmark::kMillisecond);

// A long diary: 50,000 entries in DATA, one or two a day. Each round stores a new file
// (so the directory changed) and then draws a month, whose missing entries are looked
// for without regard to case.
void BM_FirstMonthAfterStoreIn50000(benchmark::State& state) {
    static bool made = false;
    if (!made) {
        made = true;
        testing_support::fresh_home();
        Default_config();
        ::mkdir("DATA", 0700);
        int n = 0;
        for (int y = 1950; n < 50000; ++y)
            for (int m = 1; m <= 12 && n < 50000; ++m)
                for (int d = 1; d <= 28 && n < 50000; ++d)
                    for (int k = 1; k <= 1 + (d % 2) && n < 50000; ++k, ++n)
                        testing_support::write_file(entry_path(y, m, d, k), "x");
    }
    hwindowpxy(0, 0, 800, 600);
    ViewPCX256(81, 131, "calenda.ets");
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        testing_support::write_file("DATA/stored" + std::to_string(round++), "x");
        state.ResumeTiming();
        hwindowpxy(0, 0, 800, 600);
        benchmark::DoNotOptimize(show_calendar(1990, 5, 81, 131));
    }
}
BENCHMARK(BM_FirstMonthAfterStoreIn50000)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
