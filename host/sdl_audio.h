// The window's sound output. The speaker and the music play on SDL audio devices of their
// own, each open only while its part sounds and for a short silence after: the speaker's
// buffers are short, so an effect is heard soon after it starts; the music's are long, so
// its thread wakes rarely. Where a second device cannot be opened, one device with short
// buffers plays both. Without any device, a thread keeps the music's timer running in
// real time while a song plays, and nothing runs while nothing sounds.
#pragma once

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class SdlAudio {
public:
    // Registers the event that the audio threads wake the foreground with.
    void init();
    // Called at the foreground's waiting points: starts the output when something sounds.
    void sync();
    // Takes the audio's own event (an output has been silent a while); true when `e` was it.
    bool handle(const SDL_Event& e);
    void shutdown();

private:
    // One device and the part of the stream it plays.
    struct Output {
        SdlAudio* owner = nullptr;
        int index = 0;               // in outputs_, and the code of its event
        unsigned part = 0;           // audio::kSpeaker, kSources or kWhole
        int samples = 0;             // its buffer
        SDL_AudioDeviceID dev = 0;
        uint64_t span_end_us = 0;    // where the last buffer's time ended (its audio thread)
        uint64_t rendered = 0;       // samples since it opened (its audio thread)
        std::atomic<bool> idle_told{false};
    };
    enum { kSpeakerOut, kMusicOut, kSharedOut, kOutputs };

    bool open(Output& o);
    void close(Output& o);
    bool any_open() const;
    void quit_subsystem();
    static void fill(void* output, Uint8* stream, int len);
    void wake_ticker();
    void tick_loop();

    Output outputs_[kOutputs];
    Uint32 event_ = Uint32(-1);
    bool subsystem_ = false;
    bool shared_ = false;        // one device plays both parts
    bool no_device_ = false;     // none could be opened: the ticker times the stream
    std::thread ticker_;
    std::mutex tick_mx_;
    std::condition_variable tick_cv_;
    bool tick_wanted_ = false, tick_quit_ = false;
};
