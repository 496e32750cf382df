#include "effects.h"

#include "config/records.h"
#include "platform/dos.h"
#include "ui/scenery.h"

namespace {
bool effects_on() { return Return_Pass_On_Off() < 4; }
}  // namespace

void sound_choice() {
    if (!effects_on()) return;
    for (unsigned hz = 2000; hz <= 3000; hz += 400) {
        sound(hz);
        wait(1);
    }
    nosound();
}

void sound_eye() {
    if (!effects_on()) return;
    sound(3000);
    wait(1);
    nosound();
}
