// The FM sound driver: an AdLib card (YM3812 / OPL2) on an emulated chip, played
// into the audio stream. Voices 0-8 in melodic mode; in percussive mode voices 0-5
// are melodic, 6 bass drum, 7 snare drum, 8 tom-tom, 9 cymbal, 10 hi-hat.
// Every call takes the audio lock, so the foreground and the timer callback may
// both drive the card.
#pragma once

#include <cstdint>
#include <functional>

// Resets the card (the port is accepted for form's sake). Returns 1: card found.
int SoundColdInit(unsigned port);
// 0 melodic, anything else percussive.
void SetMode(int mode);
// 28 values: 13 for the modulator, 13 for the carrier, the two wave selects.
void SetVoiceTimbre(int voice, const int16_t* values);
// 0..127; larger counts as 127.
void SetVoiceVolume(int voice, int volume);
// 0..16383, 8192 = no bend, extremes one semitone up or down.
void SetVoicePitch(int voice, int bend);
// MIDI note numbers, 12..107 (outside that range clamped).
void NoteOn(int voice, int note);
void NoteOff(int voice);

namespace adlib {
inline constexpr int kVoices = 11;
// Makes sure the chip is part of the audio stream (idempotent).
void attach();
// The stream sample that a chip write made now takes effect at.
uint64_t stream_sample();
// The last value written to a chip register.
int reg(int r);
// Frequency in Hz that a note with a bend would be given (before the chip's rounding).
double note_hz(int note, int bend);
// Called for every register write with the stream sample at which it takes effect.
// Pass an empty function to stop. For tests.
void set_trace(std::function<void(uint64_t sample, int reg, int val)> fn);
}  // namespace adlib
