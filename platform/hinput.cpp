// Keyboard input: hgetch and the one-line editor hgetln with Hangul composition.
#include "hinput.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "hangul.h"
#include "hinput_automaton.h"
#include "host.h"
#include "johab.h"
#include "keycodes.h"
#include "screen.h"

namespace {
using hinput::automaton;

constexpr int kInsertKey = keycode::Ins;

bool is_toggle(const host::KeyEvent& ev) { return ev.hanyeong || (ev.code == ' ' && (ev.mods & host::kShift)); }
bool is_typed(const host::KeyEvent& ev) {
    return ev.code >= 32 && ev.code < 127 && !(ev.mods & (host::kCtrl | host::kAlt));
}
// The key libhangul is fed: the US character with Shift, Caps Lock left out.
int layout_key(const host::KeyEvent& ev) { return ev.ascii ? ev.ascii : ev.code; }
bool composes(const host::KeyEvent& ev) {
    int a = layout_key(ev);
    return _hangulmode && is_typed(ev) && a > 32 && a < 127;
}

void toggle_hangul() {
    _hangulmode = !_hangulmode;
    if (_hookhangulmodetoggle) _hookhangulmodetoggle(_hangulmode != 0);
}

size_t char_len(const std::string& s, size_t i) {
    return static_cast<unsigned char>(s[i]) >= 0x80 && i + 1 < s.size() ? 2 : 1;
}
size_t prev_char(const std::string& s, size_t cur) {
    size_t i = 0, p = 0;
    while (i < cur) { p = i; i += char_len(s, i); }
    return p;
}
bool blank_at(const std::string& s, size_t i) { return i < s.size() && s[i] == ' '; }
// True when `t` is one Hangul syllable with a final consonant.
bool has_final(const std::string& t) {
    if (t.size() != 2) return false;
    uint32_t cp = johab::to_unicode(uint16_t(static_cast<unsigned char>(t[0]) << 8 | static_cast<unsigned char>(t[1])));
    return cp >= 0xAC00 && cp <= 0xD7A3 && (cp - 0xAC00) % 28 != 0;
}

// `t` put into `line` at byte `at`, inserted or over the characters there. Blanks
// at the end of the line, after the new text, give way when the result is too long.
bool place(std::string& out, const std::string& line, size_t at, const std::string& t, bool insert, size_t max) {
    std::string r = line.substr(0, at) + t;
    size_t rest = at;
    if (!insert) {
        while (rest < line.size() && rest - at < t.size()) rest += char_len(line, rest);
        if (rest - at > t.size()) r.append(rest - at - t.size(), ' ');
    }
    r.append(line, rest, std::string::npos);
    size_t keep = at + t.size();
    while (r.size() > max && r.size() > keep && r.back() == ' ') r.pop_back();
    if (r.size() > max) return false;
    out = std::move(r);
    return true;
}

// What the line cannot show as a character becomes a blank.
std::string shown_form(std::string s) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) { ++i; continue; }
        if (i + 1 >= s.size()) { s[i] = ' '; break; }
        if (!johab::to_unicode(uint16_t(c << 8 | static_cast<unsigned char>(s[i + 1])))) s[i] = s[i + 1] = ' ';
        i += 2;
    }
    return s;
}

class LineInput {
public:
    LineInput(char* buf, int max) : buf_(buf), max_(size_t(std::max(max, 0))) {
        size_t n = strnlen(buf, max_);
        orig_.assign(buf, n);
        orig_end_ = buf[n];
        line_ = shown_ = shown_form(orig_);
        cur_ = line_.find_last_not_of(' ') == std::string::npos ? 0 : line_.find_last_not_of(' ') + 1;
        if (_startcursor >= 0) {
            // a cursor asked for: on a character's first byte, within the line
            size_t want = std::min(size_t(_startcursor), line_.size());
            cur_ = 0;
            while (cur_ < want) cur_ += char_len(line_, cur_);
            _startcursor = -1;
        }
        x0_ = hwherepx();
        y0_ = hwherepy();
        cells_ = int(max_) + 2;
        bg_.resize(himagesize(0, 0, cells_ * 8 - 1, 15));
        hgetimage(x0_, y0_, x0_ + cells_ * 8 - 1, y0_ + 15, bg_.data());
    }

    int run();

private:
    void finish();
    void show(const std::string& s) {
        shown_ = s;
        std::memcpy(buf_, shown_.data(), shown_.size());
        buf_[shown_.size()] = 0;
    }
    void type(const host::KeyEvent& ev);
    bool edit(int code);
    void draw(bool cursor);
    void put_bg(int from, int to);
    bool hanja();
    int paste(int key);
    int one_line_paste(const std::string& utf8);
    void back_to_start() { hgotopxy(x0_, y0_); }

    char* buf_;
    size_t max_;
    std::string orig_;
    char orig_end_;
    std::string line_;   // finished text
    std::string shown_;  // with the syllable under composition at cur_
    size_t cur_ = 0;
    int x0_, y0_, cells_;
    int drawn_ = 0;      // pixels drawn from x0_
    std::vector<uint8_t> bg_;
};

void LineInput::finish() {
    auto& a = automaton();
    if (!a.composing()) return;
    cur_ += a.preedit().size();
    line_ = shown_;
    a.clear();
}

void LineInput::type(const host::KeyEvent& ev) {
    auto& a = automaton();
    bool ins = _insertmode != 0;
    if (!composes(ev)) {
        finish();
        std::string t(1, char(ev.code)), out;
        if (place(out, line_, cur_, t, ins, max_)) { line_ = out; ++cur_; show(line_); }
        return;
    }
    if (a.stale()) finish();
    hinput::Step s = a.try_key(layout_key(ev));
    // At the end of a full field a syllable with a final is done: the consonant that
    // would begin the next syllable (and in 2-set first joins the final) has no room.
    if (a.composing() && s.used && s.commit.empty() && has_final(a.preedit())) {
        std::string probe;
        if (!place(probe, line_, cur_, a.preedit() + "  ", ins, max_)) return;
    }
    std::string text = s.commit;
    if (!s.used) text += char(ev.code);
    std::string l1, out;
    if (!place(l1, line_, cur_, text, ins, max_)) return;  // no room: the key is refused
    size_t c1 = cur_ + text.size();
    if (!place(out, l1, c1, s.preedit, ins, max_)) return;
    line_ = l1;
    cur_ = c1;
    a.take(s);
    show(a.composing() ? out : line_);
}

bool LineInput::edit(int k) {
    if (k == 0) return false;
    const std::string& s = line_;
    auto left_blank = [&] { return cur_ > 0 && s[prev_char(s, cur_)] == ' '; };
    if (k == _key.leftchar) { cur_ = prev_char(s, cur_); }
    else if (k == _key.rightchar) { if (cur_ < s.size()) cur_ += char_len(s, cur_); }
    else if (k == _key.leftword) {
        while (left_blank()) cur_ = prev_char(s, cur_);
        while (cur_ > 0 && !left_blank()) cur_ = prev_char(s, cur_);
    } else if (k == _key.rightword) {
        while (cur_ < s.size() && !blank_at(s, cur_)) cur_ += char_len(s, cur_);
        while (blank_at(s, cur_)) ++cur_;
    } else if (k == _key.linebegin || k == _key.leftfield) { cur_ = 0; }
    else if (k == _key.lineend) {
        size_t e = s.find_last_not_of(' ');
        cur_ = e == std::string::npos ? 0 : e + 1;
    } else if (k == _key.rightfield) { cur_ = s.size(); }
    else if (k == _key.delleft) {
        if (cur_ > 0) { size_t p = prev_char(s, cur_); line_.erase(p, cur_ - p); cur_ = p; }
    } else if (k == _key.delchar) {
        if (cur_ < s.size()) line_.erase(cur_, char_len(s, cur_));
    } else if (k == _key.delword) {
        size_t e = cur_;
        while (e < s.size() && !blank_at(s, e)) e += char_len(s, e);
        while (blank_at(s, e)) ++e;
        line_.erase(cur_, e - cur_);
    } else if (k == _key.delafter) { line_.resize(cur_); }
    else if (k == _key.delline) { line_.clear(); cur_ = 0; }
    else return false;
    show(line_);
    return true;
}

void LineInput::put_bg(int from, int to) {
    int w = cells_ * 8;
    from = std::max(from, 0);
    to = std::min(to, w);
    int ww = _CW->x2 - _CW->x1 + 1, wh = _CW->y2 - _CW->y1 + 1;
    for (int r = 0; r < 16; ++r) {
        int y = y0_ + r;
        if (y < 0 || y >= wh) continue;
        for (int x = from; x < to; ++x) {
            int sx = x0_ + x;
            if (sx >= 0 && sx < ww) screen::pixels[_CW->y1 + y][_CW->x1 + sx] = bg_[4 + size_t(r) * size_t(w) + size_t(x)];
        }
    }
    screen::touch_rows(_CW->y1 + std::max(y0_, 0), _CW->y1 + std::min(y0_ + 16, wh));
}

void LineInput::draw(bool cursor) {
    bool opaque = hgetoutputmode() == _putfont16;
    int field = int(max_) * 8, end = int(shown_.size()) * 8;
    if (!opaque) put_bg(0, drawn_);
    for (size_t i = 0; i < shown_.size();)
        i += size_t(hdrawchar(x0_ + int(i) * 8, y0_, shown_.data() + i, shown_.size() - i));
    if (opaque && drawn_ > end) {
        if (end < field) hclrscrpxy(x0_ + end, y0_, x0_ + std::min(drawn_, field) - 1, y0_ + 15);
        put_bg(std::max(end, field), drawn_);
    }
    drawn_ = end;
    if (!cursor) return;
    auto& a = automaton();
    int w = 8;
    bool blank = true;
    if (a.composing() && !a.preedit().empty()) {
        w = static_cast<unsigned char>(a.preedit()[0]) >= 0x80 ? 16 : 8;
        blank = false;
    } else if (cur_ < shown_.size()) {
        w = int(char_len(shown_, cur_)) * 8;
        blank = shown_[cur_] == ' ';
    }
    int cx = x0_ + int(cur_) * 8;
    int ww = _CW->x2 - _CW->x1 + 1, wh = _CW->y2 - _CW->y1 + 1;
    if (cx < 0 || y0_ < 0 || cx + w > ww || y0_ + 16 > wh) return;
    hdrawcursor(_CW->x1 + cx, _CW->y1 + y0_, w, blank);
    drawn_ = std::max(drawn_, int(cur_) * 8 + w);
}

// The Hanja key: the hook gets the line and the cursor.
bool LineInput::hanja() {
    if (!_hookhanja) return false;
    finish();
    show(line_);
    draw(false);
    back_to_start();
    std::string l = line_;
    size_t c = cur_;
    if (_hookhanja(l, c, max_) && l.size() <= max_) {
        line_ = shown_form(l);
        cur_ = std::min(c, line_.size());
        show(line_);
    }
    back_to_start();
    return true;
}

// The clipboard's text at the cursor: through the hook, or its first line cut to
// the room left. Returns a key that ends the input, or 0.
int LineInput::paste(int key) {
    finish();
    show(line_);
    std::string utf8 = host::get().clipboard(key == keycode::MiddlePaste);
    if (_hookpaste) {
        draw(false);
        back_to_start();
        std::string l = line_;
        size_t c = cur_;
        int r = _hookpaste(l, c, max_, utf8);
        if (r < 0) return one_line_paste(utf8);  // the hook leaves it to the line
        if (l.size() <= max_) {
            line_ = shown_form(l);
            cur_ = std::min(c, line_.size());
            show(line_);
        }
        back_to_start();
        return r;
    }
    return one_line_paste(utf8);
}

int LineInput::one_line_paste(const std::string& utf8) {
    std::string t = johab::from_utf8(utf8.substr(0, utf8.find_first_of("\r\n")));
    for (char& ch : t)
        if (static_cast<unsigned char>(ch) < 32) ch = ' ';
    std::string out;
    // As much of it as the field has room for, never half a character.
    while (!t.empty() && !place(out, line_, cur_, t, _insertmode != 0, max_)) t.resize(prev_char(t, t.size()));
    if (!t.empty()) {
        line_ = out;
        cur_ += t.size();
        show(line_);
    }
    return 0;
}

int LineInput::run() {
    auto& a = automaton();
    a.clear();
    show(line_);
    if (_allowinitialcall) {
        if (_hookinsertmodetoggle) _hookinsertmodetoggle(_insertmode != 0);
        if (_hookhangulmodetoggle) _hookhangulmodetoggle(_hangulmode != 0);
        if (_hookhgetln) _hookhgetln(nullptr);
        back_to_start();
    }
    for (;;) {
        draw(true);
        host::KeyEvent ev;
        dos::read_key(ev);
        int k = ev.code;
        if (is_toggle(ev)) {
            finish();
            toggle_hangul();
            back_to_start();
            continue;
        }
        if (k == kInsertKey) {
            finish();
            _insertmode = !_insertmode;
            if (_hookinsertmodetoggle) _hookinsertmodetoggle(_insertmode != 0);
            back_to_start();
            continue;
        }
        if (k && k == _key.delleft && a.composing()) {
            hinput::Step s = a.backspace();
            a.take(s);
            std::string out;
            place(out, line_, cur_, a.preedit(), _insertmode != 0, max_);  // never longer than before
            show(a.composing() ? out : line_);
            continue;
        }
        if ((k == keycode::Hanja || k == keycode::F9) && hanja()) continue;
        if (k == keycode::ctrl('V') || k == keycode::ShiftIns || k == keycode::MiddlePaste) {
            int end = paste(k);
            if (!end) continue;
            k = end;
        }
        if (k != _key.enter && k != _key.cancel) {
            if (is_typed(ev)) { type(ev); continue; }
            finish();
            if (edit(k)) continue;
        }
        finish();
        show(line_);
        draw(true);
        if (_hookhgetln) _hookhgetln(&k);
        back_to_start();
        if (k == _key.enter || k == _key.cancel) {
            if (k == _key.cancel) {
                std::memcpy(buf_, orig_.data(), orig_.size());
                buf_[orig_.size()] = orig_end_;
                shown_ = shown_form(orig_);
            }
            draw(false);
            return k;
        }
    }
}

std::deque<int> g_out;  // hgetch's bytes still to give

void queue_text(const std::string& s) {
    for (char c : s) g_out.push_back(static_cast<unsigned char>(c));
}
}  // namespace

int hgetch() {
    auto& a = automaton();
    while (g_out.empty()) {
        host::KeyEvent ev;
        dos::read_key(ev);
        if (is_toggle(ev)) {
            queue_text(a.preedit());
            a.clear();
            toggle_hangul();
            continue;
        }
        if (composes(ev)) {
            if (a.stale()) { queue_text(a.preedit()); a.clear(); }
            hinput::Step s = a.try_key(layout_key(ev));
            a.take(s);
            queue_text(s.commit);
            if (!s.used) g_out.push_back(ev.code);
            continue;
        }
        if (ev.code && ev.code == _key.delleft && a.composing()) {
            a.take(a.backspace());
            continue;
        }
        queue_text(a.preedit());
        a.clear();
        if (ev.code > 0xFF) {
            g_out.push_back(0);
            g_out.push_back(keycode::scan_of(ev.code));
        } else {
            g_out.push_back(ev.code);
        }
    }
    int c = g_out.front();
    g_out.pop_front();
    return c;
}

int hgetln(char* buf, int max) {
    if (!buf) return -1;
    LineInput in(buf, max);
    return in.run();
}

void hinput::reset() {
    state = State{};
    state.alpha2hantbl = _alpha2hantbl2;
    g_out.clear();
    automaton().clear();
}
