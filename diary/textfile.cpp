// Plain text files: writing, reading with the line rules, the two menu commands.
#include "diary/textfile.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "config/password.h"
#include "diary/entry.h"
#include "diary/own_files.h"
#include "platform/crypto.h"
#include "platform/dos.h"
#include "platform/encoding.h"
#include "platform/hangul.h"
#include "platform/johab.h"
#include "platform/owned.h"
#include "platform/palette.h"
#include "sound/effects.h"
#include "ui/boxes.h"
#include "ui/choice.h"

namespace {
// More than the line table can take from any file, whatever its encoding.
constexpr size_t kTextReadMax = 256 * 1024;

// The lines of a piece of text: its line breaks, and a last line without one.
size_t lines_in(std::string_view s) {
    size_t n = size_t(std::count(s.begin(), s.end(), '\n'));
    return n + (!s.empty() && s.back() != '\n');
}

// Reads at most kTextReadMax bytes; false when the file cannot be opened or read.
// The rest of a longer file is read only to count it into `left`. A text the
// program put aside itself (sealed in an encrypted diary) is opened first.
bool read_text_file(const char* path, std::string& raw, bool& cut, TextLeft& left) {
    std::string sealed;
    if (dos::read_path(dos::resolve(path), sealed, crypto::kSealOverhead) && crypto::is_sealed(sealed)) {
        if (owned::read(path, raw) != owned::Read::Ok) return false;
        cut = raw.size() > kTextReadMax;
        if (cut) {
            std::string_view rest(raw.data() + kTextReadMax, raw.size() - kTextReadMax);
            left.bytes += rest.size();
            left.lines += lines_in(rest);
            if (raw[kTextReadMax - 1] != '\n' && left.lines > 0) --left.lines;
            raw.resize(kTextReadMax);
        }
        return true;
    }
    FILE* f = dos::open(path, "rb");
    if (!f) return false;
    raw.assign(kTextReadMax + 1, 0);
    size_t n = std::fread(raw.data(), 1, raw.size(), f);
    cut = n > kTextReadMax;
    if (cut) {
        // The byte read past the limit begins the rest.
        std::string rest(1, raw[kTextReadMax]);
        char chunk[65536];
        bool mid_line = raw[kTextReadMax] != '\n';
        left.lines += raw[kTextReadMax] == '\n';
        left.bytes += 1;
        for (size_t k; (k = std::fread(chunk, 1, sizeof chunk, f)) > 0;) {
            std::string_view c(chunk, k);
            left.bytes += k;
            left.lines += size_t(std::count(c.begin(), c.end(), '\n'));
            mid_line = c.back() != '\n';
        }
        left.lines += mid_line;
        // A line the limit cut in two is one line, counted with the text before the limit.
        if (raw[kTextReadMax - 1] != '\n' && left.lines > 0) --left.lines;
    }
    bool bad = std::ferror(f);
    std::fclose(f);
    if (bad) return false;
    raw.resize(cut ? kTextReadMax : n);
    return true;
}

}  // namespace

std::string text_image(const EntryFile& e) {
    std::string out;
    size_t n = e.lines.size();
    // The empty last line is the one the reader makes after the last line
    // break; writing it would add an empty line at every save and load.
    if (n > 0 && e.lines[n - 1].c_str()[0] == 0) --n;
    out.reserve(n * (kLineMax + 2));
    for (size_t i = 0; i < n; ++i) {
        out.append(e.lines[i].c_str());
        out.append("\r\n", 2);
    }
    return out;
}

int SaveText(const char* path, const Page& page) {
    std::string bytes = text_image(page.value());
    if (dos::write_file_atomic(path, bytes.data(), bytes.size()) == 0) return 0;
    file_error_box("Error opening file.", J("  글을 저장하지 못했습니다. 글은 그대로 있어요."));
    return -1;
}

std::string text_as_johab(std::string raw, bool cut, TextLeft* left, size_t* unheld) {
    size_t eof = raw.find('\x1A');
    if (eof != std::string::npos) {
        // One end mark as the last byte is the DOS way to end a text; anything
        // after it is text that is not read.
        if (left && eof + 1 < raw.size()) {
            left->bytes += raw.size() - eof;
            left->lines += lines_in(std::string_view(raw).substr(eof));
        }
        raw.resize(eof);
        cut = false;
    }
    std::string s;
    s.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
        s.push_back(raw[i]);
    }
    return johab::any_to_johab(s, cut, unheld);
}

TextLeft text_parse(const std::string& t) {
    ReSay();
    TextLeft left;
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
            if (c == 0xFF) {
                // The end of the text: the byte and what follows are not read.
                left.bytes += t.size() - (pos - 1);
                left.lines += lines_in(std::string_view(t).substr(pos - 1));
                last = true;
                full = false;
                break;
            }
            if (c == 0) {  // a line cannot hold it; the rest of the line can
                ++left.bytes;
                continue;
            }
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
        if (last) return left;
    }
    // The table is full: what follows is not read.
    if (pos < t.size()) {
        left.bytes += t.size() - pos;
        left.lines += lines_in(std::string_view(t).substr(pos));
    }
    return left;
}

int text_load(const char* path, TextLeft& left) {
    left = TextLeft{};
    std::string raw;
    bool cut = false;
    if (!read_text_file(path, raw, cut, left)) return -1;
    TextLeft in_text = text_parse(text_as_johab(std::move(raw), cut, &left));
    left.lines += in_text.lines;
    left.bytes += in_text.bytes;
    return 0;
}

std::string text_tabs_as_blanks(const std::string& in) {
    std::string l;
    l.reserve(in.size());
    for (char c : in) {
        if (c == '\t') l.append(6, ' ');
        else l.push_back(c);
    }
    return l;
}

void text_cut_line(const std::string& in, std::vector<std::string>& out, bool tabs) {
    // a CR cannot stand inside an entry's line
    std::string l;
    l.reserve(in.size());
    for (char c : tabs ? text_tabs_as_blanks(in) : in)
        if (c != '\r') l.push_back(c);
    size_t p = 0;
    do {
        size_t n = 0, space = 0;
        while (p + n < l.size()) {
            size_t len = johab::is_lead(static_cast<unsigned char>(l[p + n])) && p + n + 1 < l.size() ? 2 : 1;
            if (n + len > size_t(kLineMax)) break;
            n += len;
            if (l[p + n - 1] == ' ' && len == 1) space = n;
        }
        if (p + n < l.size() && space > 0) n = space;
        out.push_back(l.substr(p, n));
        p += n;
    } while (p < l.size());
}

int LoadText(const char* path) {
    TextLeft left;
    if (text_load(path, left) != 0) {
        file_error_box("Error opening file.", J("  파일을 읽지 못했습니다. 글은 그대로 있어요."));
        return -1;
    }
    if (left.bytes > 0) {
        char told[96];
        std::snprintf(told, sizeof told, JF("%zu줄, %zu바이트는 읽지 못했어요.", left.lines, left.bytes));
        file_error_box(told, J("  같은 이름으로 저장하면 그 부분이 없어져요."));
    }
    return 0;
}

bool may_write_text(const char* path) {
    if (is_own_file(path)) {
        file_error_box(J("그 이름은 일기장이 쓰는 파일이에요."), J("  글은 저장하지 않았어요. 다른 이름을 쓰세요."));
        return false;
    }
    if (!dos::exists(path)) return true;
    window_t kept = *_CW;
    int mode = hgetoutputmode();
    hwindowpxy(0, 0, 800, 600);
    SavedRegion r = region_save(120, 200, 515, 268);
    box_semi_pro(120, 200);
    _CW->forecolor = colour::white;
    // the name as typed (Johab), without its folders
    std::string typed = path;
    typed = typed.substr(typed.find_last_of("/\\") + 1);
    char line[96];
    std::snprintf(line, sizeof line, JF("  %.24s 파일이 이미 있어요.", typed.c_str()));
    box_line(120, 200, 0, line);
    box_line(120, 200, 1, J("  덮어쓰면 그 파일의 글은 없어져요. 덮어쓸까요?"));
    box_line(120, 200, 2, "");
    bool yes = Choice_pull(120, 284, choice_data3) == 1;
    region_restore(r);
    hwindowpxy(kept.x1, kept.y1, kept.x2, kept.y2);
    *_CW = kept;
    hsetoutputmode(mode);
    return yes;
}

void Master_Of_Puppets(int mode) {
    install_empty_hooks();
    int back = _CW->backcolor;
    _CW->backcolor = colour::dialog_fill;
    _CW->forecolor = colour::white;
    SavedRegion r = region_save(150, 250, 470, 298);
    hsolidbarpxy(150, 250, 470, 298, colour::dialog_fill);
    qdbar1(150, 250, 470, 298, 4, colour::frame);
    qdbar2(155, 255, 465, 273, colour::highlight_fill);
    hputspxy(158, 257, J(" 저장할 텍스트 파일명을 입력해주세요. "));
    hsetoutputmode(_putfont16);
    char name[64] = "NONAME.TXT";
    hgotopxy(158, 276);
    hgetln_file_name(name, 12);
    sound_choice();
    if (may_write_text(name)) SaveText(name);
    region_restore(r);
    hsetoutputmode(_putORfont16);
    _CW->backcolor = back;
}
