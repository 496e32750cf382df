#include "audio.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace audio {
namespace {
std::recursive_mutex g_lock;
std::vector<Source*> g_sources;
// Read without the lock by the foreground, so atomic.
std::atomic<unsigned> g_hz{0};    // the speaker as the stream plays it now
std::atomic<unsigned> g_want{0};  // the speaker as last asked for
// Speaker changes stamped with the host's clock, not played yet.
struct Change {
    uint64_t us;
    unsigned hz;
};
std::vector<Change> g_changes;
uint64_t (*g_clock)() = nullptr;
std::atomic<uint64_t> g_samples{0};
double g_phase = 0;
// Idle samples of each part in a row (see idle_samples).
std::atomic<uint64_t> g_idle_speaker{0}, g_idle_sources{0};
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
    g_want = hz;
    if (g_clock) g_changes.push_back({g_clock(), hz});
    else g_hz = hz;
}

unsigned speaker_hz() { return g_want; }

void set_clock(uint64_t (*now_us)()) {
    std::lock_guard<std::recursive_mutex> g(g_lock);
    g_clock = now_us;
}

uint64_t samples_rendered() { return g_samples; }

namespace {
// The audio lock is held for these.
bool speaker_busy() { return g_hz > 0 || !g_changes.empty(); }

bool sources_busy() {
    for (Source* s : g_sources)
        if (s->busy()) return true;
    return false;
}

// After `frames` samples of `parts`: each part's idle run grows, or starts again while it is busy.
void count_idle(unsigned parts, int frames) {
    if (parts & kSpeaker) g_idle_speaker = speaker_busy() ? 0 : g_idle_speaker + uint64_t(frames);
    if (parts & kSources) g_idle_sources = sources_busy() ? 0 : g_idle_sources + uint64_t(frames);
}
}  // namespace

bool busy(unsigned parts) {
    std::lock_guard<std::recursive_mutex> g(g_lock);
    return ((parts & kSpeaker) && speaker_busy()) || ((parts & kSources) && sources_busy());
}

uint64_t idle_samples(unsigned parts) {
    const uint64_t s = g_idle_speaker, m = g_idle_sources;
    if (parts == kSpeaker) return s;
    if (parts == kSources) return m;
    return std::min(s, m);
}

void skip(int frames) {
    std::lock_guard<std::recursive_mutex> g(g_lock);
    g_samples += uint64_t(frames);
    g_idle_speaker += uint64_t(frames);
    g_idle_sources += uint64_t(frames);
}

namespace {
// Plays the changes due before `until` (all of them with 0): the last one holds.
void take_changes(uint64_t until) {
    size_t n = 0;
    while (n < g_changes.size() && (until == 0 || g_changes[n].us < until)) g_hz = g_changes[n++].hz;
    g_changes.erase(g_changes.begin(), g_changes.begin() + long(n));
}

void square(int from, int to) {
    const unsigned hz = g_hz;
    if (hz == 0 || hz >= kRate / 2) return;
    const double step = double(hz) / kRate;
    for (int i = from; i < to; ++i) {
        g_mix[size_t(i)] += g_phase < 0.5 ? kSpeakerLevel : -kSpeakerLevel;
        g_phase += step;
        if (g_phase >= 1.0) g_phase -= 1.0;
    }
}

// Adds the sources into the mix (null: nobody listens) and moves the sample clock on.
void run_sources(int32_t* mix, int frames) {
    for (Source* s : g_sources) s->mix(mix, frames);
    g_samples += uint64_t(frames);
}

void clip(int16_t* out, int frames) {
    for (int i = 0; i < frames; ++i) out[i] = int16_t(std::clamp(g_mix[size_t(i)], -32768, 32767));
}
}  // namespace

void run_unheard(int frames) {
    std::lock_guard<std::recursive_mutex> g(g_lock);
    take_changes(0);
    run_sources(nullptr, frames);
    count_idle(kWhole, frames);
}

void render(int16_t* out, int frames) {
    std::lock_guard<std::recursive_mutex> g(g_lock);
    g_mix.assign(size_t(frames), 0);
    take_changes(0);
    square(0, frames);
    run_sources(g_mix.data(), frames);
    clip(out, frames);
    count_idle(kWhole, frames);
}

void render_span(int16_t* out, int frames, uint64_t from_us, uint64_t to_us, unsigned parts) {
    std::lock_guard<std::recursive_mutex> g(g_lock);
    g_mix.assign(size_t(frames), 0);
    if (parts & kSpeaker) {
        int at = 0;
        while (!g_changes.empty() && g_changes.front().us < to_us) {
            const uint64_t us = g_changes.front().us;
            int pos = us <= from_us || to_us <= from_us ? 0 : int(uint64_t(frames) * (us - from_us) / (to_us - from_us));
            pos = std::clamp(pos, at, frames);
            square(at, pos);
            at = pos;
            g_hz = g_changes.front().hz;
            g_changes.erase(g_changes.begin());
        }
        square(at, frames);
    }
    if (parts & kSources) run_sources(g_mix.data(), frames);
    clip(out, frames);
    count_idle(parts, frames);
}
}  // namespace audio
