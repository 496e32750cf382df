// The data generators refuse bad sources with a clear message and leave no
// file behind, so a broken source fails the build instead of shipping.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct ToolRun {
    int code;
    std::string err;
};

ToolRun run(const std::string& cmd) {
    std::string full = cmd + " 2>&1 >/dev/null";
    FILE* p = popen(full.c_str(), "r");
    if (!p) return {-1, "popen failed"};
    std::string out;
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int st = pclose(p);
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
}

// A fresh folder for one case, removed again when the test binary ends.
std::string scratch() {
    static std::vector<std::string> made;
    static struct Cleanup {
        ~Cleanup() {
            for (const auto& d : made)
                if (std::system(("rm -rf '" + d + "'").c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", d.c_str());
        }
    } cleanup;
    char tmpl[] = "/tmp/mb-datagen-XXXXXX";
    char* d = mkdtemp(tmpl);
    if (d) made.push_back(d);
    return d ? d : "";
}

void put(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

std::vector<std::string> listing(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

const std::string kAssets = MB_ASSETS_DIR;

TEST(Generators, ArtgenRefusesABrokenPaletteOrAMissingFontAndWritesNothing) {
    struct Case { std::string table_edit, fontdir, message; };
    std::string table;
    {
        std::ifstream in(kAssets + "/palette.txt");
        table.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto without = [&](const std::string& line_start) {
        std::string t = table;
        auto at = t.find("\n" + line_start);
        if (at != std::string::npos) t.erase(at + 1, t.find('\n', at + 1) - at);
        return t;
    };
    const Case cases[] = {
        {without("160 "), MB_NANUM_DIR, "palette index 160 is missing"},
        {table + "\n 12  1 2 3  again  a second line for index 12\n", MB_NANUM_DIR, "index 12 appears twice"},
        {table, "/nonexistent-fonts", "/nonexistent-fonts/NanumGothicBold.ttf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::string dir = scratch();
        put(dir + "/palette.txt", c.table_edit);
        ToolRun r = run(std::string(MB_ARTGEN) + " --palette " + dir + "/palette.txt --fontdir " + c.fontdir + " --out " + dir + "/out");
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(listing(dir + "/out").empty()) << "files were written";
    }
    ToolRun missing = run(std::string(MB_ARTGEN) + " --palette /nonexistent/palette.txt --fontdir " MB_NANUM_DIR " --out /tmp");
    EXPECT_NE(missing.code, 0);
    EXPECT_NE(missing.err.find("cannot read source '/nonexistent/palette.txt'"), std::string::npos) << missing.err;
}

TEST(Generators, SonggenRefusesSongsThatWouldNotPlayOrLoop) {
    const std::string head = "song BAD\ntitle Bad\nmode melodic\ntempo 100\nunit 2\nbar 8\n";
    struct Case { std::string body, message; };
    const Case cases[] = {
        {"voice 0 flute\n C5:8 | C5:8 |\nend\nvoice 1 flute\n C5:8 |\nend\n", "would not loop cleanly"},
        {"voice 0 flute\n C5:3 | C5:5 |\nend\n", "a bar line falls 3 units into a bar"},
        {"voice 0 kazoo\n C5:8 |\nend\n", "instrument kazoo is not defined"},
        {"voice 9 flute\n C5:8 |\nend\n", "voice 9 does not exist in this mode"},
        {"voice 0 flute\n C9:8 |\nend\n", "outside the card's range"},
        {"voice 0 flute\n $nothing |\nend\n", "no phrase named nothing"},
        {"voice 0 flute\n C5:8 |\n", "has no 'end'"},
        {"voice 0 flute\n C5:8 bend=-150 |\nend\n", "at most 100 cents"},
        {"voice 0 flute vibrato 30,5\n C5:4 E5:4 slide |\nend\n", "a slide needs a next note right after it"},
        {"voice 0 flute\n C5:4 r:4 slide |\nend\n", "'slide' must follow a note"},
        {"voice 0 flute\n C5:4 slide C5:4 |\nend\n", "a slide to the same note"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::string dir = scratch();
        put(dir + "/bad.song", head + c.body);
        ToolRun r = run(std::string(MB_SONGGEN) + " --instruments " + kAssets + "/songs/instruments.txt --out " + dir + "/out " +
                    dir + "/bad.song");
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(listing(dir + "/out").empty()) << "files were written";
    }
    // An operator value out of range names the instrument and the value.
    std::string dir = scratch();
    put(dir + "/ins.txt", "loud 0 1 9 15 0 1 0 0 0 0 0 0 1  0 1 0 15 0 1 0 0 0 0 0 0 0  0 0\n");
    put(dir + "/ok.song", head + "voice 0 loud\n C5:8 |\nend\n");
    ToolRun r = run(std::string(MB_SONGGEN) + " --instruments " + dir + "/ins.txt --out " + dir + "/out " + dir + "/ok.song");
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find("modulator feedback of loud is 9, outside 0..7"), std::string::npos) << r.err;
}

// A sharp inside a line is a note; a '#' that starts a word begins a comment; 'end'
// closes a voice at the end of its last line too.
TEST(Generators, SonggenReadsSharpsCommentsAndEnds) {
    std::string dir = scratch();
    put(dir + "/sharp.song", "song SHARP\ntitle Sharp # not in the title\nmode melodic\ntempo 100\nunit 2\nbar 8\n"
                             "voice 0 flute\n C#5:4 F#5:4 | # G5:8 |\n r:8 | end\n");
    ToolRun r = run(std::string(MB_SONGGEN) + " --instruments " + kAssets + "/songs/instruments.txt --out " + dir + "/out " +
                    dir + "/sharp.song");
    ASSERT_EQ(r.code, 0) << r.err;
    std::ifstream f(dir + "/out/SHARP.IMS", std::ios::binary);
    std::string ims((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ASSERT_GT(ims.size(), 71u);
    EXPECT_EQ(ims.substr(6, 6), std::string("Sharp") + '\0');
    std::vector<int> notes;
    for (size_t i = 71; i + 2 < ims.size(); ++i)
        if (uint8_t(ims[i]) == 0x90 && ims[i + 2] != 0) notes.push_back(uint8_t(ims[i + 1]));
    EXPECT_EQ(notes, (std::vector<int>{73, 78}));
}

// The events of a song's data, each with the tick it starts at, then the end mark
// at the song's length.
struct Ev { long tick; std::vector<uint8_t> bytes; };
std::vector<Ev> events_of(const std::string& ims) {
    std::vector<Ev> out;
    const size_t size = uint8_t(ims[42]) | uint8_t(ims[43]) << 8 | uint8_t(ims[44]) << 16;
    const std::string d = ims.substr(71, size);
    static const int kData[16] = {0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 1, 0, 1, 0, 2, 5};
    size_t p = 0;
    long tick = 0;
    while (p < d.size() && uint8_t(d[p]) != 0xFC) {
        int st = uint8_t(d[p]);
        size_t n = 1 + size_t(kData[st >> 4]);
        out.push_back({tick, std::vector<uint8_t>(d.begin() + long(p), d.begin() + long(p + n))});
        p += n;
        while (uint8_t(d[p]) == 0xF8) { tick += 240; ++p; }
        tick += uint8_t(d[p++]);
    }
    out.push_back({tick, {0xFC}});
    return out;
}
int bend_of(const Ev& e) { return (e.bytes[2] * 256 + e.bytes[1]) >> 1; }

// A slide of four semitones bends away from the first note, changes note where
// the two meet and bends onto the second; vibrato swings either side of the note
// by its width; every note starts from the bend it needs.
TEST(Generators, SonggenWritesSlidesBendsAndVibratoAsPitchBends) {
    std::string dir = scratch();
    put(dir + "/bend.song", "song BEND\ntitle Bend\nmode melodic\ntempo 60\nunit 1\nbar 4\n"
                            "voice 0 flute vibrato 50,5,3\n C5:1 slide E5:1 bend=-100,30,60 G5:2 | A5:4 C5:1 plain r:3 |\nend\n");
    ToolRun r = run(std::string(MB_SONGGEN) + " --instruments " + kAssets + "/songs/instruments.txt --out " + dir + "/out " +
                    dir + "/bend.song");
    ASSERT_EQ(r.code, 0) << r.err;
    std::ifstream f(dir + "/out/BEND.IMS", std::ios::binary);
    std::string ims((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto ev = events_of(ims);
    int bend = -1;
    std::vector<std::pair<long, int>> onsets;  // tick, note
    std::vector<std::pair<int, int>> at_onset;  // note, bend it starts with
    int lo = 16383, hi = 0, top_before_change = 8192;
    for (const Ev& e : ev) {
        int kind = e.bytes[0] >> 4;
        if (kind == 0xE) {
            bend = bend_of(e);
            if (e.tick < 240) top_before_change = std::max(top_before_change, bend);
            if (e.tick > 960 && e.tick < 1900) { lo = std::min(lo, bend); hi = std::max(hi, bend); }
        }
        if (kind == 0x9 && e.bytes[2]) { onsets.push_back({e.tick, e.bytes[1]}); at_onset.push_back({e.bytes[1], bend}); }
    }
    // C5, E5 at the beat, G5, A5, C5
    ASSERT_EQ(onsets, (std::vector<std::pair<long, int>>{{0, 72}, {240, 76}, {480, 79}, {960, 81}, {1920, 72}}));
    EXPECT_EQ(at_onset[0].second, 8192);
    EXPECT_GE(top_before_change, 15000) << "the first half bends nearly a semitone up";
    EXPECT_EQ(at_onset[1].second, 0) << "E5 starts a semitone low";
    EXPECT_EQ(at_onset[2].second, 8192) << "G5 starts at its own pitch after E5's bend down";
    EXPECT_EQ(at_onset[4].second, 8192) << "a plain note after the vibrato";
    // the held A5 swings about 50 cents (4096) either way
    EXPECT_NEAR(hi - 8192, 4096, 700);
    EXPECT_NEAR(8192 - lo, 4096, 700);
    // E5 reaches its bend of a semitone down 90 ticks in
    bool bent = false;
    for (const Ev& e : ev)
        if (e.bytes[0] >> 4 == 0xE && e.tick >= 240 + 60 && e.tick < 480) bent |= bend_of(e) == 0;
    EXPECT_TRUE(bent);

    // --only keeps the named voices sounding and the song's length: here none of voice 0's notes
    ToolRun quiet = run(std::string(MB_SONGGEN) + " --instruments " + kAssets + "/songs/instruments.txt --out " + dir +
                        "/only --only 1 " + dir + "/bend.song");
    ASSERT_EQ(quiet.code, 0) << quiet.err;
    std::ifstream g(dir + "/only/BEND.IMS", std::ios::binary);
    auto silent = events_of(std::string((std::istreambuf_iterator<char>(g)), std::istreambuf_iterator<char>()));
    ASSERT_FALSE(silent.empty());
    for (const Ev& e : silent) EXPECT_NE(e.bytes[0] >> 4, 0x9) << "a note at tick " << e.tick;
    EXPECT_EQ(silent.back().tick, ev.back().tick);
}

TEST(Generators, UserfileRefusesANameOrPasswordThatDoesNotFit) {
    struct Case { std::string source, message; };
    const Case cases[] = {
        {"name 아주아주아주긴이름입니다\npassword 80461\n", "at most 16 fit"},
        {"name 주인\npassword 123456789\n", "at most 8 bytes"},
        {"name 주인\n", "needs a name and a password"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::string dir = scratch();
        put(dir + "/user.txt", c.source);
        ToolRun r = run(std::string(MB_USERFILE) + " --source " + dir + "/user.txt --out " + dir + "/yatop.kor");
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        struct stat st;
        EXPECT_NE(stat((dir + "/yatop.kor").c_str(), &st), 0) << "a user file was written";
        EXPECT_EQ(listing(dir).size(), 1u) << "something was left beside the source";
    }
}

}  // namespace
