#include <gtest/gtest.h>

#include <cmath>

#include "config/records.h"
#include "sound/effects.h"
#include "toolkit_support.h"
#include "ui/scenery.h"

using namespace toolkit_test;

namespace {
struct Tone {
    double hz;
    double ms;
};

// The 16-bit mono samples of a WAV written by the headless host.
std::vector<int16_t> samples(const std::string& wav) {
    std::string b = testing_support::read_file(wav);
    std::vector<int16_t> s;
    for (size_t i = 44; i + 1 < b.size(); i += 2) s.push_back(int16_t(uint8_t(b[i]) | uint8_t(b[i + 1]) << 8));
    return s;
}

// Splits the sound into steady tones by the spacing of its rising edges.
std::vector<Tone> tones(const std::vector<int16_t>& s) {
    std::vector<size_t> rises;
    for (size_t i = 1; i < s.size(); ++i)
        if (s[i - 1] <= 0 && s[i] > 0) rises.push_back(i);
    std::vector<Tone> out;
    size_t start = 0;
    for (size_t i = 1; i <= rises.size(); ++i) {
        bool cut = i == rises.size();
        if (!cut && i > start + 1) {
            double avg = double(rises[i - 1] - rises[start]) / double(i - 1 - start);
            cut = std::fabs(double(rises[i] - rises[i - 1]) - avg) > 0.08 * avg;
        }
        if (cut) {
            if (i - 1 > start) {
                double periods = double(i - 1 - start);
                double len = double(rises[i - 1] - rises[start]);
                out.push_back({44100.0 * periods / len, 1000.0 * (len + len / periods) / 44100.0});
            }
            start = i;
        }
    }
    return out;
}

struct Played {
    std::vector<Tone> tones;
    size_t loud = 0;     // samples that are not silence
    uint64_t us = 0;     // how long the effect took
};

Played play(void (*effect)(), int option) {
    std::string wav = temp_dir() + "/fx.wav";
    Played p;
    {
        OwnHost h("", wav);
        config_data.pass_on_off = int16_t(option);
        wait(1);  // start on a tick
        uint64_t t0 = h.get().now_us();
        effect();
        p.us = h.get().now_us() - t0;
        h.get().advance_us(100000);
    }
    auto s = samples(wav);
    for (auto v : s) p.loud += v != 0;
    p.tones = tones(s);
    return p;
}
}  // namespace

class Effects : public ::testing::Test {
protected:
    void SetUp() override { testing_support::fresh_home(); }
    void TearDown() override { config_data.pass_on_off = 0; }
};

TEST_F(Effects, ChoiceIsARisingSweepOfThreeTicks) {
    const double tick_ms = 1000.0 / dos::kTicksPerSecond;
    auto p = play(sound_choice, 1);
    auto& t = p.tones;
    EXPECT_LE(p.us, uint64_t(3 * tick_ms * 1000) + 3000);
    ASSERT_EQ(t.size(), 3u);
    double want[] = {2000, 2400, 2800};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(t[size_t(i)].hz, want[i], 20) << i;
        EXPECT_NEAR(t[size_t(i)].ms, tick_ms, 2.5) << i;
    }
}

TEST_F(Effects, EyeIsOneTickAt3000) {
    auto t = play(sound_eye, 0).tones;
    ASSERT_EQ(t.size(), 1u);
    EXPECT_NEAR(t[0].hz, 3000, 20);
    EXPECT_NEAR(t[0].ms, 1000.0 / dos::kTicksPerSecond, 2.5);
}

TEST_F(Effects, SilentFromOptionFour) {
    for (int option : {4, 5, 7})
        for (auto fx : {sound_choice, sound_eye}) {
            auto p = play(fx, option);
            EXPECT_EQ(p.loud, 0u) << option;
            EXPECT_EQ(p.us, 0u) << option;  // returns at once
        }
}
