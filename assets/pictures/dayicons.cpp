// The day's weather and mood: seven weather and five mood icons for the editor's
// pickers and status strip, the calendar's view of an entry and its legend band.
#include "common.h"

#include <cmath>

namespace pic {
namespace {

const int kW = 24, kH = 24;

// The small panel every day icon stands on, as the status icons do.
Canvas plate(const Studio& s) {
    Canvas c(kW, kH, s("icon.0"));
    c.fill([&](int x, int y) { return ramp_at({s("icon.1"), s("icon.0")}, 0.9 - y / 34.0, x, y); });
    c.rect(0, 0, kW - 1, kH - 1, s("night.ink"));
    c.hline(1, kW - 2, 1, solid(s("board.grid")));
    c.vline(1, 1, kH - 2, solid(s("board.grid")));
    return c;
}

// A layer of its own, outlined and laid on the plate.
void lay(Canvas& c, const Studio& s, const std::function<void(Canvas&)>& draw, const char* outline = "night.ink") {
    const uint8_t key = s("transparent");
    Canvas L(kW, kH, key);
    draw(L);
    L.outline(key, s(outline));
    c.blit(L, 0, 0, key);
}

void sun(Canvas& L, const Studio& s, double cx, double cy, double r, bool rays) {
    if (rays)
        for (int k = 0; k < 8; ++k) {
            double a = k * 3.14159265 / 4;
            L.line(cx + (r + 2) * std::cos(a), cy + (r + 2) * std::sin(a), cx + (r + 4.5) * std::cos(a),
                   cy + (r + 4.5) * std::sin(a), solid(s("logo.2")), 1.6);
        }
    L.disc(cx, cy, r, [&](int x, int y) { return ramp_at({s("logo.0"), s("logo.1"), s("logo.2")}, (x - cx + y - cy) / (3 * r) + 0.5, x, y); });
}

// A cloud whose bottom runs along y = base, from x0 to x1.
void cloud(Canvas& L, const Studio& s, double x0, double x1, double base, const char* lit, const char* shade) {
    double w = x1 - x0;
    uint8_t a = s(lit), b = s(shade);
    auto ink = [&](int x, int y) { return y > base - w * 0.18 ? b : a; };
    L.disc(x0 + w * 0.28, base - w * 0.2, w * 0.22, ink);
    L.disc(x0 + w * 0.58, base - w * 0.3, w * 0.28, ink);
    L.disc(x0 + w * 0.82, base - w * 0.16, w * 0.17, ink);
    L.rect_fill(int(x0 + w * 0.1), int(base - w * 0.2), int(x1 - w * 0.05), int(base), ink);
}

Canvas weather(const Studio& s, int code) {
    Canvas c = plate(s);
    switch (code) {
    case 1:  // 맑음
        lay(c, s, [&](Canvas& L) { sun(L, s, 12, 12, 5, true); }, "logo.4");
        break;
    case 2:  // 구름 조금
        lay(c, s, [&](Canvas& L) { sun(L, s, 9, 9, 4.5, true); }, "logo.4");
        lay(c, s, [&](Canvas& L) { cloud(L, s, 8, 21, 19, "cloth.0", "cloth.1"); });
        break;
    case 3:  // 흐림
        lay(c, s, [&](Canvas& L) { cloud(L, s, 3, 15, 12, "cloth.2", "silver.1"); });
        lay(c, s, [&](Canvas& L) { cloud(L, s, 6, 21, 19, "cloth.1", "cloth.2"); });
        break;
    case 4:  // 비
        lay(c, s, [&](Canvas& L) { cloud(L, s, 3, 21, 13, "cloth.1", "cloth.2"); });
        for (int k = 0; k < 4; ++k) c.line(6 + 4 * k, 16, 4.5 + 4 * k, 20.5, solid(s("sky.day")), 1.3);
        break;
    case 5:  // 눈
        lay(c, s, [&](Canvas& L) { cloud(L, s, 3, 21, 12, "cloth.0", "cloth.1"); });
        for (auto [x, y] : {std::pair{6, 16}, {12, 19}, {18, 16}, {9, 21}, {15, 21}}) {
            c.put(x, y, s("white"));
            c.put(x - 1, y, s("glass.1")); c.put(x + 1, y, s("glass.1"));
            c.put(x, y - 1, s("glass.1")); c.put(x, y + 1, s("glass.1"));
        }
        break;
    case 6:  // 바람
        lay(c, s, [&](Canvas& L) {
            auto ink = solid(s("teal.2"));
            L.line(3, 8, 14, 8, ink, 1.6);
            L.ring(14, 5.5, 1.6, 3.2, [&](int x, int y) { return y >= 6 || x > 14 ? s("teal.2") : s("transparent"); });
            L.line(3, 13, 19, 13, solid(s("teal.1")), 1.6);
            L.line(5, 18, 15, 18, ink, 1.6);
            L.ring(15, 15.5, 1.6, 3.2, [&](int x, int y) { return y >= 16 || x > 15 ? s("teal.2") : s("transparent"); });
        });
        break;
    case 7:  // 안개
        for (int k = 0; k < 4; ++k) {
            int y = 6 + 4 * k, x0 = 4 + (k % 2) * 2, x1 = 19 - (k % 2) * 3;
            c.rect_fill(x0, y, x1, y + 1, solid(s(k % 2 ? "mist.1" : "mist.0")));
        }
        break;
    }
    return c;
}

Canvas mood(const Studio& s, int code) {
    static const char* kFace[] = {"", "lilac.1", "sky.day", "cloth.1", "mint.1", "glow.2"};
    static const char* kShade[] = {"", "lilac.0", "sky.day.1", "cloth.2", "mint.0", "glow.1"};
    Canvas c = plate(s);
    lay(c, s, [&](Canvas& L) {
        L.disc(12, 12, 8.5, [&](int x, int y) { return x + y > 29 ? s(kShade[code]) : s(kFace[code]); });
    });
    const uint8_t ink = s("night.ink");
    // eyes
    if (code == 5) {
        c.line(7.5, 10.5, 9, 9, solid(ink)); c.line(9, 9, 10.5, 10.5, solid(ink));
        c.line(13.5, 10.5, 15, 9, solid(ink)); c.line(15, 9, 16.5, 10.5, solid(ink));
    } else {
        c.rect_fill(8, 9, 9, 10, solid(ink));
        c.rect_fill(15, 9, 16, 10, solid(ink));
    }
    // mouth: from a deep frown to a wide smile
    switch (code) {
    case 1:
        c.line(8, 17.5, 12, 14.5, solid(ink), 1.3); c.line(12, 14.5, 16, 17.5, solid(ink), 1.3);
        c.put(7, 12, s("sky.day")); c.put(7, 13, s("sky.day"));  // a tear
        break;
    case 2: c.line(8.5, 16.5, 12, 15, solid(ink), 1.2); c.line(12, 15, 15.5, 16.5, solid(ink), 1.2); break;
    case 3: c.hline(9, 15, 15, solid(ink)); break;
    case 4: c.line(8.5, 14.5, 12, 16.5, solid(ink), 1.2); c.line(12, 16.5, 15.5, 14.5, solid(ink), 1.2); break;
    case 5:
        c.poly({{7.5, 13.5}, {16.5, 13.5}, {12, 18.5}}, solid(s("mouth")));
        c.hline(8, 16, 13, solid(ink));
        c.put(6, 13, s("blush")); c.put(17, 13, s("blush"));
        break;
    }
    return c;
}

#define MB_WEATHER(n) AddPicture{{"WEATHER" #n ".ZIC", kW, kH, true, false, "weather and mood pickers, editor status strip", \
                                  [](const Studio& s) { return weather(s, n); }}}
#define MB_MOOD(n) AddPicture{{"MOOD" #n ".ZIC", kW, kH, true, false, "weather and mood pickers, editor status strip", \
                               [](const Studio& s) { return mood(s, n); }}}
AddPicture day_icons[] = {MB_WEATHER(1), MB_WEATHER(2), MB_WEATHER(3), MB_WEATHER(4), MB_WEATHER(5), MB_WEATHER(6),
                          MB_WEATHER(7), MB_MOOD(1),    MB_MOOD(2),    MB_MOOD(3),    MB_MOOD(4),    MB_MOOD(5)};
#undef MB_WEATHER
#undef MB_MOOD

}  // namespace
}  // namespace pic
