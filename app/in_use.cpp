// The notice shown instead of the diary when another copy holds its home.
#include <algorithm>
#include <string>
#include <vector>

#include "app.h"
#include "platform/dos.h"
#include "platform/hangul.h"
#include "platform/hinput.h"
#include "platform/host.h"
#include "platform/johab.h"
#include "platform/palette.h"
#include "ui/boxes.h"

namespace app {
void in_use_notice(const std::vector<std::string>& lines, bool wait) {
    open_screen();
    hwindowpxy(0, 0, 800, 600);
    hsolidbarpxy(0, 0, 639, 479, colour::black);
    // lines longer than the screen go on in the next, broken at a blank
    constexpr size_t kCols = 74;
    std::vector<std::string> text;
    size_t widest = 0;
    for (const std::string& l : lines) {
        std::string rest = johab::from_utf8(l);
        do {
            size_t cut = rest.size();
            if (cut > kCols) {
                cut = rest.rfind(' ', kCols);
                if (cut == std::string::npos || cut == 0) {
                    // no blank: at the last whole character
                    cut = 0;
                    for (size_t i = 0; i < kCols;) {
                        size_t w = johab::is_lead(static_cast<unsigned char>(rest[i])) ? 2 : 1;
                        if (i + w > kCols) break;
                        cut = i += w;
                    }
                }
            }
            text.push_back(rest.substr(0, cut));
            rest.erase(0, cut < rest.size() && rest[cut] == ' ' ? cut + 1 : cut);
            widest = std::max(widest, text.back().size());
        } while (!rest.empty());
    }
    // as wide as the longest line, within the screen
    const int w = std::min(620, int(widest) * 8 + 40), h = int(text.size()) * 20 + 28;
    const int x = (640 - w) / 2, y = (480 - h) / 2;
    qdbar3(x, y, x + w, y + h, colour::panel_shadow);
    qdbar1(x, y, x + w, y + h, 4, colour::frame);
    hsetoutputmode(_putORfont16);
    // the lines after the first empty one (the English) in a quieter colour
    bool below = false;
    for (size_t i = 0; i < text.size(); ++i) {
        below = below || text[i].empty();
        _CW->forecolor = colour::black;
        hputspxy(x + 21, y + 15 + 20 * int(i), text[i].c_str());
        _CW->forecolor = below ? 87 : 15;
        hputspxy(x + 20, y + 14 + 20 * int(i), text[i].c_str());
    }
    host::get().present();
    if (!wait) return;
    host::set_close_handler([] { dos::exit_program(4); });
    any_key();
}
}  // namespace app
