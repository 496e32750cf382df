// Draws every delivered picture and sprite from its source and writes them,
// with the palette file, into the data folder.
//
//   artgen --palette TABLE --fontdir DIR --out DIR [--expect FILE]...
//
// With --expect, the pictures drawn must be exactly the files named.
#include "files.h"
#include "imagefile.h"
#include "palette.h"
#include "studio.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

namespace art {
std::vector<Picture>& pictures() {
    static std::vector<Picture> list;
    return list;
}
}  // namespace art

using namespace art;

int main(int argc, char** argv) {
    set_tool_name("artgen");
    auto opt = read_options(argc, argv, {"--palette", "--fontdir", "--out", "--expect"}, {"--palette", "--fontdir", "--out"},
                            "artgen --palette TABLE --fontdir DIR --out DIR [--expect FILE]...");
    const std::string palette_path = opt["--palette"].back(), fontdir = opt["--fontdir"].back(), out = opt["--out"].back();
    const std::set<std::string> expected(opt["--expect"].begin(), opt["--expect"].end());

    if (!expected.empty()) {
        std::set<std::string> drawn;
        for (const Picture& p : pictures()) drawn.insert(p.file);
        for (const auto& e : expected)
            if (!drawn.count(e)) fail("no picture source draws " + e);
        for (const auto& d : drawn)
            if (!expected.count(d)) fail("picture " + d + " is drawn but not listed in the build");
    }
    Palette pal = load_palette(palette_path);
    Font gothic(fontdir + "/NanumGothicBold.ttf");
    Font sans(fontdir + "/NanumGothic.ttf");
    Font round(fontdir + "/NanumSquareRoundB.ttf");
    Font serif(fontdir + "/NanumMyeongjoBold.ttf");
    Studio studio{pal, gothic, sans, round, serif};

    make_dirs(out);
    write_atomic(out + "/marubyeol.pal", std::vector<uint8_t>(pal.rgb, pal.rgb + 768));

    std::set<std::string> seen;
    for (const Picture& p : pictures()) {
        if (!seen.insert(p.file).second) fail("picture " + p.file + " is drawn twice");
        Canvas c = p.draw(studio);
        std::string size = std::to_string(c.w) + " x " + std::to_string(c.h);
        std::string limit = std::to_string(p.max_w) + " x " + std::to_string(p.max_h);
        if (c.w <= 0 || c.h <= 0) fail(p.file + " came out empty");
        if (p.exact && (c.w != p.max_w || c.h != p.max_h))
            fail(p.file + " is " + size + "; its place (" + p.place + ") needs exactly " + limit);
        if (c.w > p.max_w || c.h > p.max_h)
            fail(p.file + " is " + size + " and exceeds its place (" + p.place + "), which allows " + limit);
        if (p.kva) {
            write_atomic(out + "/" + p.file, encode_kva(c));
        } else {
            for (uint8_t v : c.px)
                if (v == pal["transparent"]) fail(p.file + " uses the sprite transparent colour");
            write_atomic(out + "/" + p.file, encode_pcx(c, pal.rgb));
        }
    }
    std::printf("artgen: wrote %zu pictures and the palette to %s\n", pictures().size(), out.c_str());
    return 0;
}
