// Picture file encoders: 8-bit RLE PCX with its palette, the 50 x 50 KVA
// sprite format, and RGB PNG for review sheets.
#pragma once

#include "canvas.h"

#include <cstdint>
#include <string>
#include <vector>

namespace art {

// Version 5, 8 bits, one plane, RLE, even bytes per line, 0x0C and 768 palette bytes.
std::vector<uint8_t> encode_pcx(const Canvas& c, const uint8_t palette[768]);
// 2,500 little-endian 16-bit values, column by column (x * 50 + y). The canvas must be 50 x 50.
std::vector<uint8_t> encode_kva(const Canvas& c);
Canvas decode_kva(const std::vector<uint8_t>& bytes);
// rgb holds w * h * 3 bytes. Fails the tool on error.
void write_png(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb);

}  // namespace art
