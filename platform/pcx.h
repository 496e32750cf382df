// 8-bit RLE PCX decoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct PcxImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // width * height palette indices, row by row
    uint8_t palette[768] = {};    // R, G, B, 0..255
};

// False for anything but a whole 8-bit, 1-plane PCX with a 256-colour palette.
bool pcx_decode(const uint8_t* data, size_t size, PcxImage& out);
bool pcx_load(const char* path, PcxImage& out);
// As pcx_load, but small pictures (up to 16384 pixels, such as the editor's status icons
// that every line draws again) stay decoded while their file keeps its size and time.
// The picture is in the keeping or in `scratch`; null when the file is no picture.
const PcxImage* pcx_load_kept(const char* path, PcxImage& scratch);
