// Plain text files: writing, reading with the line rules, the two menu commands.
#include "diary/textfile.h"

#include <cstdio>

#include "config/password.h"
#include "diary/entry.h"
#include "platform/dos.h"
#include "platform/encoding.h"
#include "platform/hangul.h"
#include "platform/johab.h"
#include "sound/effects.h"
#include "ui/boxes.h"

namespace {
// More than the line table can take from any file, whatever its encoding.
constexpr size_t kTextReadMax = 256 * 1024;

// Reads at most kTextReadMax bytes; false when the file cannot be opened or read.
bool read_text_file(const char* path, std::string& raw, bool& cut) {
    FILE* f = dos::open(path, "rb");
    if (!f) return false;
    raw.assign(kTextReadMax + 1, 0);
    size_t n = std::fread(raw.data(), 1, raw.size(), f);
    bool bad = std::ferror(f);
    std::fclose(f);
    if (bad) return false;
    cut = n > kTextReadMax;
    raw.resize(cut ? kTextReadMax : n);
    return true;
}

}  // namespace

std::string text_image() {
    std::string out;
    int n = line_count();
    // The empty last line is the one the reader makes after the last line
    // break; writing it would add an empty line at every save and load.
    if (n > 0 && QD_Line[n - 1][0] == 0) --n;
    out.reserve(size_t(n) * (kLineMax + 2));
    for (int i = 0; i < n; ++i) {
        out.append(QD_Line[i]);
        out.append("\r\n", 2);
    }
    return out;
}

int SaveText(const char* path) {
    std::string bytes = text_image();
    if (dos::write_file_atomic(path, bytes.data(), bytes.size()) == 0) return 0;
    file_error_box("Error opening file.", J("  글을 저장하지 못했습니다. 글은 그대로 있어요."));
    return -1;
}

std::string text_as_johab(std::string raw, bool cut) {
    size_t eof = raw.find('\x1A');
    if (eof != std::string::npos) {
        raw.resize(eof);
        cut = false;
    }
    std::string s;
    s.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
        s.push_back(raw[i]);
    }
    return johab::any_to_johab(s, cut);
}

void text_parse(const std::string& t) {
    ReSay();
    size_t pos = 0;
    for (int slot = 0; slot < kMaxLines; ++slot) {
        char* buf = new char[kLineBuf];
        int n = 0;
        bool last = false, full = true;
        bool trail = false;  // the next byte is the second of a two-byte character
        while (n < kLineMax) {
            if (pos >= t.size()) { last = true; full = false; break; }
            unsigned char c = static_cast<unsigned char>(t[pos++]);
            if (c == '\n') { full = false; break; }
            if (c == '\r') {
                // CR LF was made LF before; a CR left ends the line, and takes an
                // LF right after it along (CR CR LF), nothing else.
                if (pos < t.size() && t[pos] == '\n') ++pos;
                full = false;
                break;
            }
            if (c == 0xFF) { last = true; full = false; break; }
            if (c == '\t') {
                // Six spaces, as far as the line has room.
                for (int k = 0; k < 6 && n < kLineMax; ++k) buf[n++] = ' ';
                trail = false;
                continue;
            }
            const bool lead = !trail && johab::is_lead(c);
            // A two-byte character that no longer fits goes whole to the next line.
            if (lead && n == kLineMax - 1 && pos < t.size() && t[pos] != '\n' && t[pos] != '\r') {
                --pos;
                break;
            }
            trail = lead;
            buf[n++] = char(c);
        }
        buf[n] = 0;
        // A full line's own line break ends it, instead of making an empty line.
        if (full) {
            if (pos < t.size() && (t[pos] == '\n' || t[pos] == '\r'))
                pos += t[pos] == '\r' && pos + 1 < t.size() && t[pos + 1] == '\n' ? 2 : 1;
            else if (pos >= t.size() || static_cast<unsigned char>(t[pos]) == 0xFF) last = true;
        }
        QD_Line[slot] = buf;
        if (last) break;
    }
}

int LoadText(const char* path) {
    std::string raw;
    bool cut = false;
    if (!read_text_file(path, raw, cut)) {
        file_error_box("Error opening file.", J("  파일을 읽지 못했습니다. 글은 그대로 있어요."));
        return -1;
    }
    text_parse(text_as_johab(std::move(raw), cut));
    return 0;
}

void Master_Of_Puppets(int mode) {
    install_empty_hooks();
    int back = _CW->backcolor;
    _CW->backcolor = 244;
    _CW->forecolor = 15;
    SavedRegion r = region_save(150, 250, 470, 298);
    hsolidbarpxy(150, 250, 470, 298, 244);
    qdbar1(150, 250, 470, 298, 4, 164);
    qdbar2(155, 255, 465, 273, 247);
    hputspxy(158, 257, J(" 저장할 텍스트 파일명을 입력해주세요. "));
    hsetoutputmode(_putfont16);
    char name[64] = "NONAME.TXT";
    hgotopxy(158, 276);
    hgetln_file_name(name, 12);
    sound_choice();
    SaveText(name);
    region_restore(r);
    hsetoutputmode(_putORfont16);
    _CW->backcolor = back;
}
