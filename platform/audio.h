// The audio stream: one mono stream that mixes the speaker's square wave and any
// added sources (the FM chip). The host pulls samples; in the headless host the
// virtual clock does, so the stream is timed by it.
#pragma once

#include <cstdint>
#include <mutex>

namespace audio {
inline constexpr int kRate = 44100;

// A sound source adds its samples into the mix.
struct Source {
    virtual ~Source() = default;
    virtual void mix(int32_t* out, int frames) = 0;
};
void add_source(Source* s);
void remove_source(Source* s);
// Held while the stream renders; take it to change a source's state safely.
std::recursive_mutex& lock();

// Renders `frames` samples of the mixed stream (called by the host).
void render(int16_t* out, int frames);
// Samples rendered so far (the stream's sample clock).
uint64_t samples_rendered();

// Speaker state: 0 = silent.
void speaker(unsigned hz);
unsigned speaker_hz();
}  // namespace audio
