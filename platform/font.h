// The baked bitmap fonts (data folder, fonts/*.fnt).
#pragma once

#include <cstdint>

struct hanfont_t;
struct engfont_t;

extern hanfont_t* const _han8gd1;
extern hanfont_t* const _han8gd2;
extern hanfont_t* const _han8gd3;
extern hanfont_t* const _han8gs1;
extern hanfont_t* const _han8md1;
extern hanfont_t* const _han8md2;
extern engfont_t* const _ENGMD1_font;

namespace font {
// 32 bytes (16 rows of 16 bits, MSB left) or null when the font has no such code.
const uint8_t* han_glyph(hanfont_t* f, uint16_t johab);
// 16 bytes (16 rows of 8 bits) or null.
const uint8_t* eng_glyph(engfont_t* f, unsigned char c);
// File name of a font, e.g. "han8gd1.fnt".
const char* file_name(hanfont_t* f);
}  // namespace font
