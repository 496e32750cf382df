#include "pit.h"

#include <mutex>

#include "audio.h"

namespace {
// Time is counted in units of 1 / (1,193,180 x 44,100) s: one sample of the stream
// is kInputHz units, one timer input clock is kRate units.
constexpr uint64_t kUnitsPerSample = pit::kInputHz;

bool g_installed = false;
unsigned g_divisor = 65536;
uint64_t g_acc = 0;          // units since the last interrupt
uint64_t g_interrupts = 0;
uint32_t g_sys_count = 0;    // the 16-bit counter that paces the system clock
uint64_t g_sys_ticks = 0;
bool g_armed = false;
int64_t g_count = 0;         // interrupts until the routine's call
bool g_running = false;
pit::Routine g_routine = nullptr;

uint64_t period() { return uint64_t(g_divisor) * audio::kRate; }

void serve() {
    g_running = true;
    int calls = 0;
    int d = 0;
    do {
        d = g_routine();
        ++calls;
    } while (d <= 0 && g_installed && g_armed && calls < pit::kMaxCallsPerInterrupt);
    g_running = false;
    g_count = d > 0 ? d : 1;
}
}  // namespace

void Clk_install() {
    std::lock_guard<std::recursive_mutex> g(audio::lock());
    g_installed = true;
    g_divisor = 65536;
    g_acc = 0;
    g_interrupts = 0;
    g_armed = false;
}

void Clk_uninstall() {
    std::lock_guard<std::recursive_mutex> g(audio::lock());
    g_installed = false;
    g_armed = false;
    g_divisor = 65536;
    g_acc = 0;
}

void SetClkRate(unsigned divisor) {
    std::lock_guard<std::recursive_mutex> g(audio::lock());
    divisor &= 0xFFFF;
    g_divisor = divisor == 0 ? 65536 : divisor;
    g_acc = 0;
}

void StartTimeOut(int ticks) {
    std::lock_guard<std::recursive_mutex> g(audio::lock());
    g_armed = true;
    g_count = ticks > 0 ? ticks : 1;
}

namespace pit {
void set_routine(Routine r) {
    std::lock_guard<std::recursive_mutex> g(audio::lock());
    g_routine = r;
}

// The foreground reads the timer's state between two renders of the stream.
template <class T>
T read_locked(const T& v) {
    std::lock_guard<std::recursive_mutex> g(audio::lock());
    return v;
}

bool installed() { return read_locked(g_installed); }
unsigned divisor() { return read_locked(g_divisor); }
uint64_t interrupts() { return read_locked(g_interrupts); }
uint64_t system_ticks() { return read_locked(g_sys_ticks); }

int frames_to_next(int limit) {
    if (!g_installed || !g_armed || !g_routine || g_running) return limit;
    uint64_t need = uint64_t(g_count - 1) * period() + (period() - g_acc);
    uint64_t frames = (need + kUnitsPerSample - 1) / kUnitsPerSample;
    return frames < uint64_t(limit) ? int(frames) : limit;
}

void advance(int frames) {
    if (!g_installed || frames <= 0) return;
    uint64_t units = g_acc + uint64_t(frames) * kUnitsPerSample;
    uint64_t k = units / period();
    g_acc = units % period();
    g_interrupts += k;
    uint64_t sum = uint64_t(g_sys_count) + k * g_divisor;
    g_sys_ticks += sum >> 16;
    g_sys_count = uint32_t(sum & 0xFFFF);
    while (k > 0 && g_installed && g_armed && g_routine && !g_running) {
        if (int64_t(k) < g_count) {
            g_count -= int64_t(k);
            break;
        }
        k -= uint64_t(g_count);
        g_count = 0;
        serve();
    }
}
}  // namespace pit
