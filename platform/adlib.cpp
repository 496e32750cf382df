#include "adlib.h"

#include <adplug/emuopl.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

#include "audio.h"
#include "pit.h"

namespace {
using Lock = std::lock_guard<std::recursive_mutex>;

// Operator slots of the nine channels (register offsets); the carrier is +3.
constexpr int kModSlot[9] = {0x00, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x10, 0x11, 0x12};
// Percussion voices 7-10 have one operator each: snare, tom-tom, cymbal, hi-hat.
constexpr int kDrumSlot[4] = {0x14, 0x12, 0x15, 0x11};
constexpr int kDrumBit[5] = {0x10, 0x08, 0x04, 0x02, 0x01};  // bass drum .. hi-hat
constexpr int kBassDrum = 6, kSnare = 7, kTomTom = 8;
constexpr int kTomPitch = 24, kSnareAboveTom = 7;
constexpr double kChipRate = 3579545.0 / 72.0;  // the chip's sample rate
constexpr int kGain = 2;  // the emulator is quiet: a song peaks near -18 dBFS at this gain

struct Voice {
    int16_t timbre[28] = {};
    int volume = 127;
    int bend = 8192;
    int note = 60;
    bool on = false;
};

std::unique_ptr<CEmuopl> g_chip;
uint8_t g_regs[256] = {};
Voice g_voice[adlib::kVoices];
bool g_percussive = false;
uint8_t g_drums = 0;          // key bits of register 0xBD
int g_range = 1;              // pitch-bend range, semitones
std::function<void(uint64_t, int, int)> g_trace;

// Stream position of the current mix, and whether the chip may be skipped.
int g_mix_offset = 0;
int g_quiet_frames = 0;
bool g_asleep = true;

void write(int r, int v) {
    r &= 0xFF;
    v &= 0xFF;
    g_regs[r] = uint8_t(v);
    if (g_chip) g_chip->write(r, v);
    g_asleep = false;
    g_quiet_frames = 0;
    if (g_trace) g_trace(adlib::stream_sample(), r, v);
}

int voices() { return g_percussive ? 11 : 9; }
bool valid(int voice) { return voice >= 0 && voice < voices(); }
bool single_op(int voice) { return g_percussive && voice >= kSnare; }
bool melodic(int voice) { return voice >= 0 && voice < (g_percussive ? 6 : 9); }

int attenuation(int volume, int level) {
    level &= 63;
    return 63 - ((volume * (63 - level) + 64) / 128);
}

void put_operator(int slot, const int16_t* p, int wave) {
    write(0x20 + slot, (p[9] ? 0x80 : 0) | (p[10] ? 0x40 : 0) | (p[5] ? 0x20 : 0) | (p[11] ? 0x10 : 0) |
                           (p[1] & 15));
    write(0x60 + slot, ((p[3] & 15) << 4) | (p[6] & 15));
    write(0x80 + slot, ((p[4] & 15) << 4) | (p[7] & 15));
    write(0xE0 + slot, wave & 3);
}

void put_level(int slot, const int16_t* p, int level) { write(0x40 + slot, ((p[0] & 3) << 6) | level); }

void apply_volume(int voice) {
    const Voice& v = g_voice[voice];
    const int16_t* mod = v.timbre;
    const int16_t* car = v.timbre + 13;
    if (single_op(voice)) {
        put_level(kDrumSlot[voice - kSnare], mod, attenuation(v.volume, mod[8]));
        return;
    }
    int slot = kModSlot[voice];
    bool additive = mod[12] == 0;
    put_level(slot, mod, additive ? attenuation(v.volume, mod[8]) : (mod[8] & 63));
    put_level(slot + 3, car, attenuation(v.volume, car[8]));
}

void fnum_block(double hz, int* fnum, int* block) {
    for (int b = 0; b < 8; ++b) {
        long f = std::lround(hz * double(1 << (20 - b)) / kChipRate);
        if (f < 1024 || b == 7) {
            *fnum = int(std::clamp(f, 0L, 1023L));
            *block = b;
            return;
        }
    }
}

// Programs a channel's frequency; `key` sets its key-on bit.
void put_pitch(int ch, int note, int bend, bool key) {
    int f = 0, b = 0;
    fnum_block(adlib::note_hz(note, bend), &f, &b);
    write(0xA0 + ch, f & 0xFF);
    write(0xB0 + ch, (key ? 0x20 : 0) | (b << 2) | (f >> 8));
}

void put_drums() { write(0xBD, (g_percussive ? 0x20 : 0) | g_drums); }

void strike(int bit) {
    g_drums &= uint8_t(~bit);
    put_drums();
    g_drums |= uint8_t(bit);
    put_drums();
}

struct FmStream : audio::Source {
    std::vector<short> buf;
    void render(int32_t* out, int n) {
        if (!g_chip || g_asleep || n <= 0) return;
        if (!out) {
            // nobody listens: the chip need not run; it counts as quiet
            g_quiet_frames += n;
            if (g_quiet_frames >= audio::kRate && !pit::installed()) g_asleep = true;
            return;
        }
        buf.resize(size_t(n));
        g_chip->update(buf.data(), n);
        bool quiet = true;
        for (int i = 0; i < n; ++i) {
            out[i] += kGain * buf[size_t(i)];
            quiet = quiet && buf[size_t(i)] == 0;
        }
        g_quiet_frames = quiet ? g_quiet_frames + n : 0;
        // Nothing sounds and nothing will be played: skip the chip until the next write.
        if (g_quiet_frames >= audio::kRate && !pit::installed()) g_asleep = true;
    }
    bool busy() const override { return !g_asleep || pit::installed(); }
    void mix(int32_t* out, int frames) override {
        int done = 0;
        while (done < frames) {
            int n = pit::frames_to_next(frames - done);
            render(out ? out + done : nullptr, n);
            done += n;
            g_mix_offset = done;
            pit::advance(n);
        }
        g_mix_offset = 0;
    }
};
FmStream g_stream;
bool g_attached = false;
}  // namespace

namespace adlib {
void attach() {
    Lock g(audio::lock());
    if (!g_attached) audio::add_source(&g_stream);
    g_attached = true;
}

uint64_t stream_sample() { return audio::samples_rendered() + uint64_t(g_mix_offset); }

int reg(int r) { return g_regs[r & 0xFF]; }

double note_hz(int note, int bend) {
    note = std::clamp(note, 12, 107);
    bend = std::clamp(bend, 0, 16383);
    double semis = double(note - 69) + double(bend - 8192) / 8192.0 * g_range;
    return 440.0 * std::pow(2.0, semis / 12.0);
}

void set_trace(std::function<void(uint64_t, int, int)> fn) {
    Lock g(audio::lock());
    g_trace = std::move(fn);
}
}  // namespace adlib

int SoundColdInit(unsigned port) {
    Lock g(audio::lock());
    if (!g_chip) g_chip = std::make_unique<CEmuopl>(audio::kRate, true, false);
    g_chip->init();
    for (int r = 1; r < 0xF6; ++r) write(r, 0);
    write(0x01, 0x20);  // wave select enabled
    g_percussive = false;
    g_drums = 0;
    g_range = 1;
    for (auto& v : g_voice) v = Voice{};
    for (int i = 0; i < 9; ++i) apply_volume(i);
    adlib::attach();
    return 1;
}

void SetMode(int mode) {
    Lock g(audio::lock());
    g_percussive = mode != 0;
    g_drums = 0;
    for (int ch = 6; ch < 9; ++ch) {
        g_voice[ch].on = false;
        write(0xB0 + ch, g_regs[0xB0 + ch] & ~0x20);
    }
    if (g_percussive) {
        put_pitch(kTomTom, kTomPitch, 8192, false);
        put_pitch(kSnare, kTomPitch + kSnareAboveTom, 8192, false);
    }
    put_drums();
}

void SetVoiceTimbre(int voice, const int16_t* values) {
    Lock g(audio::lock());
    if (!valid(voice) || !values) return;
    Voice& v = g_voice[voice];
    std::copy(values, values + 28, v.timbre);
    const int16_t* mod = v.timbre;
    const int16_t* car = v.timbre + 13;
    int fb_con = ((mod[2] & 7) << 1) | (mod[12] ? 0 : 1);
    if (single_op(voice)) {
        put_operator(kDrumSlot[voice - kSnare], mod, v.timbre[26]);
        // the tom-tom and the hi-hat sit on modulator slots, where feedback acts
        if (voice == kTomTom) write(0xC0 + 8, fb_con);
        if (voice == 10) write(0xC0 + 7, fb_con);
    } else {
        put_operator(kModSlot[voice], mod, v.timbre[26]);
        put_operator(kModSlot[voice] + 3, car, v.timbre[27]);
        write(0xC0 + voice, fb_con);
    }
    apply_volume(voice);
}

void SetVoiceVolume(int voice, int volume) {
    Lock g(audio::lock());
    if (!valid(voice)) return;
    g_voice[voice].volume = std::clamp(volume, 0, 127);
    apply_volume(voice);
}

void SetVoicePitch(int voice, int bend) {
    Lock g(audio::lock());
    if (!melodic(voice) && !(g_percussive && voice == kBassDrum)) return;
    Voice& v = g_voice[voice];
    v.bend = std::clamp(bend, 0, 16383);
    if (voice == kBassDrum && g_percussive) put_pitch(voice, v.note, v.bend, false);
    else if (v.on) put_pitch(voice, v.note, v.bend, true);
}

void NoteOn(int voice, int note) {
    Lock g(audio::lock());
    if (!valid(voice)) return;
    Voice& v = g_voice[voice];
    note = std::clamp(note, 12, 107);
    if (melodic(voice)) {
        v.note = note;
        v.on = true;
        put_pitch(voice, note, v.bend, true);
        return;
    }
    if (voice == kBassDrum) {
        v.note = note;
        put_pitch(kBassDrum, note, v.bend, false);
    } else if (voice == kTomTom) {
        v.note = note;
        put_pitch(kTomTom, note, 8192, false);
        put_pitch(kSnare, std::min(note + kSnareAboveTom, 107), 8192, false);
    }
    strike(kDrumBit[voice - kBassDrum]);
}

void NoteOff(int voice) {
    Lock g(audio::lock());
    if (!valid(voice)) return;
    if (melodic(voice)) {
        g_voice[voice].on = false;
        write(0xB0 + voice, g_regs[0xB0 + voice] & ~0x20);
        return;
    }
    g_drums &= uint8_t(~kDrumBit[voice - kBassDrum]);
    put_drums();
}
