// Pieces shared by the picture sources: the night sky with its moon and
// stars, ridges, bevelled panels, text with outlines, and the two characters.
#pragma once

#include "studio.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pic {

using namespace art;

// Small deterministic random source, so every build draws the same picture.
struct Rng {
    uint32_t s;
    explicit Rng(uint32_t seed) : s(seed * 2654435761u + 12345u) {}
    uint32_t next() { s ^= s << 13; s ^= s >> 17; s ^= s << 5; return s; }
    double uni() { return (next() >> 8) / double(1u << 24); }
    int range(int lo, int hi) { return lo + int(next() % uint32_t(hi - lo + 1)); }
};

// Night sky over rows y0..y1; v runs from v0 at the top to v1 at the bottom
// along the sky ramp (0 zenith, 1 horizon glow).
void night_sky(Canvas& c, const Studio& s, int y0, int y1, double v0, double v1);
// Glow round a moon and a faint ring at ring_r (the moon halo), over what is drawn.
void moon_halo(Canvas& c, const Studio& s, double cx, double cy, double r, double ring_r, double ring_w,
               double strength = 1.0);
// A full moon lit from the upper left, with soft maria.
void full_moon(Canvas& c, const Studio& s, double cx, double cy, double r);
// A crescent: the lit disc minus a disc shifted by (ox, oy) times r.
void crescent(Canvas& c, const Studio& s, double cx, double cy, double r, double ox, double oy,
              const std::vector<uint8_t>& ramp);

enum class StarKind { Dot, Small, Cross, Sparkle };
void star(Canvas& c, const Studio& s, int x, int y, StarKind k);
// count stars in the box, denser near the top; keep(x, y) false leaves a spot free.
void starfield(Canvas& c, const Studio& s, uint32_t seed, int x0, int y0, int x1, int y1, int count,
               const std::function<bool(int, int)>& keep);

// A ridge top line: base height plus a few waves, one value per column.
std::vector<double> ridge_line(int w, double base, std::vector<std::pair<double, double>> waves, double phase);
// Fills below the top line with the ramp from rim (index last) down to the body.
void ridge(Canvas& c, const std::vector<double>& top, int bottom, const std::vector<uint8_t>& body, uint8_t rim,
           double rim_light_x = -1);

// Raised panel like the program's boxes: fill, lit top-left, dark bottom-right.
void panel(Canvas& c, int x0, int y0, int x1, int y1, uint8_t fill, uint8_t lit, uint8_t dark);

// Text with an outline of `ow` pixels, its top-left at (x, y).
void outlined_text(Canvas& c, const Mask& m, int x, int y, const Ink& fill, uint8_t outline, int ow);
// Width of a text when rendered.
int text_width(const Font& f, const std::string& utf8, int px, int tracking = 0);
// Text centred on cx with its top at y; returns the left x used.
int centred_text(Canvas& c, const Font& f, const std::string& utf8, int px, int cx, int y, const Ink& ink,
                 int tracking = 0);

// The helper (도우미 누나): head and shoulders with its centre of the face at
// (cx, cy); eyes: 1 open ... 5 almost shut, 6 shut, 7 shut and smiling.
void helper_bust(Canvas& c, const Studio& s, int cx, int cy, int eyes);

// The maker: head and shoulders, face centre at (cx, cy), scale 1 for the
// about picture; wink shows the right eye shut.
void maker_bust(Canvas& c, const Studio& s, int cx, int cy, bool wink);

}  // namespace pic
