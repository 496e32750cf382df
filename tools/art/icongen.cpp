// Draws the program's desktop icon from the picture toolkit and the palette:
// a night sky in a rounded square, the moon with its halo, a hanok roof ridge
// and the gold star the program is named after. Drawn once large, then
// averaged down to each size as RGBA PNG.
//
//   icongen --palette TABLE --fontdir DIR --out DIR [--window FILE]
//
// Writes DIR/NxN/apps/marubyeol.png for each size; --window also writes the
// 64 px icon to FILE (the window's own icon).
#include "common.h"
#include "files.h"
#include "palette.h"
#include "studio.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace art {
std::vector<Picture>& pictures() {
    static std::vector<Picture> list;
    return list;
}
}  // namespace art

using namespace art;

namespace {
constexpr int kBig = 1536;  // every size divides it
constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

Canvas draw(const Studio& s) {
    const int W = kBig;
    const uint8_t key = s("transparent");
    Canvas c(W, W, key);
    // Sky in a rounded square with a small margin, as desktop icons have.
    const double m = W * 0.04, r = W * 0.19;
    auto inside = [&](int x, int y) {
        double px = x + 0.5, py = y + 0.5;
        double qx = std::clamp(px, m + r, W - m - r), qy = std::clamp(py, m + r, W - m - r);
        return std::hypot(px - qx, py - qy) <= r && px >= m && px <= W - m && py >= m && py <= W - m;
    };
    Canvas sky(W, W, key);
    pic::night_sky(sky, s, 0, W - 1, 0.0, 1.0);
    const double mx = W * 0.70, my = W * 0.29, mr = W * 0.13;
    pic::moon_halo(sky, s, mx, my, mr, mr * 2.2, W * 0.012, 0.8);
    pic::full_moon(sky, s, mx, my, mr);
    pic::Rng rng(5);
    for (int i = 0; i < 40; ++i) {
        double x = rng.uni() * W, y = rng.uni() * W * 0.55, rad = W * (0.003 + 0.004 * rng.uni());
        if (std::hypot(x - mx, y - my) < mr * 2.4) continue;
        sky.disc(x, y, rad, solid(s(rng.uni() < 0.5 ? "star.1" : "star.2")));
    }
    // The roof ridge: a curved line raised at both ends, tiles below.
    auto roof = s.ramp("roof");
    auto ridge_y = [&](double x) {
        double t = (x - W * 0.5) / (W * 0.5);
        return W * 0.80 - W * 0.10 * std::pow(std::fabs(t), 3.0);
    };
    for (int x = 0; x < W; ++x) {
        int top = int(ridge_y(x));
        for (int y = top; y < W; ++y) {
            double depth = std::min(1.0, (y - top) / (W * 0.12));
            uint8_t col = y - top < W * 0.012 ? s("roof.2") : ramp_at(roof, 0.8 - 0.8 * depth, x, y);
            if (y - top > W * 0.05 && (x % int(W * 0.045)) < int(W * 0.006)) col = roof[0];
            sky.put(x, y, col);
        }
    }
    // The star, plump and gold with a dark outline, standing on the ridge.
    const double cx = W * 0.36, cy = W * 0.47, ro = W * 0.27, ri = W * 0.135;
    std::vector<Pt> pts;
    for (int k = 0; k < 10; ++k) {
        double a = -1.5708 + k * 3.14159265 / 5;
        double rr = (k % 2) ? ri : ro;
        pts.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    std::vector<Pt> outer;
    for (int k = 0; k < 10; ++k) {
        double a = -1.5708 + k * 3.14159265 / 5;
        double rr = (k % 2) ? ri + W * 0.02 : ro + W * 0.03;
        outer.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    sky.poly(outer, solid(s("logo.5")));
    auto gold = s.ramp("logo");
    sky.poly(pts, [&](int x, int y) {
        double v = 0.05 + (y - (cy - ro)) / (2.4 * ro) + (x - cx) / (W * 1.2);
        return ramp_at({gold[0], gold[1], gold[2], gold[3]}, v, x, y);
    });
    sky.disc(cx - ro * 0.22, cy - ro * 0.3, W * 0.025, solid(s("logo.white")));
    for (int y = 0; y < W; ++y)
        for (int x = 0; x < W; ++x)
            if (inside(x, y)) c.put(x, y, sky.at(x, y));
    return c;
}

// Area average of the big canvas down to n x n, in premultiplied RGBA.
std::vector<uint8_t> shrink(const Canvas& c, const Palette& pal, uint8_t key, int n) {
    const int f = c.w / n;
    std::vector<uint8_t> out(size_t(n) * size_t(n) * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int j = 0; j < f; ++j)
                for (int i = 0; i < f; ++i) {
                    uint8_t v = c.at(x * f + i, y * f + j);
                    if (v == key) continue;
                    r += pal.rgb[v * 3];
                    g += pal.rgb[v * 3 + 1];
                    b += pal.rgb[v * 3 + 2];
                    a += 1;
                }
            uint8_t* o = &out[(size_t(y) * size_t(n) + size_t(x)) * 4];
            if (a > 0) {
                o[0] = uint8_t(std::lround(r / a));
                o[1] = uint8_t(std::lround(g / a));
                o[2] = uint8_t(std::lround(b / a));
            }
            o[3] = uint8_t(std::lround(255.0 * a / (f * f)));
        }
    return out;
}

void write_rgba(const std::string& path, int n, const std::vector<uint8_t>& px) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = unsigned(n);
    img.height = unsigned(n);
    img.format = PNG_FORMAT_RGBA;
    std::string tmp = path + ".tmp";
    if (!png_image_write_to_file(&img, tmp.c_str(), 0, px.data(), 0, nullptr) || std::rename(tmp.c_str(), path.c_str()))
        fail("cannot write " + path);
}
}  // namespace

int main(int argc, char** argv) {
    set_tool_name("icongen");
    auto opt = read_options(argc, argv, {"--palette", "--fontdir", "--out", "--window"}, {"--palette", "--fontdir", "--out"},
                            "icongen --palette TABLE --fontdir DIR --out DIR [--window FILE]");
    const std::string palette_path = opt["--palette"].back(), fontdir = opt["--fontdir"].back(), out = opt["--out"].back();
    const std::string window = opt.count("--window") ? opt["--window"].back() : "";
    Palette pal = load_palette(palette_path);
    // No text is drawn into the icon; the studio still wants a font.
    Font font(fontdir + "/NanumGothicBold.ttf");
    Studio studio{pal, font, font, font, font};
    Canvas big = draw(studio);
    for (int n : kSizes) {
        std::string dir = out + "/" + std::to_string(n) + "x" + std::to_string(n) + "/apps";
        make_dirs(dir);
        auto px = shrink(big, pal, pal["transparent"], n);
        write_rgba(dir + "/marubyeol.png", n, px);
        if (n == 64 && !window.empty()) write_rgba(window, n, px);
    }
    std::printf("icongen: wrote %zu icon sizes to %s\n", std::size(kSizes), out.c_str());
    return 0;
}
