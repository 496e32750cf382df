#include "sdl_audio.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "../platform/audio.h"

namespace {
// Samples a device buffer holds: the callback runs rate / this many times a second.
int buffer_samples() {
    if (const char* s = std::getenv("MB_AUDIO_SAMPLES")) {
        int n = std::atoi(s);
        if (n >= 256 && n <= 16384) return n;
    }
    return 4096;
}

uint64_t steady_us() {
    return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now().time_since_epoch()).count());
}
}  // namespace

void SdlAudio::init() { event_ = SDL_RegisterEvents(1); }

void SdlAudio::sync() {
    if (dev_ || !audio::busy()) return;
    if (!no_device_) open_device();
    if (no_device_) wake_ticker();
}

void SdlAudio::open_device() {
    if (!subsystem_) {
        subsystem_ = true;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            no_device_ = true;
            quit_subsystem();
            return;
        }
    }
    SDL_AudioSpec want{}, got{};
    want.freq = audio::kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = Uint16(buffer_samples());
    want.callback = &SdlAudio::fill;
    want.userdata = this;
    idle_told_ = false;
    dev_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (!dev_) {
        // tried once: the rest of the run goes without a device, and without the
        // audio subsystem's own threads
        no_device_ = true;
        quit_subsystem();
        return;
    }
    span_end_us_ = 0;
    audio::set_clock(&steady_us);
    SDL_PauseAudioDevice(dev_, 0);
}

void SdlAudio::close_device() {
    if (!dev_) return;
    SDL_CloseAudioDevice(dev_);  // joins the device's thread; the audio lock is not held here
    dev_ = 0;
    quit_subsystem();  // its device watcher wakes by itself; the next sound starts it again
}

void SdlAudio::quit_subsystem() {
    if (!subsystem_) return;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
}

void SdlAudio::fill(void* self, Uint8* stream, int len) {
    auto* a = static_cast<SdlAudio*>(self);
    // the buffer stands for the time since the last one; it plays a buffer later
    const int frames = len / 2;
    const uint64_t now = steady_us(), length = uint64_t(frames) * 1000000u / audio::kRate;
    const uint64_t from = a->span_end_us_ && now - a->span_end_us_ < 2 * length ? a->span_end_us_ : now - length;
    audio::render_span(reinterpret_cast<int16_t*>(stream), frames, from, now);
    a->span_end_us_ = now;
    if (audio::idle_samples() >= audio::kLingerSamples && a->event_ != Uint32(-1) && !a->idle_told_.exchange(true)) {
        SDL_Event e{};
        e.type = a->event_;
        SDL_PushEvent(&e);
    }
}

bool SdlAudio::handle(const SDL_Event& e) {
    if (event_ == Uint32(-1) || e.type != event_) return false;
    // only the foreground starts a sound, so the silence cannot end under our feet here
    if (dev_ && !audio::busy() && audio::idle_samples() >= audio::kLingerSamples) close_device();
    else idle_told_ = false;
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
    constexpr int kChunk = 4096;  // nobody hears: the song's timer may run a buffer late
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
    close_device();
}
