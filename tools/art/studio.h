// What a picture source gets to draw with, and the list of pictures.
#pragma once

#include "canvas.h"
#include "palette.h"
#include "text.h"

#include <functional>
#include <string>
#include <vector>

namespace art {

struct Studio {
    const Palette& pal;
    const Font& gothic;   // bold sans
    const Font& sans;     // regular sans
    const Font& round;    // rounded bold
    const Font& serif;    // bold serif

    uint8_t operator()(const std::string& colour) const { return pal[colour]; }
    std::vector<uint8_t> ramp(const std::string& prefix) const { return pal.ramp(prefix); }
};

struct Picture {
    std::string file;     // exact file name in the data folder
    int max_w, max_h;     // the place it must fit
    bool exact;           // the place must be filled exactly
    bool kva;             // 50 x 50 sprite instead of a PCX picture
    std::string place;    // where the program shows it, for messages
    std::function<Canvas(const Studio&)> draw;
};

std::vector<Picture>& pictures();

struct AddPicture {
    explicit AddPicture(Picture p) { pictures().push_back(std::move(p)); }
};

}  // namespace art
