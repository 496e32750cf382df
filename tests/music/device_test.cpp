// The audio device runs only while something sounds, and stopping it between sounds
// changes nothing a listener hears.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "config/records.h"
#include "fixtures.h"
#include "host/headless.h"
#include "platform/adlib.h"
#include "platform/audio.h"
#include "platform/pit.h"
#include "platform/dos.h"
#include "sound/effects.h"
#include "sound/player.h"
#include "tests/support/harness.h"

// GCC 12 warns falsely on inserting a braced list into a vector (GCC bug 106199)
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif

using namespace music_fixtures;
using testing_support::read_file;
using testing_support::run_harness;
using testing_support::write_file;

namespace {

std::vector<int16_t> samples(const std::string& wav) {
    std::vector<int16_t> s;
    for (size_t i = 44; i + 1 < wav.size(); i += 2) s.push_back(int16_t(uint8_t(wav[i]) | uint8_t(wav[i + 1]) << 8));
    return s;
}

class Device : public testing::Test {
protected:
    void SetUp() override {
        testing_support::fresh_home();
        Default_config();
        std::strcpy(config_data.ims_directory, "IMS");
        std::strcpy(config_data.ims_file, "TEST.IMS");
        config_data.adlib_card = 1;
        config_data.pass_on_off = 0;  // effects on
        ::mkdir("IMS", 0700);
        Song s;
        s.events = {0xC0, 0, 0};
        for (int n : {60, 64, 67, 72}) s.events.insert(s.events.end(), {0x90, uint8_t(n), 110, 6});
        s.events.push_back(0xFC);
        s.names = {"organ"};
        write_file("IMS/TEST.IMS", str(ims_file(s)));
        write_file("IMS/TEST.BNK", str(bnk_file({{"organ", organ()}})));
    }
    void TearDown() override {
        if (Return_playims()) Off_music();
        config_data.pass_on_off = 0;
    }
};
}  // namespace

TEST_F(Device, RunsWhileTheSpeakerOrTheMusicSoundsAndStopsAfterAShortSilence) {
    HeadlessHost h(HeadlessHost::Options{});
    host::set(&h);
    h.advance_us(3000000);  // whatever earlier tests left ringing dies away
    ASSERT_FALSE(h.audio_running());
    const int before = h.audio_starts();
    h.advance_us(5000000);
    EXPECT_EQ(h.audio_starts(), before) << "started with nothing to play";

    sound_eye();
    EXPECT_TRUE(h.audio_running());
    h.advance_us(200000);
    sound_eye();  // the second blink of the eye comes before the device stops
    EXPECT_EQ(h.audio_starts(), before + 1);
    h.advance_us(300000);
    EXPECT_TRUE(h.audio_running()) << "stopped right after the sound";
    h.advance_us(1000000);
    EXPECT_FALSE(h.audio_running());

    playboy();
    ASSERT_EQ(Return_playims(), 1);
    h.advance_us(8000000);  // the first note comes half a second in, then the song loops
    EXPECT_TRUE(h.audio_running());
    EXPECT_EQ(h.audio_starts(), before + 2);
    Off_music();
    h.advance_us(500000);
    EXPECT_TRUE(h.audio_running()) << "stopped while the last notes ring";
    h.advance_us(5000000);
    EXPECT_FALSE(h.audio_running());
    host::set(&testing_support::host());
}

// Without a device nobody listens, yet the song's timer runs on and its notes are
// played to the chip; after the song the stream falls idle.
TEST_F(Device, UnheardTheMusicTimerStillRuns) {
    int notes = 0;
    adlib::set_trace([&](uint64_t, int r, int v) { notes += r >= 0xB0 && r <= 0xB8 && (v & 0x20); });
    playboy();
    ASSERT_EQ(Return_playims(), 1);
    const uint64_t i0 = pit::interrupts();
    for (int k = 0; k < 40; ++k) audio::run_unheard(audio::kRate / 10);
    EXPECT_GT(pit::interrupts() - i0, 70u);  // four seconds at no less than the normal rate
    EXPECT_GT(notes, 4);
    EXPECT_TRUE(audio::busy());
    Off_music();
    for (int k = 0; k < 30; ++k) audio::run_unheard(audio::kRate / 10);
    EXPECT_FALSE(audio::busy());
    EXPECT_GE(audio::idle_samples(), audio::kLingerSamples);
    adlib::set_trace({});
}

// A host with large buffers: speaker changes stamped with its clock sound at their
// place in the buffer that stands for their time, so a tone keeps its length.
TEST(SpeakerTiming, StampedChangesKeepTheirPlaceInLargeBuffers) {
    static uint64_t fake_us = 0;
    audio::speaker(0);
    for (int i = 0; i < 40; ++i) audio::run_unheard(audio::kRate / 10);  // whatever rang dies away
    ASSERT_FALSE(audio::busy());
    audio::set_clock([] { return fake_us; });
    const int frames = 4096;  // about 93 ms a buffer
    const uint64_t len = uint64_t(frames) * 1000000u / audio::kRate;
    std::vector<int16_t> all, buf(frames);
    uint64_t t = 1000000;
    auto play = [&] {
        audio::render_span(buf.data(), frames, t, t + len);
        all.insert(all.end(), buf.begin(), buf.end());
        t += len;
    };
    play();
    fake_us = t + 20000;  // 20 ms into the next buffer's time
    audio::speaker(3000);
    EXPECT_EQ(audio::speaker_hz(), 3000u);
    fake_us += 54945;           // one clock tick later, in the next buffer
    audio::speaker(0);
    play();  // the buffers that stand for those times come after the changes
    play();
    play();
    audio::set_clock(nullptr);
    size_t first = all.size(), last = 0;
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] != 0) {
            first = std::min(first, i);
            last = i;
        }
    // the tone starts 20 ms into the second buffer and lasts one tick
    EXPECT_NEAR(double(first), double(frames) + 0.020 * audio::kRate, 2.0);
    EXPECT_NEAR(double(last + 1 - first), 0.054945 * audio::kRate, 16.0);  // within a period
}

namespace {
// Runs `make` in a child process, which starts from this process's stream as it is now,
// and returns what it made (nothing when a check failed in the child).
std::vector<int16_t> in_child(const std::function<std::vector<int16_t>()>& make) {
    const std::string path = testing_support::fresh_home() + "/child.raw";
    pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<int16_t> v = make();
        write_file(path, std::string(reinterpret_cast<const char*>(v.data()), 2 * v.size()));
        ::_exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = -1;
    if (pid > 0) ::waitpid(pid, &status, 0);
    if (status != 0) return {};
    std::string b = read_file(path);
    std::vector<int16_t> v(b.size() / 2);
    std::memcpy(v.data(), b.data(), 2 * v.size());
    return v;
}

uint64_t g_fake_us = 0;
}  // namespace

// The window plays the speaker on a device with short buffers and the music on one with
// long buffers: the two parts, each rendered alone, add up to the whole stream sample for
// sample, and each part counts its own silence.
TEST_F(Device, SpeakerAndMusicRenderedApartAddUpToTheWholeStream) {
    audio::speaker(0);
    for (int i = 0; i < 40; ++i) audio::run_unheard(audio::kRate / 10);  // whatever rang dies away
    playboy();
    ASSERT_EQ(Return_playims(), 1);
    audio::set_clock([] { return g_fake_us; });
    constexpr int kShort = 2048, kLong = 8 * kShort, kBuffers = 8 * 40;  // about 15 s
    const uint64_t len = uint64_t(kShort) * 1000000u / audio::kRate;
    // the speaker's changes: a blink, a rising sweep and a tone across buffers, by buffer
    // and microseconds into it
    struct Change { int buffer; uint64_t us; unsigned hz; };
    const std::vector<Change> changes = {{10, 5000, 3000}, {12, 9000, 0},   {40, 0, 2000},
                                         {42, 20000, 2400}, {44, 1000, 2800}, {46, 30000, 0},
                                         {90, 40000, 1200}, {101, 3000, 0}};
    auto run = [&](bool apart) {
        std::vector<int16_t> all(size_t(kBuffers) * kShort), music(all.size());
        uint64_t t = 1000000;
        size_t next = 0;
        for (int b = 0; b < kBuffers; ++b) {
            for (; next < changes.size() && changes[next].buffer == b; ++next) {
                g_fake_us = t + changes[next].us;
                audio::speaker(changes[next].hz);
            }
            int16_t* at = all.data() + size_t(b) * kShort;
            if (!apart) {
                audio::render_span(at, kShort, t, t + len, audio::kWhole);
            } else {
                audio::render_span(at, kShort, t, t + len, audio::kSpeaker);
                if (b % 8 == 0) audio::render_span(music.data() + size_t(b) * kShort, kLong, 0, 0, audio::kSources);
                if (b == kBuffers - 1) {
                    // long after the last tone, while the song plays on
                    EXPECT_GE(audio::idle_samples(audio::kSpeaker), audio::kLingerSamples);
                    EXPECT_FALSE(audio::busy(audio::kSpeaker));
                    EXPECT_TRUE(audio::busy(audio::kSources));
                    EXPECT_EQ(audio::idle_samples(audio::kSources), 0u);
                    EXPECT_EQ(audio::idle_samples(), 0u);
                }
            }
            t += len;
        }
        if (apart)
            for (size_t i = 0; i < all.size(); ++i) all[i] = int16_t(all[i] + music[i]);
        return all;
    };
    const std::vector<int16_t> whole = in_child([&] { return run(false); });
    const std::vector<int16_t> apart = in_child([&] { return run(true); });
    audio::set_clock(nullptr);
    ASSERT_EQ(whole.size(), size_t(kBuffers) * kShort) << "a child failed";
    ASSERT_EQ(apart.size(), whole.size()) << "a child failed";
    int peak = 0, tones = 0;
    for (int16_t v : whole) peak = std::max(peak, std::abs(int(v)));
    for (int16_t v : whole) tones += std::abs(int(v)) >= 4000;
    EXPECT_LT(peak, 32767) << "clipped: the parts would not add up";
    EXPECT_GT(tones, audio::kRate / 4) << "the speaker did not sound";
    size_t diff = 0;
    while (diff < whole.size() && whole[diff] == apart[diff]) ++diff;
    EXPECT_EQ(diff, whole.size()) << "first difference at sample " << diff;
}

// The whole program with music started, stopped and started again, the eye's blinks and
// the choice sweep: the stream with the device stopped between sounds is the stream of
// a device that never stops, sample for sample, and the music starts and ends smoothly.
TEST(DeviceInProgram, StoppingBetweenSoundsLeavesTheStreamAsItWas) {
    std::string home = testing_support::fresh_home() + "/h";
    ::mkdir(home.c_str(), 0700);
    testing_support::write_ready_home(home, 1);  // password, music and effects
    const std::string script =
        "{Enter}dal9{Enter}{Enter}{wait 90}"        // logo, password (a sweep), greeting
        "{Right}{Right}{Up}{Enter}{wait 90}"        // music off
        "{Enter}{wait 60}{Enter}{wait 60}{Esc}"     // on and off again
        "{Left}{Left}{Right}{Enter}x{Enter}{Esc}"   // the diary: the eye blinks
        "{wait 40}{Left}{Up}{Enter}{Down}{Enter}";  // quit, leaving the page unsaved
    std::string gated = home + "-gated.wav", always = home + "-always.wav";
    ASSERT_EQ(run_harness(home, script, "", "--date 1997-03-30 --audio '" + gated + "'"), 0);
    std::string home2 = home + "2";
    ::mkdir(home2.c_str(), 0700);
    testing_support::write_ready_home(home2, 1);
    ASSERT_EQ(run_harness(home2, script, "", "--date 1997-03-30 --audio-always-on --audio '" + always + "'"), 0);
    std::string a = read_file(gated), b = read_file(always);
    ASSERT_GT(a.size(), 44u + 2u * audio::kRate * 10);
    EXPECT_TRUE(a == b) << "the stopped device changed the stream";

    // Where the music follows a second of silence or gives way to one, its own envelope
    // carries it: no sample jumps from or to silence. (The speaker's square wave starts
    // and stops at full height, as a speaker does.)
    auto s = samples(a);
    const size_t quiet = audio::kRate;
    size_t zeros = quiet, starts = 0, ends = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == 0) {
            if (++zeros == quiet && i + 1 >= quiet) {
                size_t last = i + 1 - quiet;  // the first silent sample of the run
                if (last > 0 && std::abs(s[last - 1]) != 5000) {
                    ++ends;
                    EXPECT_LT(std::abs(s[last - 1]), 600) << "sound cut at sample " << last;
                }
            }
            continue;
        }
        if (zeros >= quiet) {
            ++starts;
            if (std::abs(s[i]) != 5000) {
                EXPECT_LT(std::abs(s[i]), 600) << "sound starts with a step at sample " << i;
            }
        }
        zeros = 0;
    }
    EXPECT_GE(starts, 2u);
    EXPECT_GE(ends, 2u);
}
