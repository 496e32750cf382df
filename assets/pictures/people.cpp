// The helper in the title prompt and on the help screens, and the maker in
// the about and privacy screens.
#include "common.h"

#include <cmath>

namespace pic {
namespace {

// The helper as a small full figure pointing to the hint beside her.
Canvas helper_figure(const Studio& s) {
    const uint8_t key = s("transparent");
    Canvas c(50, 50, key);
    auto hair = s.ramp("hair");
    auto skin = s.ramp("skin");
    auto rose = s.ramp("rose");
    // Legs and shoes.
    c.rect_fill(12, 37, 13, 41, solid(skin[2]));
    c.rect_fill(19, 37, 20, 41, solid(skin[1]));
    c.rect_fill(10, 42, 14, 43, solid(rose[0]));
    c.rect_fill(18, 42, 22, 43, solid(rose[0]));
    // Dress.
    c.poly({{11, 24}, {22, 24}, {27, 38}, {5, 38}}, [&](int x, int y) {
        if (x > 20) return rose[0];
        if (y > 35) return rose[2];
        return rose[1];
    });
    c.hline(6, 26, 37, solid(rose[3]));
    // Arms: one at her side, one raised towards the hint.
    c.line(11, 26, 7, 33, solid(skin[2]), 2.6);
    c.line(22, 26, 31, 19, solid(skin[2]), 2.6);
    c.disc(32.5, 18, 2.2, solid(skin[3]));
    c.line(34, 17, 37, 15, solid(skin[3]), 1.2);
    // Collar.
    c.poly({{12, 24}, {16.5, 28}, {21, 24}}, solid(s("cloth.0")));
    c.put(16, 27, s("teal.1"));
    // Hair behind.
    c.ellipse(16.5, 13, 12, 12, solid(hair[1]));
    c.rect_fill(5, 13, 9, 24, solid(hair[1]));
    c.rect_fill(24, 13, 28, 24, solid(hair[0]));
    // Face.
    c.ellipse(16.5, 15.5, 9.5, 8.8, [&](int x, int y) { return x > 22 ? skin[1] : skin[2]; });
    // Fringe.
    c.shape([&](int x, int y) {
        double u = (x - 16.5) / 11.5, v = (y - 12.5) / 11.0;
        double edge = 12 + 1.5 * std::abs(std::sin((x - 16) / 2.6));
        return u * u + v * v <= 1.0 && y < edge;
    }, solid(hair[1]));
    c.hline(9, 20, 4, solid(hair[2]));
    c.hline(11, 16, 3, solid(hair[3]));
    // Eyes, mouth, cheeks.
    for (int ex : {12, 20}) {
        c.rect_fill(ex, 15, ex + 1, 17, solid(s("blue.0")));
        c.put(ex, 15, s("eyewhite"));
        c.hline(ex - 1, ex + 2, 14, solid(hair[0]));
    }
    c.hline(15, 17, 20, solid(s("mouth")));
    c.put(10, 19, s("blush")); c.put(23, 19, s("blush"));
    // Ribbon.
    c.poly({{21, 2}, {26, 5}, {21, 8}}, solid(s("teal.1")));
    c.poly({{31, 2}, {26, 5}, {31, 8}}, solid(s("teal.0")));
    c.put(26, 5, s("teal.2"));
    c.outline(key, s("deep"));
    return c;
}

// The helper on the help screens: waving, with a speech balloon.
Canvas helper_greeting(const Studio& s) {
    const int W = 244, H = 110;
    Canvas c(W, H, s("textpanel"));
    // A soft window of night sky behind her.
    c.rect_fill(4, 4, 100, H - 1, [&](int x, int y) { return ramp_at(s.ramp("sky"), 0.2 + y / 160.0, x, y); });
    starfield(c, s, 17, 6, 6, 98, 60, 40, [](int, int) { return true; });
    moon_halo(c, s, 22, 22, 8, 20, 3, 0.8);
    full_moon(c, s, 22, 22, 8);
    c.rect(3, 3, 101, H, s("frame"));
    c.rect(2, 2, 102, H, s("night.ink"));
    helper_bust(c, s, 56, 52, 7);
    // Waving hand beside her head.
    const uint8_t key = s("transparent");
    Canvas hand(W, H, key);
    hand.line(84, 76, 89, 46, solid(s("rose.1")), 7);
    hand.ellipse(89, 40, 4.6, 5.6, solid(s("skin.2")));
    for (int k = 0; k < 4; ++k) hand.line(86 + k * 2.2, 37, 85 + k * 2.6, 31 + (k == 0 || k == 3 ? 2 : 0), solid(s("skin.2")), 1.6);
    hand.line(93, 42, 96, 38, solid(s("skin.2")), 1.8);
    hand.outline(key, s("deep"));
    c.blit(hand, 0, 0, key);
    c.line(96, 30, 99, 27, solid(s("gold.3")));
    c.line(98, 35, 101, 34, solid(s("gold.3")));
    // The balloon.
    const int bx0 = 112, by0 = 10, bx1 = 238, by1 = 78;
    c.shape([&](int x, int y) {
        double u = (x - (bx0 + bx1) / 2.0) / ((bx1 - bx0) / 2.0), v = (y - (by0 + by1) / 2.0) / ((by1 - by0) / 2.0);
        return std::pow(std::abs(u), 4) + std::pow(std::abs(v), 4) <= 1.0;
    }, solid(s("paper.3")));
    c.poly({{bx0 + 8.0, by1 - 22.0}, {bx0 - 10.0, by1 - 6.0}, {bx0 + 14.0, by1 - 12.0}}, solid(s("paper.3")));
    Canvas rim(W, H, key);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (c.at(x, y) == s("paper.3")) rim.put(x, y, s("paper.3"));
    rim.outline(key, s("ink"));
    c.blit(rim, 0, 0, key);
    centred_text(c, s.gothic, "안녕하세요!", 16, (bx0 + bx1) / 2, by0 + 14, solid(s("vermilion")));
    centred_text(c, s.gothic, "무엇이 궁금하세요?", 13, (bx0 + bx1) / 2, by0 + 36, solid(s("ink")));
    centred_text(c, s.sans, "아무 키나 누르세요", 12, (bx0 + bx1) / 2 + 4, 90, solid(s("star.1")));
    star(c, s, 124, 94, StarKind::Cross);
    return c;
}

// The maker, framed by the about screen.
Canvas maker_portrait(const Studio& s) {
    const int W = 66, H = 87;
    Canvas c(W, H, s("sky.2"));
    night_sky(c, s, 0, H - 1, 0.15, 0.9);
    starfield(c, s, 41, 0, 0, W - 1, 40, 30, [](int, int) { return true; });
    crescent(c, s, 52, 15, 6, -0.45, -0.2, s.ramp("moon"));
    maker_bust(c, s, 33, 44, false);
    return c;
}

// The maker's face in a corner of the privacy screen: a wink, a finger to the lips.
Canvas maker_hush(const Studio& s) {
    const int W = 48, H = 44;
    Canvas c(W, H, s("board.plaque"));
    starfield(c, s, 43, 1, 1, W - 2, H - 2, 26, [](int, int) { return true; });
    maker_bust(c, s, 24, 25, true);
    const uint8_t key = s("transparent");
    Canvas f(W, H, key);
    f.rect_fill(23, 31, 25, 37, solid(s("skin.3")));
    f.ellipse(24.5, 41, 4.5, 3.5, solid(s("skin.2")));
    f.outline(key, s("deep"));
    c.blit(f, 0, 0, key);
    c.rect(0, 0, W - 1, H - 1, s("gold.2"));
    c.rect(1, 1, W - 2, H - 2, s("night.ink"));
    for (auto [x, y] : std::initializer_list<std::pair<int, int>>{{0, 0}, {W - 1, 0}, {0, H - 1}, {W - 1, H - 1}})
        c.put(x, y, s("gold.3"));
    return c;
}

AddPicture doumi{{"doumi.kva", 50, 50, true, true, "title prompt, beside the hint", helper_figure}};
AddPicture doumi2{{"doumi2.ets", 496, 118, false, false, "help text window at (8, 10)", helper_greeting}};
AddPicture piro{{"piro.pcx", 71, 92, false, false, "about screen frame (px + 277, py + 7)-(px + 350, py + 101)", maker_portrait}};
AddPicture norumi{{"norumi.pcx", 48, 44, false, false, "privacy screen corners and password box", maker_hush}};

}  // namespace
}  // namespace pic
