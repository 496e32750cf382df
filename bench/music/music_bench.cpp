// One minute of music rendered offline at the stream's rate: the chip classes alone,
// a nine-voice song through player, timer and chip, and each delivered song as the
// window's music device renders it.
#include <benchmark/benchmark.h>
#include <adplug/emuopl.h>
#include <adplug/nemuopl.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "config/records.h"
#include "platform/audio.h"
#include "platform/pit.h"
#include "sound/player.h"
#include "tests/music/fixtures.h"

using namespace music_fixtures;

namespace {
constexpr int kSeconds = 60;

// Nine held notes written straight to a chip.
void nine_voices(Copl& chip) {
    static const int mod[9] = {0, 1, 2, 8, 9, 10, 16, 17, 18};
    chip.write(0x01, 0x20);
    for (int ch = 0; ch < 9; ++ch) {
        for (int s : {mod[ch], mod[ch] + 3}) {
            chip.write(0x20 + s, 0x21);
            chip.write(0x40 + s, s == mod[ch] ? 20 : 0);
            chip.write(0x60 + s, 0xF2);
            chip.write(0x80 + s, 0x24);
        }
        chip.write(0xC0 + ch, 0x06);
        chip.write(0xA0 + ch, 0x40 + 20 * ch);
        chip.write(0xB0 + ch, 0x31);
    }
}

template <class Chip, int Channels>
void chip_alone(benchmark::State& state, Chip* chip) {
    nine_voices(*chip);
    std::vector<short> buf(512 * Channels);
    for (auto _ : state) {
        for (int n = 0; n < kSeconds * audio::kRate; n += 512) chip->update(buf.data(), 512);
        benchmark::DoNotOptimize(buf.data());
    }
    state.counters["x_realtime"] = benchmark::Counter(double(kSeconds) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ChipCEmuopl(benchmark::State& state) {
    CEmuopl chip(audio::kRate, true, false);
    chip.init();
    chip_alone<CEmuopl, 1>(state, &chip);
}
BENCHMARK(BM_ChipCEmuopl)->Unit(benchmark::kMillisecond);

void BM_ChipNuked(benchmark::State& state) {
    CNemuopl chip(audio::kRate);
    chip.init();
    chip_alone<CNemuopl, 2>(state, &chip);
}
BENCHMARK(BM_ChipNuked)->Unit(benchmark::kMillisecond);

// A song keeping all nine voices busy: a note on every voice every 60 ticks at
// 720 ticks a second, with pitch bends and volume changes between.
Bytes nine_voice_song() {
    Bytes ev = {0xF0, 0, 0, 1, 64, 0, 0};
    for (int v = 0; v < 9; ++v) ev.insert(ev.end(), {uint8_t(0xC0 | v), uint8_t(v % 2), 0});
    for (int bar = 0; bar < 64; ++bar)
        for (int v = 0; v < 9; ++v) {
            int note = 36 + 5 * v + (bar * 7 + v * 3) % 12;
            ev.insert(ev.end(), {uint8_t(0x90 | v), uint8_t(note), uint8_t(80 + v * 4), 0,
                                 uint8_t(0xE0 | v), 0, uint8_t(0x38 + bar % 16), 0,
                                 uint8_t(0xA0 | v), uint8_t(90 + bar % 30), uint8_t(v == 8 ? 60 : 0)});
        }
    ev.push_back(0xFC);
    return ev;
}

void BM_SongThroughPlayer(benchmark::State& state) {
    char dir[] = "/tmp/mb-bench-XXXXXX";
    if (!mkdtemp(dir) || chdir(dir) != 0) {
        state.SkipWithError("no temp dir");
        return;
    }
    ::mkdir("IMS", 0700);
    Song s;
    s.events = nine_voice_song();
    s.names = {"organ", "pluck"};
    auto put = [](const char* name, const Bytes& b) { std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), long(b.size())); };
    put("IMS/BENCH.IMS", ims_file(s));
    put("IMS/BENCH.BNK", bnk_file({{"organ", organ()}, {"pluck", pluck()}}));
    Default_config();
    std::strcpy(config_data.ims_file, "BENCH.IMS");
    playboy();
    if (Return_playims() != 1) {
        state.SkipWithError("the song did not start");
        return;
    }
    std::vector<int16_t> buf(1024);
    for (auto _ : state) {
        for (int n = 0; n < kSeconds * audio::kRate; n += 1024) audio::render(buf.data(), 1024);
        benchmark::DoNotOptimize(buf.data());
    }
    Off_music();
    state.counters["x_realtime"] = benchmark::Counter(double(kSeconds) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SongThroughPlayer)->Unit(benchmark::kMillisecond);

// A delivered song with its own bank, in the music device's buffers of 16384 samples
// (100 / x_realtime is the share of a core it takes while it plays).
void BM_DeliveredSong(benchmark::State& state, const std::string& path) {
    const std::string bank = path.substr(0, path.size() - 3) + "BNK";
    if (load_ims(path.c_str()) != 0 || load_bnk(bank.c_str()) != 0) {
        state.SkipWithError("the song did not load");
        return;
    }
    pit::set_routine(TimeOut);
    Clk_install();
    play_ims();
    constexpr int kBuffer = 16384;
    std::vector<int16_t> buf(kBuffer);
    for (auto _ : state) {
        for (int n = 0; n < kSeconds * audio::kRate; n += kBuffer) audio::render_span(buf.data(), kBuffer, 0, 0, audio::kSources);
        benchmark::DoNotOptimize(buf.data());
    }
    Off_music();
    state.counters["x_realtime"] = benchmark::Counter(double(kSeconds) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void register_delivered_songs() {
    const std::string dir = std::string(MB_DATA_DIR) + "/IMS";
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".IMS") == 0) names.push_back(n);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    for (const auto& n : names)
        benchmark::RegisterBenchmark(("BM_DeliveredSong/" + n.substr(0, n.size() - 4)).c_str(), BM_DeliveredSong, dir + "/" + n)
            ->Unit(benchmark::kMillisecond);
}
}  // namespace

int main(int argc, char** argv) {
    register_delivered_songs();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
