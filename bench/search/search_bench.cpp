// Search, export and import on a ten-year diary: three entries a day from 1990 to
// 1999 (10,956 files) of ten to twenty Korean lines each: words of random
// syllables, with now and then one of a few common words. The same diary sealed
// (encryption on) beside it, and the key derivation each start of it costs.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "config/records.h"
#include "diary/entry.h"
#include "diary/search.h"
#include "platform/crypto.h"
#include "platform/dos.h"
#include "platform/johab.h"
#include "platform/vault.h"
#include "tests/support/harness.h"

namespace {
const char* const kWords[] = {"오늘은", "학교에서", "친구와", "바다를", "보았다", "비가", "왔다", "저녁에", "라면을",
                              "먹었다", "엄마가", "전화했다", "내일은", "시험이다", "하늘이", "맑았다", "음악을",
                              "들었다", "숙제를", "도서관에", "갔다", "버스를", "탔다", "책을", "읽었다", "Hello",
                              "computer", "game", "산책을", "했다", "동생과", "싸웠다", "일기를", "쓴다"};

std::string g_home;

double max_rss_mb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// The diary, made once per process. Files are written plainly (no flush to disk).
const std::string& diary() {
    if (!g_home.empty()) return g_home;
    g_home = testing_support::fresh_home();
    Default_config();
    std::mt19937 rng(42);
    std::vector<std::string> words;
    for (const char* w : kWords) words.push_back(johab::from_utf8(w));
    std::vector<std::string> syllables;
    for (const char* s : {"가", "나", "다", "라", "마", "바", "사", "아", "자", "하", "고", "노", "도", "로", "모",
                          "보", "소", "오", "조", "호", "기", "니", "리", "미", "시", "이", "지", "한", "은", "는",
                          "을", "를", "에", "서", "했", "다", "요", "고", "길", "강", "산", "물", "빛", "꽃", "밤"})
        syllables.push_back(johab::from_utf8(s));
    auto word = [&]() {
        if (rng() % 8 == 0) return words[rng() % words.size()];
        std::string w;
        for (int n = 2 + int(rng() % 3); n > 0; --n) w += syllables[rng() % syllables.size()];
        return w;
    };
    static const int days_in[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int y = 1990; y <= 1999; ++y)
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= days_in[m - 1] + (m == 2 && y % 4 == 0); ++d)
                for (int k = 1; k <= 3; ++k) {
                    EntryFile e;
                    std::string t = words[rng() % words.size()] + " " + words[rng() % words.size()];
                    std::memcpy(e.head.title, t.data(), std::min<size_t>(t.size(), kTitleMax));
                    int n = 10 + int(rng() % 11);
                    for (int i = 0; i < n; ++i) {
                        std::string l;
                        for (;;) {
                            std::string w = word();
                            if (l.size() + w.size() + 1 > size_t(kLineMax)) break;
                            l += (l.empty() ? "" : " ") + w;
                        }
                        e.lines.push_back(l);
                    }
                    std::ofstream(entry_path(y, m, d, k), std::ios::binary) << entry_image(e);
                }
    return g_home;
}

// Puts the entry files out of the page cache, as after a reboot (as far as an
// unprivileged process can: the directory stays cached).
void evict() {
    for (const EntryRef& r : list_entries()) {
        int fd = ::open(r.path.c_str(), O_RDONLY);
        if (fd < 0) continue;
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

void search_once(benchmark::State& state, const char* query) {
    size_t found = search_diary(search_parse(johab::from_utf8(query)), [](const SearchHit& h) {
        benchmark::DoNotOptimize(h.line.data());
    });
    state.counters["found"] = double(found);
}

void BM_SearchWarm(benchmark::State& state, const char* query) {
    std::filesystem::current_path(diary());
    search_once(state, query);  // the first, untimed
    for (auto _ : state) search_once(state, query);
    state.counters["files"] = double(list_entries().size());
    state.counters["maxrss_MB"] = max_rss_mb();
}
BENCHMARK_CAPTURE(BM_SearchWarm, word, "바다를")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchWarm, two_words, "hello 도서관")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchWarm, initials, "ㅅㅊ")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchWarm, unfinished, "시허")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchWarm, nothing, "없는말")->Unit(benchmark::kMillisecond);

void BM_SearchCold(benchmark::State& state) {
    std::filesystem::current_path(diary());
    for (auto _ : state) {
        state.PauseTiming();
        evict();
        state.ResumeTiming();
        search_once(state, "바다를");
    }
}
BENCHMARK(BM_SearchCold)->Unit(benchmark::kMillisecond)->Iterations(3);

FILE* null_out() {
    static FILE* f = std::fopen("/dev/null", "w");
    return f;
}

void BM_ExportMarkdown(benchmark::State& state) {
    std::string home = diary();
    std::string out = home + "/../bench-export.md";
    for (auto _ : state) {
        int rc = cli::run({"export", "--format", "md", "-o", out}, home, null_out(), stderr);
        if (rc != 0) state.SkipWithError("export failed");
    }
    state.counters["MB"] = double(std::filesystem::file_size(out)) / 1e6;
    state.counters["maxrss_MB"] = max_rss_mb();
    std::filesystem::remove(out);
}
BENCHMARK(BM_ExportMarkdown)->Unit(benchmark::kMillisecond);

// 1,002 entries (the first 334 days) of the diary exported as Markdown, imported into an empty home.
void BM_Import1000(benchmark::State& state) {
    std::string home = diary();
    std::string md = home + "/../bench-1000.md";
    cli::run({"export", "--format", "md", "--from", "1990-01-01", "--to", "1990-11-30", "-o", md}, home, null_out(),
             stderr);
    std::string target = home + "/../bench-import";
    size_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(target);
        state.ResumeTiming();
        int rc = cli::run({"import", "--home", target, md}, home, null_out(), stderr);
        if (rc != 0) state.SkipWithError("import failed");
        state.PauseTiming();
        n = std::distance(std::filesystem::directory_iterator(target + "/DATA"), {});
        state.ResumeTiming();
    }
    state.counters["entries"] = double(n);
    std::filesystem::remove_all(target);
    std::filesystem::remove(md);
}
BENCHMARK(BM_Import1000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The parts of a search: listing the names, and reading every entry.
void BM_ListEntries(benchmark::State& state) {
    std::filesystem::current_path(diary());
    for (auto _ : state) benchmark::DoNotOptimize(list_entries().size());
}
BENCHMARK(BM_ListEntries)->Unit(benchmark::kMillisecond);
void BM_LoadAll(benchmark::State& state) {
    std::filesystem::current_path(diary());
    auto refs = list_entries();
    EntryFile e;
    for (auto _ : state)
        for (auto& r : refs) benchmark::DoNotOptimize(entry_read_path(r.path, e));
}
BENCHMARK(BM_LoadAll)->Unit(benchmark::kMillisecond);
// ---- The same diary sealed ----

std::string g_sealed;
crypto::Secret g_key;
const char kPassword[] = "bench password";

// The diary's files sealed into a second home, with its key file (the default
// key derivation limits, as `marubyeol encrypt` writes them).
const std::string& sealed_diary() {
    if (!g_sealed.empty()) return g_sealed;
    const std::string plain = diary();
    std::filesystem::current_path(plain);
    const auto refs = list_entries();
    g_sealed = testing_support::fresh_home();
    crypto::KeyFile k;
    crypto::Secret recovery, password(kPassword, sizeof kPassword - 1);
    crypto::create(password, crypto::default_limits(), k, g_key, recovery);
    k.state = crypto::State::On;
    vault::save(k);
    for (const EntryRef& r : refs) {
        const std::string name = std::filesystem::path(r.path).filename();
        std::string bytes;
        dos::read_path(plain + "/" + r.path, bytes);
        std::ofstream(g_sealed + "/" + r.path, std::ios::binary) << crypto::seal(g_key, name, bytes);
    }
    return g_sealed;
}

// Holds the diary's key while a sealed benchmark runs.
struct Holding {
    Holding() { crypto::hold(crypto::Secret(g_key.data(), g_key.size()), crypto::State::On); }
    ~Holding() { crypto::forget(); }
};

void BM_SearchSealedWarm(benchmark::State& state, const char* query) {
    std::filesystem::current_path(sealed_diary());
    Holding key;
    search_once(state, query);  // the first, untimed
    for (auto _ : state) search_once(state, query);
    state.counters["files"] = double(list_entries().size());
}
BENCHMARK_CAPTURE(BM_SearchSealedWarm, word, "바다를")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchSealedWarm, nothing, "없는말")->Unit(benchmark::kMillisecond);

void BM_ExportMarkdownSealed(benchmark::State& state) {
    std::string home = sealed_diary();
    std::string out = home + "/../bench-export-sealed.md";
    Holding key;
    for (auto _ : state) {
        int rc = cli::run({"export", "--format", "md", "-o", out}, home, null_out(), stderr);
        if (rc != 0) state.SkipWithError("export failed");
    }
    state.counters["MB"] = double(std::filesystem::file_size(out)) / 1e6;
    std::filesystem::remove(out);
}
BENCHMARK(BM_ExportMarkdownSealed)->Unit(benchmark::kMillisecond);

// The key derivation of a start or a command on the sealed diary (Argon2id at
// the limits the key file holds), and the unwrapping of the key.
void BM_KeyDerivation(benchmark::State& state) {
    std::filesystem::current_path(sealed_diary());
    crypto::Secret password(kPassword, sizeof kPassword - 1);
    for (auto _ : state) {
        if (vault::unlock(password) != vault::Unlock::Ok) state.SkipWithError("unlock failed");
        crypto::forget();
    }
    const crypto::Limits l = crypto::default_limits();
    state.counters["ops"] = double(l.ops);
    state.counters["MiB"] = double(l.mem >> 20);
}
BENCHMARK(BM_KeyDerivation)->Unit(benchmark::kMillisecond)->Iterations(5);
}  // namespace

BENCHMARK_MAIN();
