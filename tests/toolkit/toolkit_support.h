// Small helpers shared by the toolkit tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/headless.h"
#include "platform/dos.h"
#include "platform/hangul.h"
#include "platform/host.h"
#include "platform/screen.h"
#include "tests/support/harness.h"

namespace toolkit_test {
inline std::vector<uint8_t> grab() {
    return std::vector<uint8_t>(&screen::pixels[0][0], &screen::pixels[0][0] + 640 * 480);
}

inline void fill(uint8_t c) {
    hwindowpxy(0, 0, 800, 600);
    std::memset(screen::pixels, c, sizeof screen::pixels);
}

inline uint64_t tick_us() { return uint64_t(1e6 / dos::kTicksPerSecond); }

// A headless host of its own for one test, with shots and a WAV; the process's
// host comes back when it goes.
class OwnHost {
public:
    explicit OwnHost(const std::string& shots, const std::string& wav = "") {
        HeadlessHost::Options o;
        o.shots = shots;
        o.audio = wav;
        o.year = 1997;
        o.month = 3;
        o.day = 30;
        host_ = new HeadlessHost(o);
        host::set(host_);
    }
    ~OwnHost() { finish(); }
    HeadlessHost& get() { return *host_; }
    void keys(const std::string& script) {
        std::vector<keyscript::Item> items;
        std::string err;
        if (keyscript::parse(script, items, err)) host_->push(items);
    }
    void finish() {
        if (!host_) return;
        host::set(&testing_support::host());
        delete host_;
        host_ = nullptr;
    }

private:
    HeadlessHost* host_;
};

inline std::string temp_dir() {
    char t[] = "/tmp/mb-tk-XXXXXX";
    return mkdtemp(t);
}
}  // namespace toolkit_test
