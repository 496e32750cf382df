// The daily backup of a ten-year diary (11,000 entry files of typical length), with
// the files in the page cache (warm) and pushed out of it before each run (cold:
// the file data is read from the disk; names and inodes stay cached).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "calendar/calendar.h"
#include "config/records.h"
#include "diary/backup.h"
#include "diary/entry.h"
#include "platform/dos.h"
#include "platform/johab.h"
#include "tests/support/harness.h"

namespace {
constexpr int kEntries = 11000;
const backup::Day kToday{2025, 1, 1};

std::string g_home;
std::vector<std::string> g_files;

// Ten years from 2015, two to four entries on most days, each of 5 to 40 lines of
// Hangul words, as a diarist writes them.
void ten_years() {
    if (!g_home.empty()) return;
    g_home = testing_support::fresh_home();
    Default_config();
    testing_support::write_settings(g_home);
    testing_support::write_user(g_home, "kim", "dal9");
    const char* words[] = {J("오늘은"), J("비가"), J("왔다"), J("학교에서"), J("친구와"), J("같이"), J("밥을"),
                           J("먹었다"), J("그래도"), J("좋은"), J("하루"), J("내일은"), J("맑았으면"), J("좋겠다"),
                           J("엄마가"), J("말씀하셨다"), J("책을"), J("읽었다"), J("음악을"), J("들었다")};
    std::mt19937 rng(1997);
    int y = 2015, m = 1, d = 1, n = 0;
    while (n < kEntries) {
        int today = 2 + int(rng() % 3) - (rng() % 10 == 0 ? 2 : 0);
        for (int k = 1; k <= today && n < kEntries; ++k, ++n) {
            ReSay();
            init_title();
            int lines = 5 + int(rng() % 36);
            for (int i = 0; i < lines; ++i) {
                std::string line;
                for (;;) {
                    std::string w = words[rng() % (sizeof words / sizeof *words)];
                    if (line.size() + w.size() + 1 > size_t(kLineMax)) break;
                    line += (line.empty() ? "" : " ") + w;
                }
                QD_Line[i] = new_line(line.c_str());
            }
            std::string path = g_home + "/" + entry_path(y, m, d, k);
            testing_support::write_file(path, entry_image(current_entry()));
            g_files.push_back(path);
        }
        if (++d > get_last_day(y, m)) {
            d = 1;
            if (++m > 12) m = 1, ++y;
        }
    }
    ReSay();
    ::sync();
}

void report(benchmark::State& state, const backup::Result& r) {
    if (r.outcome != backup::Outcome::Written) state.SkipWithError(r.error.c_str());
    struct stat st;
    if (::stat((g_home + "/" + r.archive).c_str(), &st) == 0) state.counters["archive_MB"] = double(st.st_size) / 1e6;
    state.counters["entries"] = double(r.entries);
    state.counters["passes"] = double(r.passes);
}

void BM_DailyBackupWarm(benchmark::State& state) {
    ten_years();
    backup::Result r;
    for (auto _ : state) r = backup::run_now(g_home, kToday);
    report(state, r);
}
BENCHMARK(BM_DailyBackupWarm)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DailyBackupCold(benchmark::State& state) {
    ten_years();
    backup::Result r;
    for (auto _ : state) {
        state.PauseTiming();
        for (const std::string& f : g_files) {
            int fd = ::open(f.c_str(), O_RDONLY);
            if (fd < 0) continue;
            ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            ::close(fd);
        }
        state.ResumeTiming();
        r = backup::run_now(g_home, kToday);
    }
    report(state, r);
}
BENCHMARK(BM_DailyBackupCold)->Unit(benchmark::kMillisecond)->Iterations(5);

// The reading alone, for comparison: every entry file read whole, as the backup reads it.
void BM_ReadTenYearsWarm(benchmark::State& state) {
    ten_years();
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        size_t total = 0;
        for (const std::string& f : g_files) {
            dos::read_file(f.c_str(), bytes);
            total += bytes.size();
        }
        state.counters["MB"] = double(total) / 1e6;
    }
}
BENCHMARK(BM_ReadTenYearsWarm)->Unit(benchmark::kMillisecond)->Iterations(5);

// What the program's start waits for: the day's archive looked for and the
// folder made, before the thread takes over.
void BM_DailyBackupAlreadyDone(benchmark::State& state) {
    ten_years();
    backup::run_now(g_home, kToday);
    for (auto _ : state) benchmark::DoNotOptimize(backup::run_daily(g_home, kToday));
}
BENCHMARK(BM_DailyBackupAlreadyDone)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
