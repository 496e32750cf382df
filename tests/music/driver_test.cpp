// The FM driver and the interval timer on the offline audio stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fixtures.h"
#include "platform/adlib.h"
#include "platform/audio.h"
#include "platform/pit.h"
#include "tests/support/harness.h"

using namespace music_fixtures;

namespace {
std::vector<int16_t> render(double seconds) {
    std::vector<int16_t> out(size_t(seconds * audio::kRate));
    for (size_t at = 0; at < out.size(); at += 1000) audio::render(out.data() + at, int(std::min<size_t>(1000, out.size() - at)));
    return out;
}

std::vector<int16_t> tail(const std::vector<int16_t>& x, size_t n) { return {x.end() - long(n), x.end()}; }

void organ_on(int voice, int note) {
    auto t = as16(organ());
    SetVoiceTimbre(voice, t.data());
    SetVoiceVolume(voice, 127);
    NoteOn(voice, note);
}
}  // namespace

TEST(Driver, NotesSoundAtTheirPitch) {
    struct Case { int note, bend; double hz; } cases[] = {
        {69, 8192, 440.0}, {60, 8192, 261.63}, {81, 8192, 880.0}, {107, 8192, 3951.1},
        {120, 8192, 3951.1},                                   // above the range: the top note
        {69, 16383, 466.16}, {69, 0, 415.30}, {69, 40000, 466.16},  // one semitone either way
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "note " << c.note << " bend " << c.bend);
        SoundColdInit(0x388);
        SetMode(0);
        auto t = as16(organ());
        SetVoiceTimbre(0, t.data());
        SetVoicePitch(0, c.bend);
        NoteOn(0, c.note);
        auto x = render(1.0);
        EXPECT_NEAR(peak_hz(tail(x, 32768), audio::kRate), c.hz, c.hz * 0.01);
    }
}

TEST(Driver, LowNotesClampToTwelve) {
    SoundColdInit(0x388);
    NoteOn(0, 12);
    int a = adlib::reg(0xA0), b = adlib::reg(0xB0);
    NoteOn(0, 3);
    EXPECT_EQ(adlib::reg(0xA0), a);
    EXPECT_EQ(adlib::reg(0xB0), b);
    EXPECT_NEAR(adlib::note_hz(3, 8192), 16.35, 0.01);
}

TEST(Driver, SustainedNoteHoldsUntilReleased) {
    SoundColdInit(0x388);
    SetMode(0);
    organ_on(3, 69);
    auto x = render(8.0);
    double early = rms(x, audio::kRate / 2, audio::kRate * 3 / 2), late = rms(x, audio::kRate * 7, audio::kRate * 8);
    EXPECT_GT(early, 1000);
    EXPECT_GT(late, early * 0.9);
    NoteOff(3);
    auto y = render(2.0);
    EXPECT_LT(rms(y, audio::kRate, audio::kRate * 2), early * 0.01);
}

TEST(Driver, VolumeScalesTheOutputLevel) {
    struct Case { int volume, level, want; } cases[] = {
        {127, 0, 0}, {0, 0, 63}, {64, 0, 31}, {64, 20, 41}, {100, 10, 22}, {500, 10, 10}, {-3, 10, 63},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " level " << c.level);
        SoundColdInit(0x388);
        auto t = organ();
        t[13 + 8] = c.level;  // carrier
        t[13 + 0] = 2;        // key scale level kept beside it
        t[8] = 40;            // frequency-modulating modulator: not scaled
        auto v = as16(t);
        SetVoiceTimbre(1, v.data());
        SetVoiceVolume(1, c.volume);
        EXPECT_EQ(adlib::reg(0x44), (2 << 6) | c.want);
        EXPECT_EQ(adlib::reg(0x41), 40);
        t[12] = 0;  // additive: the modulator is scaled too
        v = as16(t);
        SetVoiceTimbre(1, v.data());
        EXPECT_EQ(adlib::reg(0x41), 63 - ((std::clamp(c.volume, 0, 127) * (63 - 40) + 64) / 128));
    }
}

TEST(Driver, TimbreGoesToTheOperatorRegisters) {
    SoundColdInit(0x388);
    std::vector<int> t = {1, 3, 5, 10, 7, 1, 2, 4, 30, 1, 0, 1, 0,
                          2, 6, 0, 12, 9, 0, 3, 6, 10, 0, 1, 0, 0,
                          2, 1};
    auto v = as16(t);
    SetVoiceTimbre(4, v.data());  // channel 4: modulator slot 9, carrier 12
    EXPECT_EQ(adlib::reg(0x29), 0x80 | 0x20 | 0x10 | 3);
    EXPECT_EQ(adlib::reg(0x69), 0xA2);
    EXPECT_EQ(adlib::reg(0x89), 0x74);
    EXPECT_EQ(adlib::reg(0xE9), 2);
    EXPECT_EQ(adlib::reg(0x2C), 0x40 | 6);
    EXPECT_EQ(adlib::reg(0x6C), 0xC3);
    EXPECT_EQ(adlib::reg(0x8C), 0x96);
    EXPECT_EQ(adlib::reg(0xEC), 1);
    EXPECT_EQ(adlib::reg(0xC4), (5 << 1) | 1);  // additive
    EXPECT_EQ(adlib::reg(0x01), 0x20);          // wave select on after the reset
}

TEST(Driver, PercussionMode) {
    SoundColdInit(0x388);
    NoteOn(9, 60);  // melodic mode has no voice 9
    EXPECT_EQ(adlib::reg(0xBD), 0);
    SetMode(1);
    EXPECT_EQ(adlib::reg(0xBD), 0x20);
    NoteOn(8, 48);  // the tom-tom tunes the snare seven semitones higher
    auto fnum = [](int ch) { return adlib::reg(0xA0 + ch) | ((adlib::reg(0xB0 + ch) & 3) << 8); };
    auto block = [](int ch) { return (adlib::reg(0xB0 + ch) >> 2) & 7; };
    double tom = fnum(8) * 49716.0 / double(1 << (20 - block(8)));
    double snare = fnum(7) * 49716.0 / double(1 << (20 - block(7)));
    EXPECT_NEAR(tom, adlib::note_hz(48, 8192), 0.5);
    EXPECT_NEAR(snare, adlib::note_hz(55, 8192), 0.5);
    EXPECT_EQ(adlib::reg(0xBD), 0x20 | 0x04);
    NoteOn(10, 60);
    NoteOn(6, 36);
    EXPECT_EQ(adlib::reg(0xBD), 0x20 | 0x04 | 0x01 | 0x10);
    EXPECT_EQ(adlib::reg(0xB6) & 0x20, 0);  // the bass drum is keyed by its rhythm bit only
    NoteOff(8);
    EXPECT_EQ(adlib::reg(0xBD), 0x20 | 0x01 | 0x10);
    // a struck bass drum with a timbre sounds
    auto t = as16(pluck());
    SetVoiceTimbre(6, t.data());
    SetVoiceVolume(6, 127);
    NoteOn(6, 40);
    auto x = render(0.3);
    EXPECT_GT(rms(x, 0, x.size()), 100);
    // the one-operator drums take the first operator's values
    SetVoiceTimbre(7, t.data());
    EXPECT_EQ(adlib::reg(0x60 + 0x14), (15 << 4) | 3);
    SetVoiceVolume(7, 64);
    EXPECT_EQ(adlib::reg(0x40 + 0x14) & 63, 63 - ((64 * (63 - 20) + 64) / 128));
}

namespace {
std::vector<uint64_t> g_calls;
std::vector<int> g_answers;
int spy() {
    g_calls.push_back(adlib::stream_sample());
    if (g_calls.size() <= g_answers.size()) return g_answers[g_calls.size() - 1];
    return g_answers.empty() ? 1 : g_answers.back();
}
void start_timer(unsigned divisor, int first, std::vector<int> answers) {
    g_calls.clear();
    g_answers = std::move(answers);
    pit::set_routine(spy);
    adlib::attach();  // the FM stream clocks the timer
    Clk_install();
    SetClkRate(divisor);
    StartTimeOut(first);
}
double samples_per_interrupt(unsigned d) { return double(d) * audio::kRate / pit::kInputHz; }
}  // namespace

TEST(Timer, CallsComeAtTheProgrammedRate) {
    start_timer(1657, 1, {180});
    render(2.0);
    ASSERT_GE(g_calls.size(), 6u);
    for (size_t i = 1; i < g_calls.size(); ++i)
        EXPECT_NEAR(double(g_calls[i] - g_calls[0]), double(i) * 180 * samples_per_interrupt(1657), 1.0) << i;
    // 4 x 180 interrupts a second; the system clock still gets about 18.2
    EXPECT_NEAR(double(pit::interrupts()) / 2.0, 1193180.0 / 1657, 1.0);
    EXPECT_NEAR(double(pit::system_ticks()) / 2.0, 18.2, 0.6);
    Clk_uninstall();
    size_t n = g_calls.size();
    render(0.5);
    EXPECT_EQ(g_calls.size(), n);
    EXPECT_EQ(pit::divisor(), 65536u);
}

TEST(Timer, NormalRateAfterInstallAndZeroMeansAtOnce) {
    start_timer(0, 10, {0, 0, -4, 3, 1000000});
    SetClkRate(0);  // 65536: 18.2 a second
    uint64_t start = audio::samples_rendered();
    render(1.0);
    ASSERT_EQ(g_calls.size(), 5u);
    double first = 10 * samples_per_interrupt(65536);
    EXPECT_NEAR(double(g_calls[0] - start), first, 1.0);
    EXPECT_EQ(g_calls[1], g_calls[0]);
    EXPECT_EQ(g_calls[2], g_calls[0]);
    EXPECT_EQ(g_calls[3], g_calls[0]);
    EXPECT_NEAR(double(g_calls[4] - g_calls[0]), 3 * samples_per_interrupt(65536), 1.0);
    Clk_uninstall();
}

TEST(Timer, ARoutineThatNeverWaitsCannotHangTheStream) {
    start_timer(1000, 1, {0});
    render(0.01);
    EXPECT_GT(g_calls.size(), size_t(pit::kMaxCallsPerInterrupt));
    EXPECT_LT(g_calls.size(), size_t(pit::kMaxCallsPerInterrupt) * 20);
    Clk_uninstall();
}

// A bass drum struck from silence, and struck again while it rings, starts without a
// step: the driver's key-on adds no click of its own. (Strong feedback with instant
// attacks does click, in the timbre itself.)
TEST(Driver, BassDrumStrikesStartCleanly) {
    //                    ksl mul fb ar sl eg dr rr ol am vib ksr con
    std::vector<int> bd = {0, 0, 3, 15, 7, 0, 7, 7, 12, 0, 0, 0, 1,
                           0, 0, 0, 15, 8, 0, 6, 7, 0, 0, 0, 0, 0, 0, 0};
    auto largest_step = [](const std::vector<int16_t>& x, size_t to) {
        int m = 0;
        for (size_t i = 1; i < to; ++i) m = std::max(m, std::abs(x[i] - x[i - 1]));
        return m;
    };
    SoundColdInit(0x388);
    SetMode(1);
    auto v = as16(bd);
    SetVoiceTimbre(6, v.data());
    SetVoiceVolume(6, 110);
    render(0.05);
    NoteOn(6, 40);
    auto first = render(0.05);
    EXPECT_GT(rms(first, 0, first.size()), 1000);
    EXPECT_LT(largest_step(first, 882), 1500);
    NoteOff(6);  // as a song restrikes it: off and on at the same instant
    NoteOn(6, 36);
    auto again = render(0.05);
    EXPECT_GT(rms(again, 0, again.size()), 1000);
    EXPECT_LT(largest_step(again, 882), 1500);
}

// Every instrument of the delivered standard bank, struck on a melodic voice from
// silence and let go: the first two milliseconds of its attack and of its release step
// no more than twice as far as the tone does around them (a cut wave steps many times
// further), so no note clicks on or off.
TEST(Driver, DeliveredInstrumentsStartAndStopWithoutASteppedEdge) {
    std::string bank = testing_support::read_file(std::string(MB_DATA_DIR) + "/standard.bnk");
    if (bank.size() < 28) GTEST_SKIP() << "no standard.bnk in " MB_DATA_DIR;
    auto u16 = [&](size_t at) { return uint8_t(bank[at]) | uint8_t(bank[at + 1]) << 8; };
    const size_t n = u16(8), list = u16(12) | u16(14) << 16, data = u16(16) | u16(18) << 16;
    ASSERT_LE(data + 30 * n, bank.size());
    auto largest_step = [](const std::vector<int16_t>& x, size_t from, size_t to) {
        int m = 0;
        for (size_t i = std::max<size_t>(from, 1); i < to; ++i) m = std::max(m, std::abs(x[i] - x[i - 1]));
        return m;
    };
    int sounded = 0;
    for (size_t k = 0; k < n; ++k) {
        std::string name(&bank[list + 12 * k + 3]);
        const size_t at = data + 30 * size_t(u16(list + 12 * k)) + 2;
        std::vector<int16_t> t(28);
        for (int i = 0; i < 28; ++i) t[size_t(i)] = int16_t(uint8_t(bank[at + size_t(i)]));
        if (t[16] == 0) continue;  // no carrier attack: a one-operator drum, for a percussion voice only
        for (int note : {48, 72}) {
            SCOPED_TRACE(testing::Message() << name << " note " << note);
            SoundColdInit(0x388);
            SetMode(0);
            SetVoiceTimbre(0, t.data());
            SetVoiceVolume(0, 127);
            render(0.02);
            NoteOn(0, note);
            auto on = render(0.3);
            const size_t edge = audio::kRate / 500;  // 2 ms
            ++sounded;
            // the tone just after the attack, and just before the release
            const int after = largest_step(on, edge, 10 * edge), before = largest_step(on, on.size() - 10 * edge, on.size());
            EXPECT_LE(largest_step(on, 0, edge), std::max(300, 2 * after)) << "attack";
            NoteOff(0);
            auto off = render(0.05);
            EXPECT_LE(largest_step(off, 0, edge), std::max(300, 2 * before)) << "release";
        }
    }
    EXPECT_GT(sounded, 10);
}
