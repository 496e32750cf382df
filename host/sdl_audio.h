// The window's sound output. An SDL audio device is open only while something sounds
// and for a short silence after; without a device, a thread keeps the music's timer
// running in real time while a song plays, and nothing runs while nothing sounds.
#pragma once

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class SdlAudio {
public:
    // Registers the event that the audio thread wakes the foreground with.
    void init();
    // Called at the foreground's waiting points: starts the output when something sounds.
    void sync();
    // Takes the audio's own event (the output has been silent a while); true when `e` was it.
    bool handle(const SDL_Event& e);
    void shutdown();

private:
    void open_device();
    void close_device();
    void quit_subsystem();
    static void fill(void* self, Uint8* stream, int len);
    void wake_ticker();
    void tick_loop();

    Uint32 event_ = Uint32(-1);
    bool subsystem_ = false;
    bool no_device_ = false;     // none could be opened: the ticker times the stream
    SDL_AudioDeviceID dev_ = 0;
    std::atomic<bool> idle_told_{false};
    uint64_t span_end_us_ = 0;   // where the last buffer's time ended (audio thread)
    std::thread ticker_;
    std::mutex tick_mx_;
    std::condition_variable tick_cv_;
    bool tick_wanted_ = false, tick_quit_ = false;
};
