// Draws every picture and sprite of the data folder onto one PNG, each with
// its name and size, small ones also enlarged, and the palette with its indices.
//
//   contactsheet --data DIR --font FILE --out FILE.png
#include "canvas.h"
#include "files.h"
#include "imagefile.h"
#include "pcx.h"
#include "text.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <string>
#include <vector>

using namespace art;

namespace {

// One picture decoded to RGB, row by row from the top. `clear` stays empty for PCX pictures and
// holds one flag per pixel for .kva sprites, so it must be tested for emptiness before it is
// indexed.
struct Item {
    std::string name;
    int w, h;
    std::vector<uint8_t> rgb;  // w * h * 3
    std::vector<bool> clear;   // sprite pixels left out
};

// The cast matters: std::tolower is undefined for negative values, which bytes above 127 become
// where plain char is signed.
std::string lower(std::string s) {
    for (auto& ch : s) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

bool ends_with(const std::string& s, const std::string& e) {
    return s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0;
}

struct Sheet {
    int w, h;
    std::vector<uint8_t> rgb;
    Sheet(int width, int height) : w(width), h(height), rgb(size_t(width) * size_t(height) * 3, 0) {}
    // Clips each pixel to the sheet, so fill, text and image can be given areas that run over an
    // edge. `c` points to three bytes in R, G, B order.
    void put(int x, int y, const uint8_t* c) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        std::memcpy(&rgb[(size_t(y) * size_t(w) + size_t(x)) * 3], c, 3);
    }
    void fill(int x0, int y0, int x1, int y1, uint8_t r, uint8_t g, uint8_t b) {
        uint8_t c[3] = {r, g, b};
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) put(x, y, c);
    }
    void text(const Font& f, const std::string& s, int x, int y, int px, uint8_t r, uint8_t g, uint8_t b) {
        Mask m = f.render(s, px, true);
        uint8_t c[3] = {r, g, b};
        for (int my = 0; my < m.h; ++my)
            for (int mx = 0; mx < m.w; ++mx)
                if (m.on(mx, my)) put(x + mx, y + my, c);
    }
    void image(const Item& it, int x, int y, int scale) {
        for (int iy = 0; iy < it.h * scale; ++iy)
            for (int ix = 0; ix < it.w * scale; ++ix) {
                // Integer division repeats each source pixel `scale` times both ways: at scale 3,
                // columns 0 to 2 of the copy read source column 0 and columns 3 to 5 read column
                // 1.
                size_t i = size_t(iy / scale) * size_t(it.w) + size_t(ix / scale);
                if (!it.clear.empty() && it.clear[i]) {
                    // The check is counted in sheet pixels, so its squares stay 4 pixels wide at
                    // either scale.
                    uint8_t v = (((ix / 4) + (iy / 4)) & 1) ? 200 : 240;
                    uint8_t c[3] = {v, v, v};
                    put(x + ix, y + iy, c);
                } else {
                    put(x + ix, y + iy, &it.rgb[i * 3]);
                }
            }
    }
};

}  // namespace

int main(int argc, char** argv) {
    set_tool_name("contactsheet");
    std::string data, font_path, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--data") data = argv[i + 1];
        else if (a == "--font") font_path = argv[i + 1];
        else if (a == "--out") out = argv[i + 1];
        else fail("unknown option " + a);
    }
    if (data.empty() || font_path.empty() || out.empty()) fail("usage: contactsheet --data DIR --font FILE --out FILE.png");
    Font font(font_path);

    auto pal_bytes = read_file(data + "/marubyeol.pal");
    // 256 entries of 3 bytes: with the size checked here, any byte value can index the palette
    // below without a range test.
    if (pal_bytes.size() != 768) fail("marubyeol.pal is not 768 bytes");

    std::vector<std::string> names;
    DIR* d = opendir(data.c_str());
    if (!d) fail("cannot list " + data);
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name, l = lower(n);
        for (const char* ext : {".pcx", ".ets", ".^^", ".spr", ".cus", ".zic", ".kva"})
            if (ends_with(l, ext)) names.push_back(n);
    }
    closedir(d);
    // readdir promises no order, so the names are sorted to keep the layout from depending on it.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return lower(a) < lower(b); });

    std::vector<Item> items;
    for (const auto& n : names) {
        auto bytes = read_file(data + "/" + n);
        Item it;
        it.name = n;
        if (ends_with(lower(n), ".kva")) {
            if (bytes.size() != 5000) fail(n + " is not 5000 bytes");
            Canvas k = decode_kva(bytes);
            it.w = it.h = 50;
            it.rgb.resize(2500 * 3);
            it.clear.resize(2500);
            for (int y = 0; y < 50; ++y)
                for (int x = 0; x < 50; ++x) {
                    uint8_t v = k.at(x, y);
                    size_t i = size_t(y) * 50 + size_t(x);
                    // Index 255 marks a transparent pixel. Its palette colour is still stored, but
                    // image() looks at `clear` first.
                    it.clear[i] = v == 255;
                    std::memcpy(&it.rgb[i * 3], &pal_bytes[size_t(v) * 3], 3);
                }
        } else {
            PcxImage img;
            if (!pcx_decode(bytes.data(), bytes.size(), img)) fail(n + " does not decode as a PCX picture");
            it.w = img.width;
            it.h = img.height;
            it.rgb.resize(size_t(it.w) * size_t(it.h) * 3);
            // PCX pictures bring their own palette, while the sprites above are coloured from
            // marubyeol.pal.
            for (size_t i = 0; i < img.pixels.size(); ++i) std::memcpy(&it.rgb[i * 3], &img.palette[img.pixels[i] * 3], 3);
        }
        items.push_back(std::move(it));
    }

    // Lay the pictures out in rows, tallest first; small ones get a 3x copy.
    const int W = 1500, pad = 14, label = 18;
    // The pointers stay valid because `items` is not changed after this point.
    std::vector<const Item*> order;
    for (auto& it : items) order.push_back(&it);
    // A stable sort leaves pictures of equal height in name order.
    std::stable_sort(order.begin(), order.end(), [](const Item* a, const Item* b) { return a->h > b->h; });
    struct Place { const Item* it; int x, y, scale; };
    std::vector<Place> places;
    int x = pad, y = pad + 30, row_h = 0;
    for (const Item* it : order) {
        int scale = (it->w <= 130 && it->h <= 130) ? 3 : 1;
        int bw = it->w * scale, bh = it->h * scale + label;
        // A picture that would cross the right margin starts a new row, below the tallest picture
        // of the finished row with its caption.
        if (x + bw > W - pad) { x = pad; y += row_h + pad; row_h = 0; }
        places.push_back({it, x, y, scale});
        x += bw + pad;
        row_h = std::max(row_h, bh);
    }
    // The wrap above adds a row's height only when the next row starts, so the last row is added
    // here.
    int pal_y = y + row_h + pad * 2;
    // Sixteen palette rows of 22 pixels plus a margin. The height is known only after the layout,
    // which is why pictures are placed first and drawn later.
    int H = pal_y + 16 * 22 + 40;
    Sheet sheet(W, H);
    sheet.fill(0, 0, W - 1, H - 1, 72, 72, 80);
    sheet.text(font, "Marubyeol delivered pictures and sprites (small ones at 3x; sprite transparency shown as a grey check)",
               pad, 8, 14, 255, 255, 255);
    for (const Place& p : places) {
        sheet.image(*p.it, p.x, p.y, p.scale);
        std::string cap = p.it->name + "  " + std::to_string(p.it->w) + "x" + std::to_string(p.it->h);
        if (p.scale > 1) cap += "  (x" + std::to_string(p.scale) + ")";
        sheet.text(font, cap, p.x, p.y + p.it->h * p.scale + 2, 13, 255, 240, 180);
    }
    sheet.text(font, "palette (marubyeol.pal)", pad, pal_y - 18, 13, 255, 255, 255);
    for (int i = 0; i < 256; ++i) {
        // Sixteen entries to a row: index 37 falls in column 5, row 2, at x = 14 + 5 * 60 = 314
        // and y = pal_y + 44.
        int cx = pad + (i % 16) * 60, cy = pal_y + (i / 16) * 22;
        sheet.fill(cx, cy, cx + 26, cy + 18, pal_bytes[size_t(i) * 3], pal_bytes[size_t(i) * 3 + 1], pal_bytes[size_t(i) * 3 + 2]);
        sheet.text(font, std::to_string(i), cx + 29, cy + 3, 12, 230, 230, 230);
    }
    write_png(out, sheet.w, sheet.h, sheet.rgb);
    std::printf("contactsheet: %zu pictures on %s\n", items.size(), out.c_str());
    return 0;
}
