// The background music player: an IMS song with its instruments from a BNK bank,
// played on the FM card under the interval timer.
#pragma once

#include <cstdint>

void playboy();
void Off_music();
int Return_playims();

// Each returns 0 when it worked, -1 when the file could not be read or is damaged;
// then nothing of it is kept.
int load_ims(const char* path);
int load_bnk(const char* path = "standard.bnk");
void play_ims();
void end_ims();
int TimeOut();
int readmem(uint32_t pos);

// Player state.
inline constexpr int kImsPage = 32768;
inline constexpr int kImsPages = 6;
extern uint32_t byte_size;
extern unsigned char* ims_data[kImsPages];
extern uint16_t page_num;
extern uint16_t page_etc;
extern int16_t d_mode;
extern int16_t ch_num;
extern int16_t basic_tempo;
extern int16_t ins_num;
extern char* ins_name;
extern int16_t* ins_data;
extern uint32_t cur_byte;
extern int16_t idcode_st;
extern int16_t cur_vol[11];
extern int16_t playims;
