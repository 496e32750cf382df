// Hangul input speed: one key through the automaton alone, and one key through
// hgetln with the redraw of a long line and the cursor.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/keyscript.h"
#include "platform/hangul.h"
#include "platform/hinput.h"
#include "platform/hinput_automaton.h"
#include "platform/johab.h"
#include "tests/support/harness.h"

namespace {
const char* kWords = "dkssudgktpdy rkskekfk dlfrdjTek qnpfr ";  // 38 keys

void setup() {
    static bool done = false;
    if (!done) {
        testing_support::fresh_home();
        done = true;
    }
    hwindowpxy(83, 125, 587, 450);
    hsetoutputmode(_putfont16);
    _hangulmode = 1;
    _insertmode = 1;
    _alpha2hantbl = _alpha2hantbl2;
    _hookinsertmodetoggle = nullptr;
    _hookhangulmodetoggle = nullptr;
    _hookhgetln = nullptr;
}

void BM_KeyThroughAutomaton(benchmark::State& st) {
    setup();
    auto& a = hinput::automaton();
    size_t n = std::strlen(kWords), keys = 0;
    for (auto _ : st) {
        char k = kWords[keys++ % n];
        if (k == ' ') { a.clear(); continue; }
        hinput::Step s = a.try_key(k);
        a.take(s);
        benchmark::DoNotOptimize(s);
    }
    st.SetItemsProcessed(int64_t(keys));
}
BENCHMARK(BM_KeyThroughAutomaton);

// Keys typed at the start of a 40-byte line, so every key redraws the whole line.
void BM_KeyThroughHgetln(benchmark::State& st) {
    setup();
    std::vector<keyscript::Item> items;
    std::string err;
    keyscript::parse(std::string(kWords) + "{Enter}", items, err);
    const std::string start = johab::from_utf8("일기장 마루별에 오늘 있었던 일을 써요");
    char buf[63];
    int64_t keys = 0;
    for (auto _ : st) {
        std::memset(buf, 0, sizeof buf);
        std::memcpy(buf, start.data(), start.size());
        hgotoxy(1, 1);
        testing_support::keys("{Home}");
        testing_support::host().push(items);
        hgetln(buf, 62);
        keys += int64_t(items.size()) + 1;
    }
    st.SetItemsProcessed(keys);
    st.counters["us_per_key"] = benchmark::Counter(double(keys) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_KeyThroughHgetln)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
