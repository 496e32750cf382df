#include "headless.h"
#include "home.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <vector>

#include "../platform/audio.h"
#include "../platform/dos.h"
#include "../platform/screen.h"

namespace {
void put32(FILE* f, uint32_t v) { uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; std::fwrite(b, 1, 4, f); }
void put16(FILE* f, uint16_t v) { uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)}; std::fwrite(b, 1, 2, f); }

void wav_header(FILE* f, uint64_t total) {
    // the header's lengths are 32-bit: a longer stream says the largest length it can
    uint32_t samples = uint32_t(std::min<uint64_t>(total, (0xFFFFFFFFu - 36u) / 2u));
    std::fseek(f, 0, SEEK_SET);
    std::fwrite("RIFF", 1, 4, f);
    put32(f, 36 + samples * 2);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    put16(f, 1);
    put16(f, 1);
    put32(f, audio::kRate);
    put32(f, audio::kRate * 2);
    put16(f, 2);
    put16(f, 16);
    std::fwrite("data", 1, 4, f);
    put32(f, samples * 2);
}
}  // namespace

HeadlessHost::HeadlessHost(const Options& o) : opt_(o) {
    if (!opt_.audio.empty()) {
        wav_ = std::fopen(opt_.audio.c_str(), "wb");
        if (wav_) wav_header(wav_, 0);
        else std::fprintf(stderr, "cannot write %s\n", opt_.audio.c_str());
    }
    if (!opt_.clipboard.empty()) {
        // a file not there yet is an empty clipboard
        std::ifstream f(opt_.clipboard, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        clip_ = ss.str();
    }
}

HeadlessHost::~HeadlessHost() {
    if (wav_) {
        wav_header(wav_, wav_samples_);
        std::fclose(wav_);
    }
}

void HeadlessHost::push(const std::vector<keyscript::Item>& items) {
    for (const auto& it : items) queue_.push_back(it);
}

void HeadlessHost::push_key(const host::KeyEvent& ev) {
    keyscript::Item it;
    it.key = ev;
    queue_.push_back(it);
}

void HeadlessHost::render_to(uint64_t us) {
    uint64_t want = us * uint64_t(audio::kRate) / 1000000u;
    std::vector<int16_t> buf;
    while (samples_ < want) {
        int n = int(std::min<uint64_t>(want - samples_, 4096));
        buf.resize(size_t(n));
        if (!audio_on_ && (opt_.audio_always_on || audio::busy())) {
            audio_on_ = true;
            ++audio_starts_;
        }
        if (audio_on_) {
            audio::render(buf.data(), n);
            if (!opt_.audio_always_on && audio::idle_samples() >= audio::kLingerSamples) audio_on_ = false;
        } else {
            // the device is stopped: the listener hears silence, the stream's clock goes on
            std::fill(buf.begin(), buf.end(), int16_t(0));
            audio::skip(n);
        }
        if (wav_) {
            std::fwrite(buf.data(), 2, size_t(n), wav_);
            wav_samples_ += uint64_t(n);
        }
        samples_ += uint64_t(n);
    }
}

void HeadlessHost::advance_us(uint64_t us) {
    now_us_ += us;
    render_to(now_us_);
}

void HeadlessHost::sleep_until_us(uint64_t t) {
    if (t > now_us_) advance_us(t - now_us_);
}

void HeadlessHost::run_directives() {
    while (!queue_.empty() && queue_.front().kind != keyscript::Item::kKey) {
        keyscript::Item it = queue_.front();
        queue_.pop_front();
        if (it.kind == keyscript::Item::kWait) {
            advance_us(uint64_t(double(it.ticks) * 1e6 / dos::kTicksPerSecond));
        } else if (!opt_.shots.empty()) {
            std::string p = opt_.shots + "/" + it.name + ".png";
            if (!screen::save_png(p.c_str())) std::fprintf(stderr, "cannot write %s\n", p.c_str());
        }
    }
}

bool HeadlessHost::wait_key(host::KeyEvent& ev, uint64_t until) {
    run_directives();
    if (queue_.empty()) {
        // a script's keys are there at once or never: a bounded wait lets its time pass
        if (until != host::kForever) {
            sleep_until_us(until);
            return false;
        }
        if (opt_.exit_when_out_of_keys) dos::exit_program(3);
        return false;
    }
    ev = queue_.front().key;
    queue_.pop_front();
    return true;
}

void HeadlessHost::today(int& y, int& m, int& d) {
    if (opt_.year) {
        y = opt_.year;
        m = opt_.month;
        d = opt_.day;
        return;
    }
    home::local_today(y, m, d);
}

void HeadlessHost::shutdown(int) {
    if (shut_) return;
    shut_ = true;
    if (!opt_.clipboard.empty()) {
        std::ofstream f(opt_.clipboard, std::ios::binary | std::ios::trunc);
        f << clip_;
        if (!f.flush()) std::fprintf(stderr, "cannot write the clipboard to %s\n", opt_.clipboard.c_str());
    }
    if (!opt_.shots.empty()) {
        std::string p = opt_.shots + "/final.png";
        screen::save_png(p.c_str());
    }
    if (wav_) {
        wav_header(wav_, wav_samples_);
        std::fclose(wav_);
        wav_ = nullptr;
    }
}
