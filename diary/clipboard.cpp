#include "diary/clipboard.h"

#include <algorithm>

#include "diary/entry.h"
#include "diary/textfile.h"
#include "platform/dos.h"
#include "platform/hinput.h"
#include "platform/host.h"
#include "platform/johab.h"
#include "platform/keycodes.h"

std::string entry_text(const EntryFile& e) {
    std::string title = entry_title(e.head);
    size_t end = title.find_last_not_of(' ');
    std::string out = johab::to_utf8(end == std::string::npos ? "" : title.substr(0, end + 1)) + "\n";
    size_t n = e.lines.size();
    if (n > 0 && e.lines[n - 1].empty()) --n;
    for (size_t i = 0; i < n; ++i) out += johab::to_utf8(e.lines[i]) + "\n";
    return out;
}

void copy_page(const Page& page) { host::get().set_clipboard(entry_text(page.value())); }

int page_key(const Page& page) {
    for (;;) {
        int k = any_key();
        if (k != keycode::ctrl('C')) return k;
        copy_page(page);
    }
}

Pasted paste_into(const std::string& line, size_t at, const std::string& text, size_t room) {
    Pasted p;
    at = std::min(at, line.size());
    std::string t = johab::from_utf8(text, '?', &p.unheld);
    // the text's own lines; a control character other than a tab is a blank
    std::vector<std::string> pieces(1);
    for (size_t i = 0; i < t.size(); ++i) {
        char c = t[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
            pieces.emplace_back();
            continue;
        }
        pieces.back() += static_cast<unsigned char>(c) < 32 && c != '\t' ? ' ' : c;
    }
    pieces.front() = line.substr(0, at) + pieces.front();
    std::string rest = line.substr(at);
    rest.erase(rest.find_last_not_of(' ') + 1);
    room = std::max<size_t>(room, 1);
    for (const std::string& piece : pieces) {
        std::vector<std::string> cut;
        text_cut_line(piece, cut);
        for (std::string& c : cut) {
            if (p.lines.size() < room) p.lines.push_back(std::move(c));
            else ++p.dropped;
        }
    }
    // the rest of the line after the pasted text: on its last line when it fits
    // there, else on lines of its own, which take the place of pasted ones
    p.cursor_line = p.lines.size() - 1;
    p.cursor = p.lines.back().size();
    if (rest.empty()) return p;
    if (p.lines.back().size() + rest.size() <= size_t(kLineMax)) {
        p.lines.back() += rest;
        return p;
    }
    std::vector<std::string> tail;
    text_cut_line(rest, tail);
    while (p.lines.size() + tail.size() > room && p.lines.size() > 1) {
        p.lines.pop_back();
        ++p.dropped;
    }
    if (p.lines.size() + tail.size() > room) {
        // no room for a line more: what fits of the text goes into the line itself
        std::string before = line.substr(0, at);
        std::string first(johab::cut(pieces.front().substr(at), size_t(kLineMax) - before.size() - rest.size()));
        p.dropped = pieces.size() - (first.size() == pieces.front().size() - at ? 1 : 0);
        p.lines = {before + first + rest};
        p.cursor_line = 0;
        p.cursor = before.size() + first.size();
        return p;
    }
    p.cursor_line = p.lines.size() - 1;
    p.cursor = std::min(p.cursor, p.lines.back().size());
    for (std::string& l : tail) p.lines.push_back(std::move(l));
    return p;
}
