// Drawing a month whose every day has nine entries (31 x 10 file tests), and
// the file tests alone, on the headless host.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <string>

#include "calendar/calendar.h"
#include "cli/cli.h"
#include "config/records.h"
#include "diary/entry.h"
#include "platform/dos.h"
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

// Draws one month on the board at every round.
void show_rounds(benchmark::State& state, int year, int month) {
    hwindowpxy(0, 0, 800, 600);
    ViewPCX256(81, 131, "calenda.ets");
    for (auto _ : state) {
        hwindowpxy(0, 0, 800, 600);
        benchmark::DoNotOptimize(show_calendar(year, month, 81, 131));
    }
}

void BM_ShowFullMonth(benchmark::State& state) {
    full_month();
    show_rounds(state, 1997, 3);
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
    show_rounds(state, 1997, 4);
}
BENCHMARK(BM_ShowEmptyMonth)->Unit(benchmark::kMillisecond);

// The Korean calendar's month: February 2027 (설날, a substitute holiday, two
// terms) with twenty anniversaries in the file, solar and lunar.
void twenty_anniversaries() {
    std::string text;
    for (int i = 1; i <= 20; ++i)
        text += std::string(i % 2 ? "음력 " : "") + (i < 10 ? "0" : "") + std::to_string(i % 12 + 1) + "-" +
                (i < 10 ? "0" : "") + std::to_string(i) + " 기념일 " + std::to_string(i) + "\n";
    testing_support::write_file("anniversaries.txt", text);
}

void BM_ShowKoreanMonth(benchmark::State& state) {
    full_month();
    twenty_anniversaries();
    show_rounds(state, 2027, 2);
}
BENCHMARK(BM_ShowKoreanMonth)->Unit(benchmark::kMillisecond);

// marubyeol calendar YEAR --json on a home whose March 1997 has nine entries a day.
void BM_CalendarYearJson(benchmark::State& state) {
    full_month();
    twenty_anniversaries();
    const std::string home = dos::current_dir();
    FILE* sink = std::fopen("/dev/null", "w");
    for (auto _ : state)
        benchmark::DoNotOptimize(cli::run({"calendar", "1997", "--json"}, home, sink, sink));
    std::fclose(sink);
}
BENCHMARK(BM_CalendarYearJson)->Unit(benchmark::kMillisecond);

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
