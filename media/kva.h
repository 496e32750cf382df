// KVA images: 50 x 50 palette indices kept column by column as 16-bit
// little-endian values (5000 bytes, no header), drawn as sprites with one
// colour left out.
#pragma once

#include <cstdint>

inline constexpr int kKvaSize = 50;
inline constexpr int kKvaBytes = kKvaSize * kKvaSize * 2;

namespace images {
// The images' state: the one image buffer, indexed [column][row].
struct State {
    int16_t qd_shape[kKvaSize][kKvaSize] = {};
};
// The state as the last load left it (tests).
const State& state();
}  // namespace images

// Reads the file (diary home first, then the data folder) into qd_shape. A file
// that cannot be opened or holds fewer than 5000 bytes ends the program (code 1).
void Load_Image_From_KVA(const char* name);
// Draws qd_shape at (cpx, cpy) in the current window, leaving out `stencil`.
void Put_QD_Sprite_Image(int cpx, int cpy, int stencil);
// Loads the file and draws it: the two above in one.
void View_KVA_Sprite_Image(int px, int py, int stencil, const char* fname);
