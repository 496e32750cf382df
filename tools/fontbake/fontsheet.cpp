// fontsheet: draws every baked font with sample lines into one PNG for review.
//   fontsheet FONTDIR OUT.png [SCALE [FONT...]]
// Each Hangul font is shown at 2x with a faint checker behind the 16x16 cells, then all
// fonts once more at their real size.

#include <iconv.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Font {
    std::string name;
    int width = 0, height = 0;
    std::vector<uint16_t> codes;
    std::vector<uint8_t> bits;  // glyph i at i * height * width / 8

    const uint8_t* glyph(uint16_t code) const
    {
        auto it = std::lower_bound(codes.begin(), codes.end(), code);
        if (it == codes.end() || *it != code)
            return nullptr;
        return bits.data() + (it - codes.begin()) * static_cast<size_t>(height * width / 8);
    }
    bool ink(const uint8_t* g, int x, int y) const
    {
        int bpr = width / 8;
        return g[y * bpr + x / 8] >> (7 - x % 8) & 1;
    }
};

uint32_t rd(const std::vector<uint8_t>& d, size_t off, int n)
{
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = v << 8 | d[off + i];
    return v;
}

std::optional<Font> load(const std::string& dir, const std::string& name)
{
    std::ifstream in(dir + "/" + name + ".fnt", std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "fontsheet: %s/%s.fnt missing\n", dir.c_str(), name.c_str());
        return std::nullopt;
    }
    std::vector<uint8_t> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (d.size() < 16 || std::memcmp(d.data(), "MRBF", 4) != 0 || rd(d, 4, 2) != 1) {
        std::fprintf(stderr, "fontsheet: %s.fnt is not a font file\n", name.c_str());
        return std::nullopt;
    }
    Font f;
    f.name = name;
    f.width = static_cast<int>(rd(d, 6, 2));
    f.height = static_cast<int>(rd(d, 8, 2));
    uint32_t n = rd(d, 12, 4);
    size_t codes_end = 16 + 2 * static_cast<size_t>(n);
    size_t bits_at = (codes_end + 3) / 4 * 4;
    size_t glyph_bytes = static_cast<size_t>(f.width / 8) * f.height;
    if (f.width % 8 || d.size() != bits_at + n * glyph_bytes) {
        std::fprintf(stderr, "fontsheet: %s.fnt has the wrong size\n", name.c_str());
        return std::nullopt;
    }
    for (uint32_t i = 0; i < n; ++i)
        f.codes.push_back(static_cast<uint16_t>(rd(d, 16 + 2 * i, 2)));
    f.bits.assign(d.begin() + static_cast<long>(bits_at), d.end());
    return f;
}

std::string to_johab(const std::string& utf8)
{
    iconv_t cd = iconv_open("JOHAB", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    std::string out(utf8.size() * 2 + 8, '\0');
    char* ip = const_cast<char*>(utf8.data());
    char* op = out.data();
    size_t il = utf8.size(), ol = out.size();
    while (il > 0) {
        if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1)) {
            // Unknown character: show a question mark and go on.
            *op++ = '?';
            --ol;
            do {
                ++ip;
                --il;
            } while (il > 0 && (static_cast<unsigned char>(*ip) & 0xC0) == 0x80);
        }
    }
    iconv_close(cd);
    out.resize(out.size() - ol);
    return out;
}

struct Rgb {
    uint8_t r, g, b;
};

class Canvas {
public:
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h, Rgb{255, 255, 255}) {}
    int width() const { return w_; }
    void set(int x, int y, Rgb c)
    {
        if (x >= 0 && y >= 0 && x < w_ && y < h_)
            px_[static_cast<size_t>(y) * w_ + x] = c;
    }
    void fill(int x, int y, int w, int h, Rgb c)
    {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                set(x + i, y + j, c);
    }
    bool save(const std::string& path) const
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f)
            return false;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        if (setjmp(png_jmpbuf(png))) {
            png_destroy_write_struct(&png, &info);
            std::fclose(f);
            return false;
        }
        png_init_io(png, f);
        png_set_IHDR(png, info, w_, h_, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < h_; ++y)
            png_write_row(png, reinterpret_cast<png_const_bytep>(&px_[static_cast<size_t>(y) * w_]));
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        return std::fclose(f) == 0;
    }

private:
    int w_, h_;
    std::vector<Rgb> px_;
};

constexpr Rgb kInk{0, 0, 0}, kLabel{20, 40, 150}, kMissing{220, 0, 0};
constexpr Rgb kCellA{236, 236, 236}, kCellB{250, 250, 250};

// Draws a Johab string; returns the x after it. Hangul bytes use `han`, ASCII `eng`.
int draw(Canvas& cv, const Font* han, const Font& eng, const std::string& s, int x, int y,
         int scale, Rgb ink, bool checker)
{
    int cell = 0;
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        const Font* f = &eng;
        uint16_t code = b;
        size_t len = 1;
        if (b >= 0x80 && i + 1 < s.size() && han) {
            f = han;
            code = static_cast<uint16_t>(b << 8 | static_cast<unsigned char>(s[i + 1]));
            len = 2;
        }
        int w = f->width * scale, h = f->height * scale;
        if (checker)
            cv.fill(x, y, w, h, cell++ % 2 ? kCellA : kCellB);
        if (const uint8_t* g = f->glyph(code)) {
            for (int gy = 0; gy < f->height; ++gy)
                for (int gx = 0; gx < f->width; ++gx)
                    if (f->ink(g, gx, gy))
                        cv.fill(x + gx * scale, y + gy * scale, scale, scale, ink);
        } else {
            cv.fill(x + scale, y + scale, w - 2 * scale, scale, kMissing);
            cv.fill(x + scale, y + h - 2 * scale, w - 2 * scale, scale, kMissing);
        }
        x += w;
        i += len;
    }
    return x;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: fontsheet FONTDIR OUT.png [SCALE [FONT...]]\n");
        return 2;
    }
    std::string dir = argv[1];
    auto eng = load(dir, "engmd1");
    if (!eng)
        return 1;
    const int scale = argc > 3 ? std::clamp(std::atoi(argv[3]), 1, 8) : 2;
    std::vector<std::string> names = {"han8gd1", "han8gd2", "han8gd3",
                                      "han8gs1", "han8md1", "han8md2"};
    if (argc > 4)
        names.assign(argv + 4, argv + argc);
    std::vector<Font> fonts;
    for (const auto& n : names)
        if (auto f = load(dir, n))
            fonts.push_back(std::move(*f));

    const std::vector<std::string> samples = {
        "마루별 일기장 ― 오늘은 좋은 날",
        "가나다라마바사아자차카타파하",
        "ㄱㄴㄷㄹ ㅏㅑㅓㅕ ㄳㄵㅀ",
        "※☆★○●◎◇◆□■△▲→←↑↓",
        "ABCabc 0123 !?% 값 읽 뷁 쀍 똠 햏 꽹",
        "빨랑 내돈 백원 갚어 이지지배야 ~",
        "┌─┬─┐│├┼┤└┴┘ ㉠㉮ ½ αβγ АБВ あア ＡＢＣ",
        "大韓民國 韓國 日記 樂樂 李 金 龜 鬱 驪 麗 黴 廳 讀",
    };
    std::vector<std::string> js;
    for (const auto& s : samples)
        js.push_back(to_johab(s));

    const int margin = 16, line = 16 * scale + 4;
    size_t widest = 0;
    for (const auto& s : js)
        widest = std::max(widest, s.size());
    int width = margin * 2 + static_cast<int>(widest) * 8 * scale;
    int height = margin + static_cast<int>(fonts.size()) * (line * (1 + static_cast<int>(js.size())) + 12) +
                 line + static_cast<int>(fonts.size()) * 18 + 16 * 3 + margin;
    Canvas cv(width, height);

    const Font* label_font = fonts.empty() ? nullptr : &fonts[0];
    int y = margin;
    for (const Font& f : fonts) {
        draw(cv, label_font, *eng, to_johab(f.name + ".fnt"), margin, y, scale, kLabel, false);
        y += line;
        for (const auto& s : js) {
            draw(cv, &f, *eng, s, margin, y, scale, kInk, true);
            y += line;
        }
        y += 12;
    }
    draw(cv, label_font, *eng, to_johab("실제 크기 (1x)"), margin, y, scale, kLabel, false);
    y += line;
    for (const Font& f : fonts) {
        int x = draw(cv, label_font, *eng, f.name + " ", margin, y, 1, kLabel, false);
        draw(cv, &f, *eng, js[0] + "  " + js[5], x, y, 1, kInk, false);
        y += 18;
    }
    y += 8;
    draw(cv, label_font, *eng, "engmd1: The quick brown fox jumps over the lazy dog. {}[]<>|~^_`@#$&*",
         margin, y, 1, kInk, false);
    y += 18;
    std::string low;
    for (int c = 1; c < 0x20; ++c)
        low += static_cast<char>(c);
    low += '\x7f';
    draw(cv, nullptr, *eng, low, margin, y, 1, kInk, false);

    if (!cv.save(argv[2])) {
        std::fprintf(stderr, "fontsheet: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("fontsheet: wrote %s\n", argv[2]);
    return 0;
}
