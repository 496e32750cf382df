#include "sdl_audio.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "../platform/audio.h"

namespace {
// Buffer sizes in samples: an output's callback runs rate / this many times a second, and
// what it renders is heard about one buffer later. Measured at the menu with the default
// song, the music's thread costs less the rarer it wakes: with 16384 samples instead of
// 4096 about a fifth less CPU on SDL's dummy driver, and on PulseAudio a third less in
// the program and three quarters less in the sound server.
constexpr int kSpeakerSamples = 2048;  // about 46 ms: an effect is heard soon after it starts
constexpr int kMusicSamples = 16384;   // about 372 ms: what a song's start or stop lags by
constexpr int kSharedSamples = 4096;   // one device for both: the speaker's latency wins

int samples_from_env(const char* name, int fallback) {
    if (const char* s = std::getenv(name)) {
        int n = std::atoi(s);
        if (n >= 256 && n <= 32768) return n;
    }
    return fallback;
}

uint64_t steady_us() {
    return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now().time_since_epoch()).count());
}
}  // namespace

void SdlAudio::init() {
    event_ = SDL_RegisterEvents(1);
    const unsigned parts[kOutputs] = {audio::kSpeaker, audio::kSources, audio::kWhole};
    const int samples[kOutputs] = {samples_from_env("MB_AUDIO_SAMPLES", kSpeakerSamples),
                                   samples_from_env("MB_MUSIC_SAMPLES", kMusicSamples),
                                   samples_from_env("MB_AUDIO_SAMPLES", kSharedSamples)};
    for (int i = 0; i < kOutputs; ++i) {
        outputs_[i].owner = this;
        outputs_[i].index = i;
        outputs_[i].part = parts[i];
        outputs_[i].samples = samples[i];
    }
    const char* shared = std::getenv("MB_AUDIO_SHARED");
    shared_ = shared && *shared && *shared != '0';
}

void SdlAudio::sync() {
    if (shared_ && !no_device_ && !outputs_[kSharedOut].dev && audio::busy()) open(outputs_[kSharedOut]);
    for (int i : {kSpeakerOut, kMusicOut}) {
        if (shared_ || no_device_) break;
        Output& o = outputs_[i];
        if (!o.dev && audio::busy(o.part)) open(o);
    }
    if (no_device_ && audio::busy()) wake_ticker();
}

// Opens the output's device. When it cannot be had: beside the other part's device, the
// rest of the run goes with one device for both; alone, without a device.
bool SdlAudio::open(Output& o) {
    if (!subsystem_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            no_device_ = true;
            return false;
        }
        subsystem_ = true;
    }
    SDL_AudioSpec want{}, got{};
    want.freq = audio::kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = Uint16(o.samples);
    want.callback = &SdlAudio::fill;
    want.userdata = &o;
    o.idle_told = false;
    o.span_end_us = 0;
    o.rendered = 0;
    o.dev = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (o.dev) {
        audio::set_clock(&steady_us);
        SDL_PauseAudioDevice(o.dev, 0);
        return true;
    }
    if (!shared_ && any_open()) {
        // no second device here: both parts go to one
        for (int i : {kSpeakerOut, kMusicOut}) close(outputs_[i]);
        shared_ = true;
        return open(outputs_[kSharedOut]);
    }
    // tried: the rest of the run goes without a device, and without the audio
    // subsystem's own threads
    no_device_ = true;
    quit_subsystem();
    return false;
}

bool SdlAudio::any_open() const {
    for (const Output& o : outputs_)
        if (o.dev) return true;
    return false;
}

void SdlAudio::close(Output& o) {
    if (!o.dev) return;
    SDL_CloseAudioDevice(o.dev);  // joins the device's thread; the audio lock is not held here
    o.dev = 0;
    // with the last device, its watcher thread goes too; the next sound starts it again
    if (!any_open()) quit_subsystem();
}

void SdlAudio::quit_subsystem() {
    if (!subsystem_) return;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
}

void SdlAudio::fill(void* output, Uint8* stream, int len) {
    auto* o = static_cast<Output*>(output);
    // the buffer stands for the time since the last one; it plays a buffer later
    const int frames = len / 2;
    const uint64_t now = steady_us(), length = uint64_t(frames) * 1000000u / audio::kRate;
    const uint64_t from = o->span_end_us && now - o->span_end_us < 2 * length ? o->span_end_us : now - length;
    audio::render_span(reinterpret_cast<int16_t*>(stream), frames, from, now, o->part);
    o->span_end_us = now;
    o->rendered += uint64_t(frames);
    // a device just opened has played its sound before it may count as silent
    const Uint32 event = o->owner->event_;
    if (o->rendered >= audio::kLingerSamples && audio::idle_samples(o->part) >= audio::kLingerSamples &&
        event != Uint32(-1) && !o->idle_told.exchange(true)) {
        SDL_Event e{};
        e.type = event;
        e.user.code = o->index;
        SDL_PushEvent(&e);
    }
}

bool SdlAudio::handle(const SDL_Event& e) {
    if (event_ == Uint32(-1) || e.type != event_) return false;
    if (e.user.code < 0 || e.user.code >= kOutputs) return true;
    Output& o = outputs_[e.user.code];
    // only the foreground starts a sound, so the silence cannot end under our feet here
    if (o.dev && !audio::busy(o.part) && audio::idle_samples(o.part) >= audio::kLingerSamples) close(o);
    else o.idle_told = false;
    return true;
}

void SdlAudio::wake_ticker() {
    {
        std::lock_guard<std::mutex> g(tick_mx_);
        tick_wanted_ = true;
    }
    if (!ticker_.joinable()) ticker_ = std::thread([this] { tick_loop(); });
    tick_cv_.notify_one();
}

// Runs the stream in real time, unheard, from a wake-up until it has been idle a while;
// then sleeps until the foreground starts a sound again.
void SdlAudio::tick_loop() {
    using clock = std::chrono::steady_clock;
    constexpr int kChunk = kMusicSamples;  // nobody hears: the song's timer may run a buffer late
    std::unique_lock<std::mutex> lk(tick_mx_);
    for (;;) {
        tick_cv_.wait(lk, [this] { return tick_wanted_ || tick_quit_; });
        if (tick_quit_) return;
        tick_wanted_ = false;
        lk.unlock();
        const auto t0 = clock::now();
        uint64_t done = 0;
        for (;;) {
            auto us = std::chrono::duration_cast<std::chrono::microseconds>(clock::now() - t0).count();
            uint64_t want = uint64_t(us) * audio::kRate / 1000000u;
            while (done < want) {
                int n = int(std::min<uint64_t>(want - done, kChunk));
                audio::run_unheard(n);
                done += uint64_t(n);
            }
            if (audio::idle_samples() >= audio::kLingerSamples) break;
            lk.lock();
            bool quit = tick_cv_.wait_for(lk, std::chrono::microseconds(uint64_t(kChunk) * 1000000u / audio::kRate),
                                          [this] { return tick_quit_; });
            lk.unlock();
            if (quit) return;
        }
        lk.lock();
    }
}

void SdlAudio::shutdown() {
    {
        std::lock_guard<std::mutex> g(tick_mx_);
        tick_quit_ = true;
    }
    tick_cv_.notify_one();
    if (ticker_.joinable()) ticker_.join();
    for (Output& o : outputs_) close(o);
}
