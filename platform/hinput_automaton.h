// The Hangul automaton behind hgetch and hgetln: libhangul, driven by replaying the
// keys of the syllable under composition, so a key can be tried before it is taken.
#pragma once

#include <string>
#include <vector>

struct alpha2han_t {
    const char* id;       // libhangul keyboard id
    const char* file;     // our keyboard file, or null for one of libhangul's own
    bool jamo;            // 2-set: one key per jamo, the automaton places consonants
};

namespace hinput {

// What a key does on top of the current composition (all text Johab).
struct Step {
    std::string commit;    // text that is finished
    std::string preedit;   // the syllable under composition, "" for none
    bool used = true;      // false: the automaton did not take the key; the caller inserts it
    std::vector<char> log; // keys of the new composition
};

// Johab bytes of libhangul's UCS-4 text; conjoining jamo become their compatibility
// forms, fillers vanish, and what Johab cannot hold is dropped.
std::string johab_of_ucs(const unsigned* s);

class Automaton {
public:
    // The key (ASCII of the US keyboard, Shift applied) tried on the current composition.
    Step try_key(int ascii);
    // Backspace inside the composition, by the flags of decomposed writing.
    Step backspace();
    void take(const Step& s);
    // Drops the composition (its text must already be in the line).
    void clear();
    bool composing() const { return !log_.empty(); }
    const std::string& preedit() const { return preedit_; }
    // True when the layout or typo tolerance changed since the composition began.
    bool stale() const;
    // The layout actually in use for a table (389 falls back to 390 without its file).
    static const char* keyboard_id(const alpha2han_t* t);

private:
    struct Replay { std::string commit, preedit; bool used = true; bool cho = false, jung = false, jong = false, double_final = false; };
    Replay replay(const std::vector<char>& keys);
    void select();
    int kind(int ascii);  // what the key is in the current layout
    bool reorder_vowel(int ascii, Step& s);
    std::vector<char> log_;
    std::string preedit_;
    const alpha2han_t* table_ = nullptr;
    int reorder_ = -1;
};

Automaton& automaton();

}  // namespace hinput
