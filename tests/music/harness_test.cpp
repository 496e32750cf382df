// The music in the real program, through the headless harness: started after the
// password, switched off and on from the menu, and written to the --audio file.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "config/records.h"
#include "fixtures.h"
#include "platform/dos.h"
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

std::string new_home(int pass_on_off) {
    std::string h = testing_support::fresh_home() + "/h";
    ::mkdir(h.c_str(), 0700);
    testing_support::write_ready_home(h, pass_on_off);
    // the delivered song when the build has one, else a small one of our own
    if (!dos::exists((dos::data_dir() + "/IMS/NI-WHITE.IMS").c_str())) {
        ::mkdir((h + "/IMS").c_str(), 0700);
        Song s;
        s.events = {0xC0, 0, 0};
        for (int n : {60, 64, 67, 72}) s.events.insert(s.events.end(), {0x90, uint8_t(n), 110, 6});
        s.events.push_back(0xFC);
        s.names = {"organ"};
        write_file(h + "/IMS/NI-WHITE.IMS", str(ims_file(s)));
        write_file(h + "/IMS/NI-WHITE.BNK", str(bnk_file({{"organ", organ()}})));
    }
    return h;
}

// RMS of each tenth of a second of a 16-bit mono WAV.
std::vector<double> loudness(const std::string& wav) {
    std::vector<double> out;
    if (wav.size() < 44) return out;
    const size_t n = (wav.size() - 44) / 2, step = 4410;
    for (size_t at = 0; at + step <= n; at += step) {
        double s = 0;
        for (size_t i = at; i < at + step; ++i) {
            int16_t v;
            std::memcpy(&v, wav.data() + 44 + 2 * i, 2);
            s += double(v) * v;
        }
        out.push_back(std::sqrt(s / double(step)));
    }
    return out;
}

// The pixels of a band of rows of a PNG shot, as RGB bytes.
std::string band(const std::string& path, int y1, int y2, int x1, int x2) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return "";
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::string out;
    if (!setjmp(png_jmpbuf(png))) {
        png_init_io(png, f);
        png_read_png(png, info, PNG_TRANSFORM_STRIP_ALPHA | PNG_TRANSFORM_EXPAND, nullptr);
        png_bytep* rows = png_get_rows(png, info);
        for (int y = y1; y < y2; ++y) out.append(reinterpret_cast<char*>(rows[y] + 3 * x1), size_t(3 * (x2 - x1)));
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return out;
}

const std::string kLogin = "{Enter}dal9{Enter}{Enter}";  // logo, password, greeting
const std::string kMusicItem = "{Right}{Right}{Up}";      // third menu, its last item
// The music item's row in its pop-up.
std::string label(const std::string& shots, const std::string& name) { return band(shots + "/" + name + ".png", 186, 204, 260, 412); }
}  // namespace

TEST(MusicInProgram, StartsAfterThePasswordAndTheSwitchStopsIt) {
    std::string home = new_home(5);
    std::string shots = home + "-shots", wav = home + ".wav";
    std::string script = kLogin + "{wait 90}" + kMusicItem + "{shot on}{Enter}"  // stop
                         "{wait 90}{shot off}{Enter}"                               // start again
                         "{wait 90}{shot again}{Esc}{Left}{Left}{Up}{Enter}";      // quit while playing
    ASSERT_EQ(run_harness(home, script, shots, "--audio '" + wav + "'"), 0);
    auto loud = loudness(read_file(wav));
    ASSERT_GT(loud.size(), 100u);
    // music, then about five seconds of silence after the switch, then music again
    size_t first = 0;
    while (first < loud.size() && loud[first] < 200) ++first;
    ASSERT_LT(first, loud.size()) << "no music in the audio";
    size_t quiet = first;
    while (quiet < loud.size() && loud[quiet] >= 5) ++quiet;
    size_t again = quiet;
    while (again < loud.size() && loud[again] < 200) ++again;
    EXPECT_GT(quiet - first, 30u);
    EXPECT_GT(again - quiet, 30u);
    EXPECT_LT(again, loud.size()) << "the switch did not start the music again";

    // the label: "   연 주  마 침 " while playing, "   연 주  시 작 " after the switch,
    // compared against a run whose music never started
    std::string home2 = new_home(3);
    std::string shots2 = home2 + "-shots";
    ASSERT_EQ(run_harness(home2, kLogin + kMusicItem + "{shot never}{Esc}{Left}{Left}{Up}{Enter}", shots2), 0);
    std::string never = label(shots2, "never");
    ASSERT_FALSE(never.empty());
    EXPECT_NE(label(shots, "on"), never);
    EXPECT_EQ(label(shots, "off"), never);
    EXPECT_EQ(label(shots, "again"), label(shots, "on"));
}

TEST(MusicInProgram, NoCardNoMusic) {
    std::string home = new_home(2);
    Default_config();
    config_data.pass_on_off = 2;
    config_data.adlib_card = 0;
    testing_support::write_settings(home);
    std::string wav = home + ".wav";
    ASSERT_EQ(run_harness(home, "{Enter}{wait 90}" + kMusicItem + "{Enter}{wait 90}{Esc}{Left}{Left}{Up}{Enter}", "", "--audio '" + wav + "'"), 0);
    auto loud = loudness(read_file(wav));
    ASSERT_GT(loud.size(), 50u);
    for (double l : loud) ASSERT_LT(l, 5.0);
}
