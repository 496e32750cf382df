// The delivered data: pictures, sprites, palette, songs, banks and the user
// file, read back with the program's readers and checked against the places
// and layouts the screens and the player rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <iconv.h>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "config/records.h"
#include "media/kva.h"
#include "platform/pcx.h"
#include "sound/player.h"
#include "tests/support/harness.h"

namespace {

const std::string kData = MB_DATA_FOLDER;

std::vector<uint8_t> slurp(const std::string& path) {
    std::vector<uint8_t> d;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return d;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) d.insert(d.end(), buf, buf + n);
    std::fclose(f);
    return d;
}

std::vector<uint8_t> palette() {
    auto p = slurp(kData + "/marubyeol.pal");
    EXPECT_EQ(p.size(), 768u) << "marubyeol.pal";
    p.resize(768);
    return p;
}

PcxImage picture(const std::string& name) {
    PcxImage img;
    auto bytes = slurp(kData + "/" + name);
    EXPECT_FALSE(bytes.empty()) << name << " is missing";
    EXPECT_TRUE(pcx_decode(bytes.data(), bytes.size(), img)) << name << " does not decode";
    return img;
}

uint8_t px(const PcxImage& img, int x, int y) { return img.pixels[size_t(y) * size_t(img.width) + size_t(x)]; }

// Places the screens give each picture: the most it may cover.
struct Place { const char* file; int max_w, max_h; bool exact; };
const Place kPlaces[] = {
    {"qdlogoex.ets", 554, 450, false},  // at (86, 30), within the screen
    {"screen00.pcx", 614, 404, true},   // fills the main frame's inside (11, 61)-(624, 464)
    {"field.pcx", 225, 100, true},      // fills the helper window (388, 19)-(612, 118)
    {"piro1.^^", 120, 60, false}, {"piro2.^^", 120, 60, false}, {"piro3.^^", 120, 60, false},
    {"piro4.^^", 120, 60, false}, {"piro5.^^", 120, 60, false}, {"piro6.^^", 120, 60, false},
    {"piro7.^^", 120, 60, false},       // at (493, 59), inside the helper window
    {"book.ets", 593, 375, false},      // at (32, 90), inside the main frame
    {"sori.spr", 107, 43, false},       // above a 12-byte title: the wiped strip, clear of the title at y 44
    {"calenda.ets", 544, 321, true},    // the board (81, 131)-(624, 451)
    {"birth.cus", 60, 40, false}, {"today.cus", 60, 40, false},  // one day cell
    {"doumi2.ets", 496, 118, false},    // at (8, 10) in the 504 x 128 help text window
    {"piro.pcx", 71, 92, false},        // in the about screen's picture frame
    {"norumi.pcx", 48, 44, false},      // corners of the privacy screen
    // Status icons: the second row at x 388 and 505 must end inside the helper window (x 612).
    {"PULLOK.ZIC", 108, 32, false}, {"PULLNO.ZIC", 108, 32, false}, {"KOREAN.ZIC", 108, 32, false},
    {"ENGLISH.ZIC", 108, 32, false}, {"SOCKWRIT.ZIC", 108, 32, false}, {"BURIWRIT.ZIC", 108, 32, false},
    {"TWOBUL.ZIC", 108, 32, false}, {"SEBUL.ZIC", 108, 32, false}, {"FALSEOK.ZIC", 108, 32, false},
    {"FALSENO.ZIC", 108, 32, false},
};

TEST(DeliveredPictures, DecodeCarryThePaletteAndFitTheirPlaces) {
    auto pal = palette();
    for (const Place& p : kPlaces) {
        SCOPED_TRACE(p.file);
        auto bytes = slurp(kData + "/" + p.file);
        ASSERT_GT(bytes.size(), 128u + 769u);
        EXPECT_EQ(bytes[1], 5) << "version";
        EXPECT_EQ(bytes[2], 1) << "RLE";
        int bpl = bytes[66] | bytes[67] << 8;
        EXPECT_EQ(bpl % 2, 0) << "bytes per line must be even";
        PcxImage img;
        ASSERT_TRUE(pcx_decode(bytes.data(), bytes.size(), img));
        EXPECT_EQ(std::memcmp(img.palette, pal.data(), 768), 0) << "carries another palette";
        EXPECT_LE(img.width, p.max_w);
        EXPECT_LE(img.height, p.max_h);
        if (p.exact) {
            EXPECT_EQ(img.width, p.max_w);
            EXPECT_EQ(img.height, p.max_h);
        }
    }
}

TEST(DeliveredPictures, BlinkFramesLandOnTheIdleFace) {
    PcxImage field = picture("field.pcx");
    std::vector<PcxImage> f;
    for (int k = 1; k <= 7; ++k) f.push_back(picture("piro" + std::to_string(k) + ".^^"));
    // The face is drawn at (493, 59), the window's picture at (388, 19).
    const int ox = 493 - 388, oy = 59 - 19;
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE("piro" + std::to_string(k + 1));
        ASSERT_EQ(f[size_t(k)].width, f[0].width);
        ASSERT_EQ(f[size_t(k)].height, f[0].height);
    }
    ASSERT_LE(ox + f[0].width, field.width);
    ASSERT_LE(oy + f[0].height, field.height);
    // The idle face is the face the window's picture shows.
    for (int y = 0; y < f[0].height; ++y)
        for (int x = 0; x < f[0].width; ++x) ASSERT_EQ(px(f[0], x, y), px(field, ox + x, oy + y)) << x << "," << y;
    // Every stage of the blink looks different from the one before it.
    for (int k = 1; k < 7; ++k) EXPECT_NE(f[size_t(k)].pixels, f[size_t(k) - 1].pixels) << "piro" << k + 1;
}

TEST(CalendarBoard, LeavesTheHeaderLineAndTheDayCellsFree) {
    PcxImage b = picture("calenda.ets");
    ASSERT_EQ(b.width, 544);
    // The header is written on the colour of (91, 14), from x 169 to about 386.
    uint8_t header = px(b, 91, 14);
    for (int y = 14; y < 30; ++y)
        for (int x = 169; x <= 392; ++x) ASSERT_EQ(px(b, x, y), header) << "header at " << x << "," << y;
    // Each day cell of the 7 x 5 grid of 60 x 40 at (83, 78) is one flat colour;
    // the grid lines run along their right and bottom edges.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 7; ++c) {
            int x0 = 83 + 60 * c, y0 = 78 + 40 * r;
            uint8_t fill = px(b, x0, y0);
            for (int y = y0; y < y0 + 39; ++y)
                for (int x = x0; x < x0 + 59; ++x) ASSERT_EQ(px(b, x, y), fill) << "cell " << c << "," << r;
        }
}

TEST(CalendarMarks, DayNumberAndLabelStandOnTheMarksOwnColour) {
    for (const char* name : {"birth.cus", "today.cus"}) {
        SCOPED_TRACE(name);
        PcxImage m = picture(name);
        ASSERT_GE(m.width, 50);
        ASSERT_GE(m.height, 35);
        uint8_t back = px(m, 5, 15);  // the calendar takes the label's background from here
        // Today can fall on a sixth-week day, printed "23\30" up to x 45.
        const int right = std::string(name) == "today.cus" ? 45 : 21;
        for (int y = 5; y <= 20; ++y)
            for (int x = 5; x <= right; ++x) ASSERT_EQ(px(m, x, y), back) << "number area " << x << "," << y;
        for (int y = 18; y <= 33; ++y)
            for (int x = 9; x <= 48; ++x) ASSERT_EQ(px(m, x, y), back) << "label area " << x << "," << y;
    }
}

// WCAG contrast of two palette colours.
double luminance(const std::vector<uint8_t>& pal, int i) {
    auto lin = [](double c) { c /= 255.0; return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(pal[size_t(i) * 3]) + 0.7152 * lin(pal[size_t(i) * 3 + 1]) + 0.0722 * lin(pal[size_t(i) * 3 + 2]);
}
double contrast(const std::vector<uint8_t>& pal, int a, int b) {
    double la = luminance(pal, a), lb = luminance(pal, b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(Palette, KeepsThePcTextColoursAndMakesTheScreensTextsReadable) {
    auto pal = palette();
    auto rgb = [&](int i) { return std::vector<int>{pal[size_t(i) * 3], pal[size_t(i) * 3 + 1], pal[size_t(i) * 3 + 2]}; };
    EXPECT_EQ(rgb(0), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(rgb(8), (std::vector<int>{85, 85, 85}));
    EXPECT_EQ(rgb(15), (std::vector<int>{255, 255, 255}));
    struct Pair { int fore, back; double min; const char* what; };
    const Pair pairs[] = {
        {15, 158, 4.5, "diary text on the default paper"},
        {91, 158, 4.5, "cursor on the default paper"},
        {91, 109, 4.5, "menu bar titles"},
        {92, 180, 4.5, "menu items"},
        {95, 247, 3.0, "highlighted menu title"},
        {97, 247, 3.0, "highlighted menu item"},
        {15, 247, 3.0, "title bars of the input dialogs"},
        {15, 244, 4.5, "typed title and directory"},
        {3, 197, 3.0, "choice-list buttons"},
        {15, 128, 4.5, "highlighted choice"},
        {87, 109, 4.5, "chosen setting value"},
        {75, 109, 4.5, "setting value while choosing"},
        {93, 109, 3.0, "settings save row"},
        {15, 151, 4.5, "help text"},
        {43, 151, 4.5, "about title"},
        {15, 134, 4.5, "help title"},
        {15, 126, 4.5, "message box text"},
        {69, 126, 3.0, "archive message text"},
        {15, 174, 4.5, "entry title label"},
        {96, 109, 4.5, "about author line"},
        {94, 161, 4.5, "font preview numbers"},
        {15, 198, 4.5, "password prompt"},
        {15, 224, 3.0, "highlighted file name"},
        {15, 197, 4.5, "file list caption"},
        {103, 109, 4.5, "password label while typing"},
    };
    for (const Pair& p : pairs)
        EXPECT_GE(contrast(pal, p.fore, p.back), p.min) << p.what << " (" << p.fore << " on " << p.back << ")";
}

TEST(Palette, EntryCountColoursReadAsAnOrderedScaleOnTheBoard) {
    auto pal = palette();
    PcxImage b = picture("calenda.ets");
    // Sunday, a weekday and Saturday cell.
    const int cells[] = {px(b, 90, 100), px(b, 90 + 180, 100), px(b, 90 + 360, 100)};
    for (int cell : cells) {
        EXPECT_GE(contrast(pal, 66, cell), 3.0) << "day without entries on cell colour " << cell;
        for (int n = 1; n <= 9; ++n) EXPECT_GE(contrast(pal, 69 + n, cell), 4.5) << n << " entries on " << cell;
    }
    // A day with one entry must not pass for one without.
    double d0 = 0;
    for (int k = 0; k < 3; ++k) d0 += std::pow(double(pal[size_t(70) * 3 + size_t(k)]) - pal[size_t(66) * 3 + size_t(k)], 2);
    EXPECT_GE(std::sqrt(d0), 80) << "counts 0 and 1 too alike";
    // From cool to warm: the hue turns one way only, in clear steps.
    auto hue = [&](int i) {
        double r = pal[size_t(i) * 3], g = pal[size_t(i) * 3 + 1], bl = pal[size_t(i) * 3 + 2];
        double h = std::atan2(std::sqrt(3.0) * (g - bl), 2 * r - g - bl) * 180 / M_PI;
        return h < -90 ? h + 360 : h;  // blues near 210..240, reds near 0
    };
    for (int n = 1; n < 9; ++n) {
        EXPECT_LT(hue(70 + n), hue(69 + n) - 8) << "count colours " << 69 + n << " and " << 70 + n;
        double d = 0;
        for (int k = 0; k < 3; ++k) d += std::pow(double(pal[size_t(70 + n) * 3 + size_t(k)]) - pal[size_t(69 + n) * 3 + size_t(k)], 2);
        EXPECT_GE(std::sqrt(d), 40) << "count colours " << 69 + n << " and " << 70 + n << " too alike";
    }
}

TEST(Sprites, AreReadByTheImageLoaderAsFiftyByFiftyIndices) {
    testing_support::fresh_home();
    for (const char* name : {"lens.kva", "triangle.kva", "ring.kva", "doumi.kva"}) {
        SCOPED_TRACE(name);
        auto bytes = slurp(kData + "/" + name);
        ASSERT_EQ(bytes.size(), 5000u);
        Load_Image_From_KVA(name);
        int clear = 0, shown = 0;
        for (int x = 0; x < 50; ++x)
            for (int y = 0; y < 50; ++y) {
                size_t at = size_t(2 * (50 * x + y));
                ASSERT_EQ(bytes[at + 1], 0) << "high byte at " << x << "," << y;
                ASSERT_EQ(images::state().qd_shape[x][y], bytes[at]);
                (images::state().qd_shape[x][y] == 255 ? clear : shown)++;
            }
        EXPECT_GT(clear, 0) << "no transparent pixels";
        EXPECT_GT(shown, 100) << "almost nothing to see";
    }
}

TEST(Sprites, LensLeavesTheDayNumberUnderItVisible) {
    testing_support::fresh_home();
    Load_Image_From_KVA("lens.kva");
    // The lens is drawn at (2, 1) in a cell whose number is printed at (5, 5); the
    // ink of two digits lies within (6, 7)-(19, 18) of the cell.
    for (int x = 6 - 2; x <= 19 - 2; ++x)
        for (int y = 7 - 1; y <= 18 - 1; ++y) ASSERT_EQ(images::state().qd_shape[x][y], 255) << x << "," << y;
}

// --- songs and banks ---------------------------------------------------------

std::vector<std::string> songs() {
    std::vector<std::string> s;
    DIR* d = opendir((kData + "/IMS").c_str());
    if (!d) return s;
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n.size() > 4 && n.substr(n.size() - 4) == ".IMS") s.push_back(n.substr(0, n.size() - 4));
    }
    closedir(d);
    std::sort(s.begin(), s.end());
    return s;
}

uint32_t u16(const std::vector<uint8_t>& b, size_t at) { return b.at(at) | b.at(at + 1) << 8; }
uint32_t u32(const std::vector<uint8_t>& b, size_t at) { return u16(b, at) | u16(b, at + 2) << 16; }

std::string upper(std::string s) {
    for (auto& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The player's search: binary, over names compared in upper case. -1 when absent.
int find_in_bank(const std::vector<uint8_t>& bank, const std::string& name) {
    int n = int(u16(bank, 8));
    uint32_t list = u32(bank, 12);
    int lo = 0, hi = n - 1;
    while (lo <= hi) {
        int m = (lo + hi) / 2;
        std::string probe(reinterpret_cast<const char*>(&bank.at(list + 12 * size_t(m) + 3)));
        int c = upper(name).compare(upper(probe.substr(0, 8)));
        if (c == 0) return int(u16(bank, list + 12 * size_t(m)));
        if (c < 0) hi = m - 1; else lo = m + 1;
    }
    return -1;
}

TEST(Songs, ThereAreAtLeastTwoAndOnePlaysPercussive) {
    auto s = songs();
    ASSERT_GE(s.size(), 2u);
    EXPECT_TRUE(std::count(s.begin(), s.end(), "NI-WHITE")) << "the default song NI-WHITE.IMS is missing";
    int percussive = 0;
    for (const auto& name : s) percussive += slurp(kData + "/IMS/" + name + ".IMS").at(58) != 0;
    EXPECT_GE(percussive, 1);
    EXPECT_EQ(slurp(kData + "/standard.bnk"), slurp(kData + "/IMS/standard.bnk"));
}

TEST(Songs, LoadWithThePlayersReadersAndTakeEveryTimbreFromTheBank) {
    testing_support::fresh_home();
    for (const auto& name : songs()) {
        SCOPED_TRACE(name);
        std::string ims = kData + "/IMS/" + name + ".IMS";
        for (std::string path : {kData + "/IMS/" + name + ".BNK", kData + "/standard.bnk"}) {
            auto bank = slurp(path);
            ASSERT_EQ(load_ims(ims.c_str()), 0);
            ASSERT_GT(ims_player_state().ins_num, 0);
            ASSERT_EQ(load_bnk(path.c_str()), 0) << path;
            for (int i = 0; i < ims_player_state().ins_num; ++i) {
                std::string n(ims_player_state().ins_name.data() + 9 * i);
                int idx = find_in_bank(bank, n);
                ASSERT_GE(idx, 0) << n << " is not in " << path;
                const uint8_t* t = &bank[u32(bank, 16) + 30 * size_t(idx) + 2];
                for (int k = 0; k < 28; ++k) EXPECT_EQ(ims_player_state().ins_data[28 * i + k], t[k]) << n << " value " << k;
            }
            end_ims();
        }
    }
}

TEST(Songs, EventsFollowTheLayoutLastAMinuteAndLoopWithEveryNoteReleased) {
    for (const auto& name : songs()) {
        SCOPED_TRACE(name);
        auto f = slurp(kData + "/IMS/" + name + ".IMS");
        auto own = slurp(kData + "/IMS/" + name + ".BNK");
        auto standard = slurp(kData + "/standard.bnk");
        const uint32_t size = u32(f, 42);
        const int mode = f.at(58), tempo = int(int16_t(u16(f, 60)));
        const int voices = mode ? 11 : 9;
        ASSERT_GE(f.size(), 74u + size);
        const int ins = int(int16_t(u16(f, 72 + size)));
        ASSERT_GT(ins, 0);
        ASSERT_EQ(f.size(), 74u + size + 9u * uint32_t(ins)) << "trailing bytes";
        for (int i = 0; i < ins; ++i) {
            std::string n(reinterpret_cast<const char*>(&f[74 + size + 9 * size_t(i)]));
            ASSERT_LE(n.size(), 8u);
            EXPECT_GE(find_in_bank(own, n), 0) << n << " missing from its own bank";
            EXPECT_GE(find_in_bank(standard, n), 0) << n << " missing from standard.bnk";
        }
        std::vector<uint8_t> d(f.begin() + 71, f.begin() + 71 + size);
        ASSERT_EQ(d.back(), 0xFC) << "the events end with the end mark";
        size_t p = 0;
        double seconds = 0, rate = 0;
        std::vector<int> sounding(voices, -1);
        int status = 0;
        bool first = true, ended = false;
        while (!ended) {
            ASSERT_LT(p, d.size());
            if (d[p] >= 0x80) status = d[p++];
            if (first) { EXPECT_EQ(status >> 4, 0xF) << "the first event sets the tempo"; first = false; }
            ASSERT_GE(status, 0x80) << "data before any status byte";
            int kind = status >> 4, v = status & 0xF;
            switch (kind) {
            case 0x8: case 0x9: {
                int note = d.at(p), vol = d.at(p + 1);
                p += 2;
                ASSERT_LT(v, voices) << "voice out of range for the mode";
                ASSERT_GE(note, 12); ASSERT_LE(note, 107);
                ASSERT_LE(vol, 127);
                sounding[size_t(v)] = (kind == 9 && vol == 0) ? -1 : note;
                break;
            }
            case 0xA: p += 1; break;
            case 0xC: ASSERT_LT(int(d.at(p)), ins) << "instrument number"; ASSERT_LT(v, voices); p += 1; break;
            case 0xE: p += 2; break;
            case 0xF: {
                int a = d.at(p + 2), b = d.at(p + 3);
                p += 5;
                int t = tempo * a + tempo * b / 128;
                ASSERT_GT(t, 0);
                rate = 4.0 * t;  // callback ticks per second
                break;
            }
            default: break;
            }
            long delay = 0;
            for (;;) {
                int b = d.at(p++);
                if (p < d.size() && d[p] == 0xFC) ended = true;
                if (b == 0xF8) { ASSERT_FALSE(ended) << "end mark right after 0xF8"; delay += 240; continue; }
                delay += b;
                break;
            }
            ASSERT_GT(rate, 0);
            seconds += delay / rate;
        }
        EXPECT_EQ(p, d.size() - 1) << "bytes after the end mark inside the events";
        EXPECT_GE(seconds, 60.0) << "a round lasts " << seconds << " s";
        for (int v = 0; v < voices; ++v) EXPECT_EQ(sounding[size_t(v)], -1) << "voice " << v << " still sounds at the loop";
    }
}

// The Korean songs: their tunes hold pitch bends (slides, bends, vibrato), and the
// hourglass drum keeps its cycle from the first beat to the loop: semachi, nine
// eighths (덩 . . 덩 . 따 쿵 따 .), and Saeya saeya's jungmori, twelve
// (덩 쿵 따 쿵 따 따 쿵 쿵 따 쿵 . 쿵). 덩 is both sides at once, 쿵 the low side
// (instrument janggu), 따 the stick side (jangchae).
TEST(Songs, KoreanSongsBendTheirTunesAndKeepTheirDrumCycle) {
    struct Case { const char* song; const char* cycle; };
    const Case cases[] = {{"NI-WHITE", "D..D.TKT."}, {"DORAJI", "D..D.TKT."}, {"MIRYANG", "D..D.TKT."},
                          {"JINDO", "D..D.TKT."}, {"SAEYA", "DKTKTTKKTK.K"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.song);
        auto f = slurp(kData + "/IMS/" + c.song + ".IMS");
        ASSERT_GT(f.size(), 74u);
        const uint32_t size = u32(f, 42);
        const int ins = int(int16_t(u16(f, 72 + size)));
        std::vector<std::string> names;
        for (int i = 0; i < ins; ++i) names.push_back(reinterpret_cast<const char*>(&f[74 + size + 9 * size_t(i)]));
        static const int kData[16] = {0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 1, 0, 1, 0, 2, 5};
        std::vector<std::string> program(16);
        std::map<long, std::string> strokes;  // tick: "K", "T" or both
        std::set<int> bent, played, set_first;  // set_first: voices whose first note starts from a bend
        int bends = 0;
        size_t p = 71;
        const size_t end = 71 + size;
        long tick = 0;
        while (p < end && f[p] != 0xFC) {
            ASSERT_GE(f[p], 0x80) << "the songs write every status byte";
            const int st = f[p], kind = st >> 4, v = st & 15;
            if (kind == 0xC) program[size_t(v)] = names.at(f.at(p + 1));
            if (kind == 0xE) {
                ++bends;
                bent.insert(v);
                if (!played.count(v)) set_first.insert(v);
            }
            if (kind == 0x9 && f.at(p + 2) > 0) {
                played.insert(v);
                if (program[size_t(v)] == "janggu") strokes[tick] += "K";
                if (program[size_t(v)] == "jangchae") strokes[tick] += "T";
            }
            p += 1 + size_t(kData[kind]);
            while (f.at(p) == 0xF8) { tick += 240; ++p; }
            tick += f.at(p++);
        }
        EXPECT_GT(bends, 200) << "pitch bends";
        EXPECT_GE(bent.size(), 2u) << "voices that bend";
        // after the loop a voice's first note must not keep the last round's bend
        for (int v : bent) EXPECT_TRUE(set_first.count(v)) << "voice " << v << " starts the round without setting its bend";
        ASSERT_GT(strokes.size(), 20u) << "no hourglass drum";
        long eighth = tick;
        for (auto a = strokes.begin(), b = std::next(a); b != strokes.end(); ++a, ++b) eighth = std::min(eighth, b->first - a->first);
        const long n = long(std::strlen(c.cycle)), period = n * eighth;
        EXPECT_EQ(strokes.begin()->first, 0) << "the drum starts the round";
        EXPECT_EQ(tick % period, 0) << "the round is not a whole number of cycles";
        for (long at = 0; at + period <= tick; at += period) {
            std::string got;
            for (long k = 0; k < n; ++k) {
                auto it = strokes.find(at + k * eighth);
                std::string s = it == strokes.end() ? "" : it->second;
                got += s.size() == 2 ? 'D' : s == "K" ? 'K' : s == "T" ? 'T' : '.';
            }
            ASSERT_EQ(got, c.cycle) << "the cycle from tick " << at;
        }
        for (const auto& [t, s] : strokes) EXPECT_EQ((t % eighth), 0) << "a stroke off the eighths at tick " << t;
    }
}

TEST(Banks, NameListsAreSortedInUpperCaseAndTimbresInRange) {
    std::vector<std::string> banks = {kData + "/standard.bnk"};
    for (const auto& s : songs()) banks.push_back(kData + "/IMS/" + s + ".BNK");
    static const int kMax[13] = {3, 15, 7, 15, 15, 1, 15, 15, 63, 1, 1, 1, 1};
    for (const auto& path : banks) {
        SCOPED_TRACE(path);
        auto b = slurp(path);
        ASSERT_GE(b.size(), 20u);
        const uint32_t n = u16(b, 8), list = u32(b, 12), data = u32(b, 16);
        ASSERT_GT(n, 0u);
        ASSERT_LE(list + 12 * n, b.size());
        std::string prev;
        for (uint32_t i = 0; i < n; ++i) {
            const uint8_t* e = &b[list + 12 * i];
            ASSERT_TRUE(std::memchr(e + 3, 0, 9)) << "name not terminated";
            std::string name = upper(reinterpret_cast<const char*>(e + 3));
            EXPECT_LT(prev, name) << "name list out of order";
            prev = name;
            uint32_t idx = e[0] | e[1] << 8;
            ASSERT_LE(data + 30 * idx + 30, b.size());
            const uint8_t* t = &b[data + 30 * idx + 2];
            for (int k = 0; k < 28; ++k) EXPECT_LE(t[k], k < 26 ? kMax[k % 13] : 3) << name << " value " << k;
        }
    }
}

// --- the user file -------------------------------------------------------------

TEST(UserFile, HoldsTheFirstUseMarkerAndANeutralName) {
    auto rec = slurp(kData + "/yatop.kor");
    ASSERT_EQ(rec.size(), 26u);
    std::string home = testing_support::fresh_home();
    testing_support::write_file(home + "/yatop.kor", std::string(rec.begin(), rec.end()));
    std::memset(&user_data, 0x55, sizeof user_data);
    Load_password();
    EXPECT_STREQ(user_data.password, kFirstUsePassword);
    ASSERT_TRUE(std::memchr(user_data.name, 0, sizeof user_data.name)) << "name not terminated";
    std::string name = user_data.name;
    ASSERT_FALSE(name.empty());
    iconv_t cd = iconv_open("UTF-8", "JOHAB");
    ASSERT_NE(cd, (iconv_t)-1);
    char out[64] = {};
    char* ip = name.data();
    size_t il = name.size();
    char* op = out;
    size_t ol = sizeof out - 1;
    size_t r = iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    EXPECT_NE(r, (size_t)-1) << "the name is no valid Johab";
    EXPECT_EQ(il, 0u);
}

// --- ImageMagick ---------------------------------------------------------------

TEST(ImageMagick, IdentifyReadsEveryPictureAsEightBitWithTwoHundredFiftySixColours) {
    if (std::system("command -v identify >/dev/null 2>&1") != 0) GTEST_SKIP() << "identify is not installed";
    for (const Place& p : kPlaces) {
        SCOPED_TRACE(p.file);
        std::string cmd = "identify 'pcx:" + kData + "/" + p.file + "' 2>&1";
        FILE* pipe = popen(cmd.c_str(), "r");
        ASSERT_TRUE(pipe);
        char buf[512] = {};
        size_t n = std::fread(buf, 1, sizeof buf - 1, pipe);
        int rc = pclose(pipe);
        std::string out(buf, n);
        ASSERT_EQ(rc, 0) << out;
        EXPECT_NE(out.find(" 8-bit "), std::string::npos) << out;
        EXPECT_NE(out.find(" 256c "), std::string::npos) << out;
    }
}

}  // namespace
