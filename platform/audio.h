// The audio stream, mono: the speaker's square wave and any added sources (the FM
// chip), rendered mixed or as two parts that a host may play on devices of their own.
// The host pulls samples; in the headless host the virtual clock does, so the stream
// is timed by it.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

namespace audio {
inline constexpr int kRate = 44100;

// A sound source adds its samples into the mix.
struct Source {
    virtual ~Source() = default;
    // Adds `frames` samples into `out`; with `out` null nobody listens: the source keeps
    // its time (and its timer) and may leave the sound out.
    virtual void mix(int32_t* out, int frames) = 0;
    // True while it sounds, or may start on its own (a timer drives it).
    virtual bool busy() const { return true; }
};
void add_source(Source* s);
void remove_source(Source* s);
// Held while the stream renders; take it to change a source's state safely.
std::recursive_mutex& lock();

// Renders `frames` samples of the mixed stream (called by the host).
void render(int16_t* out, int frames);
// Runs the stream for `frames` samples that nobody hears (a host without a device).
void run_unheard(int frames);
// Samples of the sources rendered so far (the stream's sample clock).
uint64_t samples_rendered();

// The stream's two parts; a host may play them on devices of their own.
enum Part : unsigned { kSpeaker = 1, kSources = 2, kWhole = kSpeaker | kSources };

// True while any of `parts` sounds or is about to: the speaker is on (or a change of it
// waits) or a source is busy. Only the foreground makes the stream busy (the music's
// timer runs only after it did).
bool busy(unsigned parts = kWhole);
// Samples of `parts` rendered in a row, up to now, while they were not busy; 0 while busy.
uint64_t idle_samples(unsigned parts = kWhole);
// How long a host keeps its device running after the last sound before it stops it.
inline constexpr uint64_t kLingerSamples = kRate / 2;
// Moves the sample clock on by `frames` of silence without rendering (while not busy,
// for a host whose device is stopped).
void skip(int frames);

// Renders `frames` samples of `parts` that stand for the host's time from_us <= t < to_us:
// a speaker change stamped in that time sounds at its place in them, so tones keep their
// lengths whatever the size of the host's buffers. The sources are not stamped: rendered
// alone they need no times.
void render_span(int16_t* out, int frames, uint64_t from_us, uint64_t to_us, unsigned parts = kWhole);
// The host's clock in microseconds; once set, speaker changes are stamped with it and
// wait for render_span to place them (render and run_unheard play them at once).
void set_clock(uint64_t (*now_us)());

// Speaker state: 0 = silent. speaker_hz() is the state last asked for.
void speaker(unsigned hz);
unsigned speaker_hz();
}  // namespace audio
