#include "hinput_automaton.h"

#include <hangul.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "dos.h"
#include "hinput_state.h"
#include "johab.h"

namespace {
constexpr const char* kFile389 = "hangul-keyboard-389.xml";
const alpha2han_t t2{"2", nullptr, true};
const alpha2han_t t389{"mb389", kFile389, false};
const alpha2han_t t390{"39", nullptr, false};

HangulInputContext* g_ic = nullptr;
bool g_have389 = false;

enum Kind : unsigned char { kUnknown, kOther, kInitial, kMedial, kFinal };
Kind g_kinds[3][128];

void init() {
    if (g_ic) return;
    hangul_init();
    // The 3-set 389 layout is a keyboard file of the data folder.
    const std::string path = dos::data_dir() + "/keyboards/" + kFile389;
    // a directory or FIFO would hold the reader
    if (dos::is_regular_file(path)) {
        if (HangulKeyboard* kb = hangul_keyboard_new_from_file(path.c_str())) {
            const char* id = hangul_keyboard_list_register_keyboard(kb);
            g_have389 = id && std::string(id) == t389.id;
            if (!g_have389) hangul_keyboard_delete(kb);
        }
    }
    g_ic = hangul_ic_new("2");
}

int table_index(const alpha2han_t* t) { return t == &t389 ? 1 : t == &t390 ? 2 : 0; }
}  // namespace

const alpha2han_t* const _alpha2hantbl2 = &t2;
const alpha2han_t* const _alpha2hantbl389 = &t389;
const alpha2han_t* const _alpha2hantbl390 = &t390;

namespace hinput {
constinit State state = [] {
    State s;
    s.alpha2hantbl = &t2;
    return s;
}();
}  // namespace hinput

namespace hinput {

std::string johab_of_ucs(const unsigned* s) {
    std::string out;
    for (; s && *s; ++s) {
        ucschar c = *s;
        if (c < 0x80) { out += char(c); continue; }
        if (c == HANGUL_CHOSEONG_FILLER || c == HANGUL_JUNGSEONG_FILLER) continue;
        if (hangul_is_jamo(c)) c = hangul_jamo_to_cjamo(c);
        uint16_t j = johab::from_unicode(c);
        if (!j) continue;
        out += char(j >> 8);
        out += char(j & 0xFF);
    }
    return out;
}

const char* Automaton::keyboard_id(const alpha2han_t* t) {
    init();
    if (t == &t389 && !g_have389) return t390.id;
    if (t != &t389 && t != &t390) return t2.id;
    return t->id;
}

bool Automaton::stale() const {
    return composing() && (table_ != _alpha2hantbl || reorder_ != (_allowmistyping != 0));
}

void Automaton::select() {
    init();
    if (table_ != _alpha2hantbl) {
        table_ = _alpha2hantbl;
        hangul_ic_select_keyboard(g_ic, keyboard_id(table_));
    }
    int r = _allowmistyping != 0;
    if (reorder_ != r) {
        reorder_ = r;
        hangul_ic_set_option(g_ic, HANGUL_IC_OPTION_AUTO_REORDER, r != 0);
    }
}

Automaton::Replay Automaton::replay(const std::vector<char>& keys) {
    Replay r;
    hangul_ic_reset(g_ic);
    for (char k : keys) {
        r.used = hangul_ic_process(g_ic, k);
        r.commit += johab_of_ucs(hangul_ic_get_commit_string(g_ic));
    }
    const ucschar* p = hangul_ic_get_preedit_string(g_ic);
    r.preedit = johab_of_ucs(p);
    r.cho = hangul_ic_has_choseong(g_ic);
    r.jung = hangul_ic_has_jungseong(g_ic);
    r.jong = hangul_ic_has_jongseong(g_ic);
    for (const ucschar* q = p; q && *q; ++q) {
        ucschar c = *q;
        if (c >= 0xAC00 && c <= 0xD7A3) {
            int t = int((c - 0xAC00) % 28);
            r.double_final = t == 2 || t == 20;  // ㄲ, ㅆ
        } else if (r.jong && (c == 0x11A9 || c == 0x11BB || c == 0x3132 || c == 0x3146)) {
            r.double_final = true;
        }
    }
    hangul_ic_reset(g_ic);
    return r;
}

int Automaton::kind(int ascii) {
    if (ascii <= 32 || ascii >= 127) return kOther;
    Kind& k = g_kinds[table_index(table_)][ascii];
    if (k == kUnknown) {
        Replay r = replay({char(ascii)});
        k = !r.used || !r.commit.empty() ? kOther : r.jung ? kMedial : r.jong ? kFinal : r.cho ? kInitial : kOther;
    }
    return k;
}

// Typo tolerance: a vowel typed after a consonant that was put in front of an
// earlier vowel (ㅗ ㄱ = 고) joins that vowel as libhangul only joins adjacent keys
// (ㅗ ㄱ ㅏ = 과). True when the syllable took the key that way.
bool Automaton::reorder_vowel(int ascii, Step& s) {
    if (!reorder_ || !composing() || kind(ascii) != kMedial || kind(log_.back()) == kMedial) return false;
    size_t v = log_.size();
    while (v > 0 && kind(log_[v - 1]) != kMedial) --v;
    if (v == 0 || replay(log_).jong) return false;
    std::vector<char> keys = log_;
    keys.insert(keys.begin() + long(v), char(ascii));
    // Kept in the syllable's own order, so Backspace takes back the vowel first.
    std::stable_partition(keys.begin(), keys.end(), [&](char k) { return kind(k) != kMedial; });
    Replay r = replay(keys);
    if (!r.used || !r.commit.empty() || r.preedit.empty() || r.jong) return false;
    s.preedit = r.preedit;
    s.log = keys;
    return true;
}

Step Automaton::try_key(int ascii) {
    select();
    Step s;
    std::vector<char> keys = log_;
    if (!_initial2final && table_->jamo && composing() && kind(ascii) == kMedial && replay(log_).jong) {
        // The final stays with its syllable: finish it before the vowel.
        s.commit = preedit_;
        keys.clear();
    }
    if (Step t; reorder_vowel(ascii, t)) return t;
    keys.push_back(char(ascii));
    Replay r = replay(keys);
    s.commit += r.commit;
    s.preedit = r.preedit;
    s.used = r.used;
    if (!r.used) keys.pop_back();
    if (r.preedit.empty()) return s;
    if (r.commit.empty()) { s.log = keys; return s; }
    // The keys still composing: the shortest tail that builds the same syllable alone.
    for (size_t n = 1; n <= keys.size(); ++n) {
        std::vector<char> tail(keys.end() - long(n), keys.end());
        Replay t = replay(tail);
        if (t.commit.empty() && t.preedit == r.preedit) { s.log = tail; break; }
    }
    if (s.log.empty()) s.log = keys;
    return s;
}

Step Automaton::backspace() {
    select();
    Step s;
    if (!composing() || !_issplitmode) return s;  // the whole syllable goes
    std::vector<char> keys = log_;
    Replay old = replay(keys);
    int k = kind(keys.back());
    enum { L, V, T } slot = k == kMedial ? V : k == kFinal ? T : k == kInitial && table_->jamo && old.jong ? T : L;
    auto filled = [&](const Replay& r) { return slot == L ? r.cho : slot == V ? r.jung : r.jong; };
    keys.pop_back();
    Replay r = replay(keys);
    if (!keys.empty() && filled(r)) {
        // The key had joined a compound jamo; split it or take the compound whole.
        int split = slot == L ? _splitinitialdouble : slot == V ? _splitmedialcomplex
                  : old.double_final ? _splitfinaldouble : _splitfinalcomplex;
        while (!split && !keys.empty() && filled(r)) {
            keys.pop_back();
            r = replay(keys);
        }
    }
    s.preedit = r.preedit;
    if (!s.preedit.empty()) s.log = keys;
    return s;
}

void Automaton::take(const Step& s) {
    log_ = s.log;
    preedit_ = log_.empty() ? std::string() : s.preedit;
}

void Automaton::clear() {
    log_.clear();
    preedit_.clear();
}

Automaton& automaton() {
    static Automaton a;
    return a;
}

}  // namespace hinput
