// The background music player: an IMS song with its instruments from a BNK bank,
// played on the FM card under the interval timer.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The music switch: starts the song of the settings when off, stops it when playing.
void playboy();
// Stops the music and frees the song.
void Off_music();
// 1 while the music plays.
int Return_playims();

// Each returns 0 when it worked, -1 when the file could not be read or is damaged;
// then nothing of it is kept.
int load_ims(const char* path);
int load_bnk(const char* path = "standard.bnk");
// Resets the card and the voices and arms the timer for the first event.
void play_ims();
// Frees the song and silences every voice.
void end_ims();
// The timer routine: plays the events due now; returns the interrupts to the next.
int TimeOut();
// The event byte at `pos` of the song (0 past its end).
int readmem(uint32_t pos);

// Player state: one record that owns the song and its instruments. The timer
// routine (TimeOut) reads it on the audio thread, so the player changes it only
// while holding audio::lock().
inline constexpr int kImsPage = 32768;
inline constexpr int kImsPages = 6;
struct ims_player_struct {
    uint32_t byte_size = 0;                                    // event bytes of the song
    std::array<std::vector<unsigned char>, kImsPages> ims_data;  // the events, in 32 KB pages
    uint16_t page_num = 0;                                     // whole pages
    uint16_t page_etc = 0;                                     // bytes of the last, partial page
    int16_t d_mode = 0;                                        // 1: percussion mode (11 voices)
    int16_t ch_num = 9;                                        // voices the song plays
    int16_t basic_tempo = 0;
    int16_t ins_num = 0;                                       // instruments the song names
    std::vector<char> ins_name;                                // 9 bytes each, lower case
    std::vector<int16_t> ins_data;                             // 28 timbre values each
    uint32_t cur_byte = 0;                                     // the next event byte
    int16_t idcode_st = 0;                                     // running status
    int16_t cur_vol[11] = {};                                  // each voice's volume
    int16_t playims = 0;                                       // 1 while the music plays
};
// The player's state, held by the player alone (tests read it).
ims_player_struct& ims_player_state();
