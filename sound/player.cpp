#include "player.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "config/records.h"
#include "platform/adlib.h"
#include "platform/audio.h"
#include "platform/dos.h"
#include "platform/pit.h"

namespace {
ims_player_struct ims_player;
// The player's names for its fields.
uint32_t& byte_size = ims_player.byte_size;
auto& ims_data = ims_player.ims_data;
uint16_t& page_num = ims_player.page_num;
uint16_t& page_etc = ims_player.page_etc;
int16_t& d_mode = ims_player.d_mode;
int16_t& ch_num = ims_player.ch_num;
int16_t& basic_tempo = ims_player.basic_tempo;
int16_t& ins_num = ims_player.ins_num;
std::vector<char>& ins_name = ims_player.ins_name;
std::vector<int16_t>& ins_data = ims_player.ins_data;
uint32_t& cur_byte = ims_player.cur_byte;
int16_t& idcode_st = ims_player.idcode_st;
auto& cur_vol = ims_player.cur_vol;
int16_t& playims = ims_player.playims;
}  // namespace

ims_player_struct& ims_player_state() { return ims_player; }

namespace {
constexpr uint32_t kMaxSong = uint32_t(kImsPage) * kImsPages;
constexpr int kHeader = 71;
constexpr size_t kMaxBank = 4u << 20;

uint32_t u16(const std::vector<unsigned char>& b, size_t at) { return b[at] | (b[at + 1] << 8); }
uint32_t u32(const std::vector<unsigned char>& b, size_t at) { return u16(b, at) | (u16(b, at + 2) << 16); }

// Reads at most `cap` bytes of a file.
bool slurp(const char* path, size_t cap, std::vector<unsigned char>& out) { return dos::read_file(path, out, cap); }

using Guard = std::lock_guard<std::recursive_mutex>;

void free_song() {
    Guard g(audio::lock());
    for (auto& p : ims_data) std::vector<unsigned char>().swap(p);
    std::vector<char>().swap(ins_name);
    std::vector<int16_t>().swap(ins_data);
    byte_size = 0;
    page_num = page_etc = 0;
    ins_num = 0;
}

int next_byte() { return readmem(cur_byte++); }

void note_event(int kind, int voice, bool play) {
    int note = next_byte();
    int vol = next_byte();
    if (!play || voice >= ch_num) return;
    NoteOff(voice);
    if (kind == 0x9 && vol == 0) return;
    if (vol != cur_vol[voice]) {
        SetVoiceVolume(voice, vol);
        cur_vol[voice] = int16_t(vol);
    }
    NoteOn(voice, note);
}

// Interprets one event and its delay; with `play` false only walks over it.
// Sets `wrapped` when the end mark sent the song back to its start.
int event(bool play, bool* wrapped) {
    if (cur_byte >= byte_size) cur_byte = 0;  // data ran out without an end mark
    int status = readmem(cur_byte);
    if (status >= 0x80) {
        ++cur_byte;
        idcode_st = int16_t(status);
    } else {
        status = idcode_st;
    }
    const int kind = (status >> 4) & 0xF, voice = status & 0xF;
    switch (kind) {
        case 0x8:
        case 0x9: note_event(kind, voice, play); break;
        case 0xA: {
            int vol = next_byte();
            if (play && voice < ch_num) {
                SetVoiceVolume(voice, vol);
                cur_vol[voice] = int16_t(vol);
            }
            break;
        }
        case 0xC: {
            int ins = next_byte();
            if (play && voice < ch_num && ins < ins_num) SetVoiceTimbre(voice, ins_data.data() + 28 * ins);
            break;
        }
        case 0xE: {
            unsigned lo = unsigned(next_byte()), hi = unsigned(next_byte());
            if (play && voice < ch_num) SetVoicePitch(voice, int((hi * 256 + lo) >> 1));
            break;
        }
        case 0xF: {
            next_byte();
            next_byte();
            int32_t a = next_byte(), b = next_byte();
            next_byte();
            int32_t t = int32_t(basic_tempo) * a + (int32_t(basic_tempo) * b) / 128;
            if (play && t > 0) {
                int32_t div = 298295 / t;
                SetClkRate(div > 0xFFFF ? 0 : unsigned(div));
            }
            break;
        }
        default: break;
    }
    int d = 0;
    for (uint32_t guard = 0; guard <= byte_size; ++guard) {
        int b = next_byte();
        if (readmem(cur_byte) == 0xFC) {
            cur_byte = 0;
            if (wrapped) *wrapped = true;
        }
        if (b != 0xF8) {
            d += b;
            break;
        }
        d += 240;
    }
    return d;
}

// True when the event data, walked from the start, come to an end mark.
bool has_end_mark() {
    uint32_t keep_byte = cur_byte;
    int16_t keep_status = idcode_st;
    cur_byte = 0;
    idcode_st = 0;
    bool wrapped = false;
    for (uint32_t i = 0; i < byte_size && !wrapped && cur_byte < byte_size; ++i) event(false, &wrapped);
    cur_byte = keep_byte;
    idcode_st = keep_status;
    return wrapped;
}

std::string join(const char* dir, const char* file) {
    std::string d = dir ? dir : "";
    if (d.empty()) return file;
    if (d.back() != '/' && d.back() != '\\') d += '/';
    return d + file;
}
}  // namespace

int readmem(uint32_t pos) {
    if (pos >= byte_size) return 0;
    return ims_data[pos / kImsPage][pos % kImsPage];
}

int load_ims(const char* path) {
    free_song();
    std::vector<unsigned char> f;
    if (!path || !slurp(path, kHeader + kMaxSong + 3 + 9u * 32767, f)) return -1;
    if (f.size() < kHeader + 3) return -1;
    uint32_t size = u32(f, 42);
    if (size == 0 || size > kMaxSong || uint64_t(kHeader) + size + 3 > f.size()) return -1;
    int16_t names = int16_t(u16(f, kHeader + size + 1));
    if (names < 0 || uint64_t(kHeader) + size + 3 + 9u * uint64_t(names) > f.size()) return -1;

    Guard g(audio::lock());
    byte_size = size;
    page_num = uint16_t(size / kImsPage);
    page_etc = uint16_t(size % kImsPage);
    for (int p = 0; p < page_num + (page_etc ? 1 : 0); ++p) {
        size_t len = p < page_num ? size_t(kImsPage) : page_etc;
        const unsigned char* from = f.data() + kHeader + size_t(p) * kImsPage;
        ims_data[size_t(p)].assign(from, from + len);
    }
    d_mode = int16_t(f[58]);
    ch_num = d_mode ? 11 : 9;
    basic_tempo = int16_t(u16(f, 60));
    ins_num = names;
    ins_name.assign(9 * size_t(names) + 1, 0);
    ins_data.assign(28 * size_t(names) + 1, 0);
    std::memcpy(ins_name.data(), f.data() + kHeader + size + 3, 9 * size_t(names));
    for (int i = 0; i < names; ++i) {
        char* n = ins_name.data() + 9 * i;
        n[8] = 0;
        for (int k = 0; k < 8; ++k) n[k] = char(std::tolower(static_cast<unsigned char>(n[k])));
    }
    if (!has_end_mark()) {
        free_song();
        return -1;
    }
    return 0;
}

int load_bnk(const char* path) {
    std::vector<unsigned char> f;
    if (!path || !slurp(path, kMaxBank, f) || f.size() < 20) return -1;
    const uint32_t n = u16(f, 8), list = u32(f, 12), data = u32(f, 16);
    if (uint64_t(list) + 12u * n > f.size()) return -1;
    Guard g(audio::lock());
    auto upper = [](const char* s, size_t len) {
        std::string u;
        for (size_t k = 0; k < len && s[k]; ++k) u += char(std::toupper(static_cast<unsigned char>(s[k])));
        return u;
    };
    for (int i = 0; i < ins_num; ++i) {
        const std::string want = upper(ins_name.data() + 9 * i, 9);
        int lo = 0, hi = int(n) - 1, m = 0;
        bool found = false;
        while (lo <= hi && !found) {
            m = (lo + hi) / 2;
            int c = want.compare(upper(reinterpret_cast<const char*>(f.data()) + list + 12u * m + 3, 9));
            if (c == 0) found = true;
            else if (c < 0) hi = m - 1;
            else lo = m + 1;
        }
        if (!found) continue;
        uint64_t at = uint64_t(data) + 30u * u16(f, list + 12u * m) + 2;
        if (at + 28 > f.size()) continue;
        for (int k = 0; k < 28; ++k) ins_data[28 * i + k] = f[at + k];
    }
    return 0;
}

void play_ims() {
    Guard g(audio::lock());
    SoundColdInit(0x388);
    SetMode(d_mode);
    for (int v = 0; v < ch_num; ++v) {
        cur_vol[v] = 0;
        NoteOff(v);
        SetVoiceVolume(v, 0);
    }
    cur_byte = 0;
    StartTimeOut(10);
}

int TimeOut() { return event(true, nullptr); }

void end_ims() {
    Guard g(audio::lock());
    free_song();
    for (int v = 0; v < ch_num; ++v) NoteOff(v);
    SetClkRate(0);
}

void Off_music() {
    Clk_uninstall();
    end_ims();
    playims = 0;
}

int Return_playims() { return playims; }

void playboy() {
    std::string song = join(Return_ims_directory(), Return_ims_file());
    std::string bank = song.size() >= 3 ? song.substr(0, song.size() - 3) + "BNK" : song;
    if (playims == 1) {
        Off_music();
        return;
    }
    if (!dos::exists(song.c_str()) || Return_adlib_card() != 1) return;
    if (load_ims(song.c_str()) != 0) return;
    std::string from = dos::exists(bank.c_str()) ? bank : dos::data_path("standard.bnk");
    if (from.empty() || load_bnk(from.c_str()) != 0) {
        free_song();
        return;
    }
    pit::set_routine(TimeOut);
    Clk_install();
    play_ims();
    playims = 1;
}
