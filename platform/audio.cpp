#include "audio.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace audio {
namespace {
std::recursive_mutex g_lock;
std::vector<Source*> g_sources;
// Read without the lock by the foreground, so atomic.
std::atomic<unsigned> g_hz{0};
std::atomic<uint64_t> g_samples{0};
double g_phase = 0;
std::atomic<uint64_t> g_idle{0};
std::vector<int32_t> g_mix;
constexpr int kSpeakerLevel = 5000;
}  // namespace

std::recursive_mutex& lock() { return g_lock; }

void add_source(Source* s) {
    std::lock_guard<std::recursive_mutex> g(g_lock);
    if (std::find(g_sources.begin(), g_sources.end(), s) == g_sources.end()) g_sources.push_back(s);
}

void remove_source(Source* s) {
    std::lock_guard<std::recursive_mutex> g(g_lock);
    g_sources.erase(std::remove(g_sources.begin(), g_sources.end(), s), g_sources.end());
}

void speaker(unsigned hz) {
    std::lock_guard<std::recursive_mutex> g(g_lock);
    g_hz = hz;
}

unsigned speaker_hz() { return g_hz; }

uint64_t samples_rendered() { return g_samples; }

bool busy() {
    std::lock_guard<std::recursive_mutex> g(g_lock);
    if (g_hz > 0) return true;
    for (Source* s : g_sources)
        if (s->busy()) return true;
    return false;
}

uint64_t idle_samples() { return g_idle; }

void skip(int frames) {
    std::lock_guard<std::recursive_mutex> g(g_lock);
    g_samples += uint64_t(frames);
    g_idle += uint64_t(frames);
}

void run_unheard(int frames) {
    std::lock_guard<std::recursive_mutex> g(g_lock);
    for (Source* s : g_sources) s->mix(nullptr, frames);
    g_samples += uint64_t(frames);
    if (busy()) g_idle = 0;
    else g_idle += uint64_t(frames);
}

void render(int16_t* out, int frames) {
    std::lock_guard<std::recursive_mutex> g(g_lock);
    g_mix.assign(size_t(frames), 0);
    const unsigned hz = g_hz;
    if (hz > 0 && hz < kRate / 2) {
        double step = double(hz) / kRate;
        for (int i = 0; i < frames; ++i) {
            g_mix[size_t(i)] += g_phase < 0.5 ? kSpeakerLevel : -kSpeakerLevel;
            g_phase += step;
            if (g_phase >= 1.0) g_phase -= 1.0;
        }
    }
    for (Source* s : g_sources) s->mix(g_mix.data(), frames);
    for (int i = 0; i < frames; ++i) out[i] = int16_t(std::clamp(g_mix[size_t(i)], -32768, 32767));
    g_samples += uint64_t(frames);
    if (busy()) g_idle = 0;
    else g_idle += uint64_t(frames);
}
}  // namespace audio
