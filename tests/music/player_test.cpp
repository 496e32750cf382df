// The song player through its switch, with songs and banks written in their file layouts.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <thread>
#include <vector>

#include "config/records.h"
#include "fixtures.h"
#include "platform/adlib.h"
#include "platform/audio.h"
#include "platform/dos.h"
#include "platform/pit.h"
#include "sound/player.h"
#include "tests/support/harness.h"

using namespace music_fixtures;
using testing_support::write_file;

namespace {

std::vector<int16_t> render(double seconds) {
    std::vector<int16_t> out(size_t(seconds * audio::kRate));
    for (size_t at = 0; at < out.size(); at += 1000) audio::render(out.data() + at, int(std::min<size_t>(1000, out.size() - at)));
    return out;
}

struct KeyOn {
    uint64_t sample;
    int ch;
    double hz;
    int carrier_level;
};

// Key-on writes of the melodic channels, seen as they happen.
std::vector<KeyOn> g_keys;
std::vector<std::pair<uint64_t, int>> g_keyoffs;

void trace(uint64_t s, int r, int v) {
    if (r < 0xB0 || r > 0xB8) return;
    int ch = r - 0xB0;
    if (v & 0x20) {
        int f = adlib::reg(0xA0 + ch) | ((v & 3) << 8), b = (v >> 2) & 7;
        static const int car[9] = {3, 4, 5, 11, 12, 13, 19, 20, 21};
        g_keys.push_back({s, ch, f * 49716.0 / double(1 << (20 - b)), adlib::reg(0x40 + car[ch]) & 63});
    } else {
        g_keyoffs.push_back({s, ch});
    }
}

class Player : public testing::Test {
protected:
    std::string home;
    void SetUp() override {
        home = testing_support::fresh_home();
        Default_config();
        std::strcpy(config_data.ims_directory, "IMS");
        std::strcpy(config_data.ims_file, "TEST.IMS");
        config_data.adlib_card = 1;
        ::mkdir("IMS", 0700);
        g_keys.clear();
        g_keyoffs.clear();
        adlib::set_trace(trace);
    }
    void TearDown() override {
        if (Return_playims()) Off_music();
        adlib::set_trace({});
    }
    // Writes the song and its own bank (with the instrument "organ").
    void song(const Bytes& events, int mode = 0, int tempo = 120) {
        Song s;
        s.mode = mode;
        s.tempo = tempo;
        s.events = events;
        s.names = {"Organ", "pluck"};
        write_file("IMS/TEST.IMS", str(ims_file(s)));
        write_file("IMS/TEST.BNK", str(bnk_file({{"ORGAN", organ()}, {"PLUCK", pluck()}, {"ZZZ", organ()}})));
    }
    double interrupt_samples() const { return double(pit::divisor()) * audio::kRate / pit::kInputHz; }
};

// A tempo event with basic tempo 120, a = 1, b = 64: T = 180.
const Bytes kTempo180 = {0xF0, 0, 0, 1, 64, 0, 0};
const Bytes kOrgan0 = {0xC0, 0, 0};
}  // namespace

TEST_F(Player, ASongPlaysItsNoteAtPitch) {
    for (auto [note, hz] : std::vector<std::pair<int, double>>{{69, 440.0}, {60, 261.63}}) {
        SCOPED_TRACE(note);
        Bytes ev = kOrgan0;
        ev.insert(ev.end(), {0x90, uint8_t(note), 127, 0xF8, 0xF8, 0xF8, 0xF8, 0xF8, 0, 0xFC});
        song(ev);
        playboy();
        ASSERT_EQ(Return_playims(), 1);
        auto x = render(2.0);
        EXPECT_LT(rms(x, 0, audio::kRate / 2), 1.0);  // the first event comes after ten normal ticks
        EXPECT_NEAR(peak_hz({x.end() - 32768, x.end()}, audio::kRate), hz, hz * 0.01);
        EXPECT_GT(rms(x, x.size() - 32768, x.size()), 1000);
        playboy();
        EXPECT_EQ(Return_playims(), 0);
        EXPECT_FALSE(pit::installed());
        EXPECT_EQ(pit::divisor(), 65536u);
    }
}

TEST_F(Player, TempoEventsSetTheRateAndDelaysCountTicks) {
    Bytes ev = kTempo180;
    ev.insert(ev.end(), {0xC0, 0, 0,
                         0x90, 60, 100, 180,                      // 180 ticks
                         0x90, 62, 100, 0xF8, 0xF8, 0x10,          // 496 ticks
                         0x90, 0x3C, 0x64, 0x00, 0x40, 0x64, 0x00,  // running status, no delays
                         0x91, 67, 100, 0xF8, 0xF8, 0xF8, 0xF8, 0, 0xFC});
    song(ev);
    playboy();
    render(3.0);
    EXPECT_EQ(pit::divisor(), 1657u);
    ASSERT_GE(g_keys.size(), 5u);
    const double tick = 1657.0 * audio::kRate / pit::kInputHz;  // 4 x 180 a second
    EXPECT_NEAR(double(g_keys[1].sample - g_keys[0].sample), 180 * tick, 1.0);
    EXPECT_NEAR(double(g_keys[2].sample - g_keys[1].sample), 496 * tick, 1.0);
    EXPECT_EQ(g_keys[3].sample, g_keys[2].sample);
    EXPECT_EQ(g_keys[4].sample, g_keys[3].sample);
    EXPECT_NEAR(g_keys[2].hz, 261.6, 1.0);
    EXPECT_NEAR(g_keys[3].hz, 329.6, 1.0);
    EXPECT_EQ(g_keys[3].ch, 0);
    EXPECT_EQ(g_keys[4].ch, 1);
}

TEST_F(Player, VolumeZeroReleasesOrStartsSilently) {
    Bytes ev = kOrgan0;
    ev.insert(ev.end(), {0xC1, 0, 0,
                         0x90, 69, 100, 10,  // sounds
                         0x90, 69, 0, 10,    // only released
                         0x81, 72, 0, 10,    // started, silently
                         0xA1, 90, 100, 0xFC});
    song(ev);
    playboy();
    render(2.5);
    ASSERT_GE(g_keys.size(), 2u);
    EXPECT_EQ(g_keys[0].ch, 0);
    EXPECT_EQ(g_keys[0].carrier_level, 63 - ((100 * 63 + 64) / 128));
    EXPECT_EQ(g_keys[1].ch, 1);
    EXPECT_EQ(g_keys[1].carrier_level, 63);
    EXPECT_EQ(adlib::reg(0x44) & 63, 63 - ((90 * 63 + 64) / 128));  // the 0xA event's volume
    // the 0x90 at volume 0 released voice 0 between the two onsets, and started nothing
    bool released = false;
    for (auto [s, ch] : g_keyoffs)
        if (ch == 0 && s > g_keys[0].sample && s < g_keys[1].sample) released = true;
    EXPECT_TRUE(released);
}

TEST_F(Player, TheSongLoopsWithoutAGap) {
    Bytes ev = kTempo180;
    ev.insert(ev.end(), {0xC0, 0, 0, 0x90, 69, 100, 90, 0x90, 72, 100, 90, 0xFC});
    song(ev);
    playboy();
    render(3.0);
    ASSERT_GE(g_keys.size(), 8u);
    const double tick = 1657.0 * audio::kRate / pit::kInputHz;
    for (size_t i = 2; i < g_keys.size(); ++i) {
        // after the first pass the tempo event sits between two notes and costs nothing
        EXPECT_NEAR(double(g_keys[i].sample - g_keys[i - 1].sample), 90 * tick, 1.0) << i;
        EXPECT_NEAR(g_keys[i].hz, i % 2 ? 523.25 : 440.0, 2.0);
    }
}

TEST_F(Player, TheBankFallsBackToStandard) {
    song({0xC0, 1, 0, 0x90, 69, 127, 0xF8, 0, 0xFC});
    std::remove("IMS/TEST.BNK");
    // no bank at all: the music stays off (no standard.bnk in the data folder either)
    std::string data = dos::data_dir();
    dos::set_data_dir(home + "/nowhere");
    playboy();
    EXPECT_EQ(Return_playims(), 0);
    write_file("Standard.BNK", str(bnk_file({{"pluck", pluck()}})));
    playboy();
    dos::set_data_dir(data);
    ASSERT_EQ(Return_playims(), 1);
    render(1.0);
    EXPECT_EQ(adlib::reg(0x60 + 0), (15 << 4) | 3);  // pluck's modulator on voice 0
    EXPECT_EQ(adlib::reg(0xC0), (5 << 1));
}

TEST_F(Player, NothingPlaysWithoutACardOrASong) {
    song({0xC0, 0, 0, 0x90, 69, 127, 0, 0xFC});
    config_data.adlib_card = 0;
    playboy();
    EXPECT_EQ(Return_playims(), 0);
    auto x = render(1.0);
    EXPECT_TRUE(g_keys.empty());
    config_data.adlib_card = 1;
    std::strcpy(config_data.ims_file, "NONE.IMS");
    playboy();
    EXPECT_EQ(Return_playims(), 0);
}

TEST_F(Player, DamagedFilesKeepTheMusicOff) {
    Song good;
    good.events = {0xC0, 0, 0, 0x90, 69, 127, 10, 0xFC};
    good.names = {"organ"};
    const Bytes ims = ims_file(good);
    const Bytes bnk = bnk_file({{"organ", organ()}});
    auto with = [](Bytes b, size_t at, uint32_t v, int width) {
        if (width == 4) put32(b, at, v);
        else put16(b, at, int(v));
        return b;
    };
    struct Case { const char* what; Bytes song, bank; } cases[] = {
        {"short header", Bytes(ims.begin(), ims.begin() + 50), bnk},
        {"size beyond the file", with(ims, 42, 5000, 4), bnk},
        {"size zero", with(ims, 42, 0, 4), bnk},
        {"more than six pages", with(ims, 42, 6 * 32768 + 1, 4), bnk},
        {"names beyond the file", with(ims, 71 + 8 + 1, 40, 2), bnk},
        {"negative name count", with(ims, 71 + 8 + 1, 0xFFFF, 2), bnk},
        {"no end mark", with(ims, 71 + 6, 0x1010, 2), bnk},
        {"bank header short", ims, Bytes(bnk.begin(), bnk.begin() + 12)},
        {"bank name list beyond the file", ims, with(bnk, 12, 100000, 4)},
        {"bank with many names", ims, with(bnk, 8, 60000, 2)},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        write_file("IMS/TEST.IMS", str(c.song));
        write_file("IMS/TEST.BNK", str(c.bank));
        playboy();
        EXPECT_EQ(Return_playims(), 0);
        EXPECT_FALSE(pit::installed());
        EXPECT_TRUE(load_ims("IMS/TEST.IMS") != 0 || load_bnk("IMS/TEST.BNK") != 0);
        render(0.1);
    }
    // and a good pair still plays afterwards
    write_file("IMS/TEST.IMS", str(ims));
    write_file("IMS/TEST.BNK", str(bnk));
    playboy();
    EXPECT_EQ(Return_playims(), 1);
}

TEST_F(Player, EventsForMissingVoicesAndInstrumentsChangeNothing) {
    song({0xC0, 7, 0,           // instrument 7 of 2
          0x9C, 69, 127, 0,     // voice 12: no such voice
          0xCC, 0, 0,           //
          0xF0, 0, 0, 0, 0, 0, 0,  // tempo 0: skipped
          0x90, 69, 127, 0xF8, 0, 0xFC});
    playboy();
    render(1.5);
    ASSERT_EQ(g_keys.size(), 1u);
    EXPECT_EQ(g_keys[0].ch, 0);
    EXPECT_EQ(pit::divisor(), 65536u);
    EXPECT_EQ(adlib::reg(0x60), 0);  // no timbre was set
}

// The host's audio thread renders while the program starts and stops the music,
// sounds the speaker and reads the stream's clocks. The ThreadSanitizer build runs
// this test to find state shared with the audio thread without a guard.
TEST_F(Player, StartsAndStopsWhileAnAudioThreadRenders) {
    Bytes ev = kTempo180;
    ev.insert(ev.end(), {0xC0, 0, 0, 0x90, 69, 100, 4, 0x80, 69, 0, 4, 0xFC});
    song(ev);
    std::atomic<bool> stop{false};
    std::thread stream([&] {
        int16_t buf[256];
        while (!stop) audio::render(buf, 256);
    });
    const uint64_t before = audio::samples_rendered();
    for (int i = 0; i < 10; ++i) {
        playboy();
        ASSERT_EQ(Return_playims(), 1);
        sound(unsigned(440 + i));
        EXPECT_EQ(audio::speaker_hz(), unsigned(440 + i));
        const uint64_t from = pit::interrupts();
        // only a guard against a hang
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (pit::interrupts() < from + 30 && std::chrono::steady_clock::now() < give_up) std::this_thread::yield();
        EXPECT_GE(pit::interrupts(), from + 30);
        nosound();
        playboy();
        ASSERT_EQ(Return_playims(), 0);
        EXPECT_FALSE(pit::installed());
    }
    stop = true;
    stream.join();
    EXPECT_GT(audio::samples_rendered(), before);
    EXPECT_FALSE(g_keys.empty());  // the notes were struck on the audio thread
}

// Every delivered song, played for a round and into its loop: no sample reaches the
// top of the range, and the level stays near the others' (none drowns or whispers).
TEST_F(Player, DeliveredSongsPlayAtASimilarLevelWithoutClipping) {
    std::vector<std::string> names;
    if (DIR* d = opendir((dos::data_dir() + "/IMS").c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n.size() > 4 && n.substr(n.size() - 4) == ".IMS") names.push_back(n.substr(0, n.size() - 4));
        }
        closedir(d);
    }
    if (names.empty()) GTEST_SKIP() << "no delivered songs in " << dos::data_dir();
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        const std::string from = dos::data_dir() + "/IMS/" + name;
        write_file("IMS/TEST.IMS", testing_support::read_file(from + ".IMS"));
        write_file("IMS/TEST.BNK", testing_support::read_file(from + ".BNK"));
        playboy();
        ASSERT_EQ(Return_playims(), 1);
        auto x = render(140.0);  // longer than any round
        playboy();
        int peak = 0;
        double sum = 0;
        for (int16_t v : x) {
            peak = std::max(peak, std::abs(int(v)));
            sum += double(v) * v;
        }
        EXPECT_LT(peak, 30000);
        const double level = std::sqrt(sum / double(x.size()));
        EXPECT_GT(level, 1000.0);
        EXPECT_LT(level, 5000.0);
    }
}
