// The programmable interval timer, channel 0, as the sound driver's timer routines
// use it. The timer is virtual: the audio stream's sample clock drives it, and the
// time-out routine runs inside audio rendering at the sample its interrupt falls on.
#pragma once

#include <cstdint>

// Takes over the timer at the normal rate (divisor 65536, about 18.2 Hz). The FM
// stream clocks the timer, so the card must be in the stream (SoundColdInit).
void Clk_install();
// Normal rate again; the time-out routine will not be called any more.
void Clk_uninstall();
// Divisor 1..65535, 0 meaning 65536: 1,193,180 / divisor interrupts a second.
void SetClkRate(unsigned divisor);
// The time-out routine is called after that many further interrupts.
void StartTimeOut(int ticks);

namespace pit {
inline constexpr uint32_t kInputHz = 1193180;
// Calls in a row allowed at one interrupt before the rest waits for the next one,
// so that a routine that always answers "at once" cannot hang the stream.
inline constexpr int kMaxCallsPerInterrupt = 4096;

// The routine StartTimeOut arms. It returns the interrupts until its next call
// (0 or less: at once).
using Routine = int (*)();
void set_routine(Routine r);

bool installed();
unsigned divisor();
// Interrupts since Clk_install.
uint64_t interrupts();
// Interrupts passed on to the system clock (about 18.2 a second at any rate).
uint64_t system_ticks();

// For the stream: samples until the interrupt that calls the routine, at most
// `limit`; then advance() moves the timer on and serves the interrupts that fell
// within those samples.
int frames_to_next(int limit);
void advance(int frames);
}  // namespace pit
