// Speaker effects: a rising sweep for a confirmed choice and a blip for a blink.
// Both are silent when the start-up option switches effects off (4 or more).
#pragma once

void sound_choice();
void sound_eye();
