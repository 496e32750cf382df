// The speaker, the delay, the tick clock and the date, all from the host's clock.
#include "dos.h"

#include "audio.h"
#include "host.h"

void sound(unsigned hz) { audio::speaker(hz); }
void nosound() { audio::speaker(0); }

void delay(unsigned ms) {
    auto& h = host::get();
    h.present();
    h.sleep_until_us(h.now_us() + uint64_t(ms) * 1000u);
    h.present();
}

namespace dos {
namespace {
long g_last_tick = -1;
long tick_at(uint64_t us) { return long(double(us) * kTicksPerSecond / 1e6); }
}  // namespace

long clock() {
    auto& h = host::get();
    h.present();
    long t = tick_at(h.now_us());
    if (t == g_last_tick) {
        // polled again within the same tick: let a millisecond pass instead of spinning
        h.sleep_until_us(h.now_us() + 1000);
        t = tick_at(h.now_us());
    }
    g_last_tick = t;
    return t;
}

void sleep_to_tick(long tick) {
    auto& h = host::get();
    const uint64_t now = h.now_us();
    if (tick_at(now) >= tick) return;
    // the tick's first microsecond, then the first millisecond step from now at or after it
    uint64_t at = uint64_t(double(tick) * 1e6 / kTicksPerSecond);
    while (tick_at(at) < tick) ++at;
    while (at > 0 && tick_at(at - 1) >= tick) --at;
    h.present();
    h.sleep_until_us(now + (at - now + 999) / 1000 * 1000);
}
}  // namespace dos

void getdate(struct date* d) {
    int y, m, day;
    host::get().today(y, m, day);
    d->da_year = y;
    d->da_mon = char(m);
    d->da_day = char(day);
}
