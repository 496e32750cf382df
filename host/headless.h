// The headless host: a key script, a virtual clock, PNG shots and a WAV of the audio.
#pragma once

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "../platform/host.h"
#include "keyscript.h"

class HeadlessHost : public host::Host {
public:
    struct Options {
        std::string shots;   // folder for {shot NAME} and final.png; "" for none
        std::string audio;   // WAV file; "" for none
        int year = 0, month = 0, day = 0;  // 0: the real date
        bool exit_when_out_of_keys = true;  // exit code 3 when the script runs out
        bool audio_always_on = false;       // never stop the audio device (for comparison)
        std::string clipboard;  // file whose UTF-8 text the clipboard holds at start and
                                // gets back at exit; "" for an empty clipboard of its own
    };
    explicit HeadlessHost(const Options& o);
    ~HeadlessHost() override;

    void push(const std::vector<keyscript::Item>& items);
    void push_key(const host::KeyEvent& ev);
    // Advances the virtual clock (and the audio stream) by `us`.
    void advance_us(uint64_t us);
    size_t pending() const { return queue_.size(); }
    // Times the audio device was started; whether it runs now. Like the window's, it
    // runs only while something sounds and a short while after.
    int audio_starts() const { return audio_starts_; }
    bool audio_running() const { return audio_on_; }

    bool has_display() override { return true; }
    void present(bool) override {}
    bool wait_key(host::KeyEvent& ev, uint64_t until) override;
    uint64_t now_us() override { return now_us_; }
    void sleep_until_us(uint64_t t) override;
    void today(int& y, int& m, int& d) override;
    void shutdown(int code) override;
    // One clipboard stands for both the clipboard and the primary selection.
    std::string clipboard(bool) override { return clip_; }
    void set_clipboard(const std::string& utf8) override { clip_ = utf8; }

private:
    void run_directives();
    void render_to(uint64_t us);
    Options opt_;
    std::deque<keyscript::Item> queue_;
    uint64_t now_us_ = 0;
    uint64_t samples_ = 0;
    FILE* wav_ = nullptr;
    uint64_t wav_samples_ = 0;
    bool shut_ = false;
    bool audio_on_ = false;
    int audio_starts_ = 0;
    std::string clip_;
};
