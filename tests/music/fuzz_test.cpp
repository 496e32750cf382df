// Damaged songs and banks: loading and playing them must stay inside the data.
#include <gtest/gtest.h>
#include "tests/support/fuzz.h"

#include <sys/stat.h>

#include <cstring>
#include <random>

#include "config/records.h"
#include "fixtures.h"
#include "platform/adlib.h"
#include "platform/audio.h"
#include "platform/pit.h"
#include "sound/player.h"
#include "tests/support/harness.h"

using namespace music_fixtures;
using testing_support::write_file;

namespace {

Song base_song() {
    Song s;
    s.mode = 1;
    s.events = {0xF0, 0, 0, 1, 0, 0, 0, 0xC0, 0, 0, 0xC7, 1, 0};
    for (int i = 0; i < 40; ++i) {
        s.events.insert(s.events.end(), {uint8_t(0x90 | (i % 11)), uint8_t(40 + i), 100, uint8_t(i % 3 ? 5 : 0)});
        s.events.insert(s.events.end(), {0xE2, 0x10, 0x40, 0xF8, 2, 0xA3, 60, 1, 0xB0, 0, 0x8A, 50, 0, 0});
    }
    s.events.push_back(0xFC);
    s.names = {"organ", "pluck", "missing"};
    return s;
}

void mutate(Bytes& b, std::mt19937& rng) {
    int n = 1 + int(rng() % 8);
    for (int i = 0; i < n && !b.empty(); ++i) {
        switch (rng() % 6) {
            case 0: b[rng() % b.size()] = uint8_t(rng()); break;
            case 1: b.resize(rng() % (b.size() + 1)); break;
            case 2: if (b.size() > 46) put32(b, 42, uint32_t(rng() % 400)); break;
            case 3: b.insert(b.begin() + long(rng() % b.size()), uint8_t(rng())); break;
            case 4: b[rng() % b.size()] = uint8_t(0xF8 + rng() % 8); break;
            default: if (b.size() > 20) put32(b, 8 + 4 * (rng() % 3), uint32_t(rng() % 2000)); break;
        }
    }
}

// Plays the loaded song by calling the callback as the timer would.
void run_events(int calls) {
    SoundColdInit(0x388);
    SetMode(ims_player_state().d_mode);
    ims_player_state().cur_byte = 0;
    for (int i = 0; i < calls; ++i) {
        int d = TimeOut();
        ASSERT_GE(d, 0);
        ASSERT_LE(ims_player_state().cur_byte, ims_player_state().byte_size + 7);  // at most one event read on past a cut end
    }
    end_ims();
}

class Fuzz : public testing::Test {
protected:
    void SetUp() override {
        testing_support::fresh_home();
        Default_config();
        std::strcpy(config_data.ims_directory, "IMS");
        std::strcpy(config_data.ims_file, "F.IMS");
        ::mkdir("IMS", 0700);
    }
    void TearDown() override {
        if (Return_playims()) Off_music();
    }
    const Bytes bank = bnk_file({{"organ", organ()}, {"pluck", pluck()}});
};
}  // namespace

TEST_F(Fuzz, DamagedSongs) {
    std::mt19937 rng(fuzz::seed(1997));
    const Bytes good = ims_file(base_song());
    write_file("IMS/F.BNK", str(bank));
    int loaded = 0;
    for (int it = 0; it < fuzz::rounds(1500); ++it) {
        Bytes b = good;
        mutate(b, rng);
        write_file("IMS/F.IMS", str(b));
        if (load_ims("IMS/F.IMS") != 0) {
            EXPECT_EQ(ims_player_state().byte_size, 0u);
            continue;
        }
        ++loaded;
        load_bnk("IMS/F.BNK");
        run_events(400);
    }
    EXPECT_GT(loaded, 100);  // the fuzzing reached the player, not only the loader
}

TEST_F(Fuzz, RandomEventData) {
    std::mt19937 rng(fuzz::seed(30));
    write_file("IMS/F.BNK", str(bank));
    for (int it = 0; it < fuzz::rounds(800); ++it) {
        Song s;
        s.mode = int(rng() % 3);
        s.tempo = int(int16_t(rng()));
        s.events.resize(1 + rng() % 2000);
        for (auto& e : s.events) e = uint8_t(rng() % 4 ? rng() : 0xF8 + rng() % 8);
        if (rng() % 4) s.events.push_back(0xFC);
        for (int n = int(rng() % 4); n > 0; --n) s.names.push_back(n % 2 ? "organ" : "pluck");
        write_file("IMS/F.IMS", str(ims_file(s)));
        if (load_ims("IMS/F.IMS") != 0) continue;
        load_bnk("IMS/F.BNK");
        run_events(2000);
    }
}

TEST_F(Fuzz, DamagedBanks) {
    std::mt19937 rng(fuzz::seed(389));
    write_file("IMS/F.IMS", str(ims_file(base_song())));
    for (int it = 0; it < fuzz::rounds(1500); ++it) {
        Bytes b = bank;
        mutate(b, rng);
        write_file("IMS/F.BNK", str(b));
        ASSERT_EQ(load_ims("IMS/F.IMS"), 0);
        load_bnk("IMS/F.BNK");
        for (int k = 0; k < 28 * ims_player_state().ins_num; ++k) ASSERT_LT(unsigned(ims_player_state().ins_data[k]), 256u);
        run_events(50);
    }
}

TEST_F(Fuzz, DamagedSongsUnderTheTimer) {
    std::mt19937 rng(fuzz::seed(7));
    const Bytes good = ims_file(base_song());
    write_file("IMS/F.BNK", str(bank));
    std::vector<int16_t> buf(4410);
    for (int it = 0; it < fuzz::rounds(150); ++it) {
        Bytes b = good;
        mutate(b, rng);
        write_file("IMS/F.IMS", str(b));
        playboy();
        for (int k = 0; k < 10; ++k) audio::render(buf.data(), int(buf.size()));
        if (Return_playims()) playboy();
        EXPECT_EQ(Return_playims(), 0);
        EXPECT_FALSE(pit::installed());
    }
}
