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
