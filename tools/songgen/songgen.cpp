// Compiles song sources into IMS songs and BNK instrument banks.
//
//   songgen --instruments FILE --out DIR [--bank FILE]... [--only VOICE,...] SONG...
//
// Each SONG becomes DIR/<name>.IMS and DIR/<name>.BNK (the bank of the song's
// own name, with just its instruments). Every --bank FILE gets all instruments.
// --only keeps the notes of those voices and silences the rest, timing and all,
// to hear or measure parts of a song apart.
//
// Song source, one statement a line; a '#' at the start of a word starts a comment:
//   song NAME            file name stem, at most 8 characters
//   title TEXT           the song name stored in the file (30 bytes)
//   mode melodic|percussive
//   tempo BPM            beats per minute (the song's basic tempo)
//   unit N               notes are counted in 1/N of a beat
//   bar N                units in a bar, checked at every '|'
//   phrase NAME ... end  a named run of notes (on one line or several)
//   voice N INSTRUMENT [vol V] [gate PERCENT] ... end
//   voice ... [vibrato CENTS,HZ[,UNITS]]  held notes (UNITS long or more, default 3)
//                        swing CENTS either side HZ times a second
// Notes: C4 C#4 Db4 ... with an optional :LENGTH in units (the last length is
// kept), r for a rest, x for a hit of the voice's pitch (set with pitch=NOTE),
// v=VOLUME, $PHRASE, $PHRASE^SEMITONES (transposed), | to check the bar,
// @N to check the bars N units late from there on (for a part set off in time).
// Words after a note shape its pitch with pitch-bend events (the driver bends
// at most a semitone, 100 cents, either way); times are in ticks, 240 a beat:
//   slide[=TICKS]               glide into the next note (default 60 ticks, half
//                               before the next note's start, half after): a note
//                               change joined by bends, seamless up to two semitones
//   scoop=CENTS[,TICKS]         start CENTS off and glide onto the note (default 40)
//   bend=CENTS[,TICKS[,AFTER]]  AFTER ticks in (default half the note) move CENTS
//                               away over TICKS (default 40) and stay there
//   vibrato=CENTS,HZ            this note swings so (held or not); plain: no vibrato
// Every voice must last exactly as long as the others, so the song loops cleanly.
#include "files.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace art;

namespace {

const int kTicksPerBeat = 240;

struct Instrument {
    std::string name;
    uint8_t timbre[28];
};

std::string upper(std::string s) {
    for (auto& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Where a comment starts: a '#' at the start of a word (a sharp, as in F#4, is not one).
size_t comment_at(const std::string& line) {
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) return i;
    return std::string::npos;
}

std::vector<std::string> words(const std::string& line) {
    std::string body = line.substr(0, comment_at(line));
    std::istringstream in(body);
    std::vector<std::string> w;
    std::string t;
    while (in >> t)
        w.push_back(t);
    return w;
}

// name, then 13 values for the modulator, 13 for the carrier, two wave selects.
std::vector<Instrument> load_instruments(const std::string& path) {
    static const int kMax[13] = {3, 15, 7, 15, 15, 1, 15, 15, 63, 1, 1, 1, 1};
    static const char* kWhat[13] = {"key scale level", "multiplier", "feedback", "attack", "sustain level",
                                    "sustaining", "decay", "release", "output level", "amplitude modulation",
                                    "vibrato", "key scale rate", "connection"};
    std::vector<Instrument> list;
    std::istringstream in(read_text(path));
    std::string line;
    int lineno = 0;
    while (std::getline(in, line)) {
        ++lineno;
        auto w = words(line);
        w.erase(std::remove(w.begin(), w.end(), std::string("|")), w.end());
        if (w.empty()) continue;
        std::string where = path + ":" + std::to_string(lineno) + ": ";
        if (w.size() != 29) fail(where + "an instrument is a name and 28 values");
        Instrument ins;
        ins.name = w[0];
        if (ins.name.size() > 8) fail(where + "instrument name '" + ins.name + "' is longer than 8 characters");
        for (int i = 0; i < 28; ++i) {
            char* end = nullptr;
            long v = std::strtol(w[size_t(i) + 1].c_str(), &end, 10);
            if (*end) fail(where + "'" + w[size_t(i) + 1] + "' is not a number");
            int max = i < 26 ? kMax[i % 13] : 3;
            if (v < 0 || v > max) {
                std::string what = i < 26 ? std::string(i < 13 ? "modulator " : "carrier ") + kWhat[i % 13] : "wave select";
                fail(where + what + " of " + ins.name + " is " + std::to_string(v) + ", outside 0.." + std::to_string(max));
            }
            ins.timbre[i] = uint8_t(v);
        }
        for (auto& o : list)
            if (upper(o.name) == upper(ins.name)) fail(where + "instrument " + ins.name + " is defined twice");
        list.push_back(ins);
    }
    if (list.empty()) fail(path + ": no instruments");
    return list;
}

int note_number(const std::string& t, const std::string& where) {
    static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (t.empty()) fail(where + "empty note");
    char l = char(std::toupper(static_cast<unsigned char>(t[0])));
    if (l < 'A' || l > 'G') fail(where + "'" + t + "' is not a note");
    int n = base[l - 'A'];
    size_t i = 1;
    while (i < t.size() && (t[i] == '#' || t[i] == 'b')) n += t[i++] == '#' ? 1 : -1;
    if (i >= t.size()) fail(where + "note '" + t + "' has no octave");
    char* end = nullptr;
    long oct = std::strtol(t.c_str() + i, &end, 10);
    if (*end) fail(where + "note '" + t + "' has a bad octave");
    int midi = int((oct + 1) * 12 + n);
    if (midi < 0 || midi > 127) fail(where + "note '" + t + "' is out of range");
    return midi;
}

// "a,b,c": between `least` and `most` numbers, or fail() with `what`.
std::vector<double> numbers(const std::string& text, size_t least, size_t most, const std::string& what) {
    std::vector<double> out;
    size_t at = 0;
    while (at <= text.size()) {
        size_t comma = text.find(',', at);
        std::string part = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        char* end = nullptr;
        double v = std::strtod(part.c_str(), &end);
        if (part.empty() || *end) fail(what + "'" + text + "' is not a list of numbers");
        out.push_back(v);
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    if (out.size() < least || out.size() > most) fail(what + "'" + text + "' has the wrong count of numbers");
    return out;
}

struct Event {
    long tick;
    int order;  // at the same tick: 0 instrument, 1 note off, 2 volume, 3 note on
    std::vector<uint8_t> bytes;
};

struct Song {
    std::string name, title = "", file;
    int mode = 0, tempo = 0, unit = 0, bar = 0;
    std::map<std::string, std::vector<std::string>> phrases;
    struct Voice {
        int number;
        std::string instrument;
        int vol = 100, gate = 95;
        int vib_cents = 0, vib_units = 3;  // vibrato of the held notes, none when 0
        double vib_hz = 0;
        std::vector<std::string> tokens;
        int line;
    };
    std::vector<Voice> voices;
};

Song parse_song(const std::string& path) {
    Song s;
    s.file = path;
    std::istringstream in(read_text(path));
    std::string line;
    int lineno = 0;
    std::vector<std::string>* body = nullptr;
    while (std::getline(in, line)) {
        ++lineno;
        auto w = words(line);
        if (w.empty()) continue;
        std::string where = path + ":" + std::to_string(lineno) + ": ";
        if (body) {
            // 'end' closes the phrase or voice, alone or at the end of its last line
            bool closed = w.back() == "end";
            body->insert(body->end(), w.begin(), closed ? w.end() - 1 : w.end());
            if (closed) body = nullptr;
            continue;
        }
        const std::string& k = w[0];
        auto need = [&](size_t n) { if (w.size() != n) fail(where + "'" + k + "' takes " + std::to_string(n - 1) + " value(s)"); };
        if (k == "song") { need(2); s.name = w[1]; }
        else if (k == "title") {
            auto p = line.find("title");
            auto hash = comment_at(line);
            s.title = line.substr(p + 5, hash == std::string::npos ? std::string::npos : hash - p - 5);
            while (!s.title.empty() && std::isspace(static_cast<unsigned char>(s.title.front()))) s.title.erase(0, 1);
            while (!s.title.empty() && std::isspace(static_cast<unsigned char>(s.title.back()))) s.title.pop_back();
            if (s.title.size() > 29) fail(where + "the title holds at most 29 bytes");
        }
        else if (k == "mode") {
            need(2);
            if (w[1] == "melodic") s.mode = 0;
            else if (w[1] == "percussive") s.mode = 1;
            else fail(where + "mode is melodic or percussive");
        }
        else if (k == "tempo") { need(2); s.tempo = std::stoi(w[1]); }
        else if (k == "unit") { need(2); s.unit = std::stoi(w[1]); }
        else if (k == "bar") { need(2); s.bar = std::stoi(w[1]); }
        else if (k == "phrase") {
            if (w.size() < 2) fail(where + "phrase NAME, then notes up to 'end'");
            if (s.phrases.count(w[1])) fail(where + "phrase " + w[1] + " is defined twice");
            body = &s.phrases[w[1]];
            // A phrase may stand on one line: phrase NAME notes... end
            if (w.size() > 2) {
                bool closed = w.back() == "end";
                body->insert(body->end(), w.begin() + 2, closed ? w.end() - 1 : w.end());
                if (closed) body = nullptr;
            }
        }
        else if (k == "voice") {
            if (w.size() < 3) fail(where + "voice NUMBER INSTRUMENT [vol V] [gate PERCENT]");
            Song::Voice v;
            v.number = std::stoi(w[1]);
            v.instrument = w[2];
            v.line = lineno;
            for (size_t i = 3; i + 1 < w.size(); i += 2) {
                if (w[i] == "vol") v.vol = std::stoi(w[i + 1]);
                else if (w[i] == "gate") v.gate = std::stoi(w[i + 1]);
                else if (w[i] == "vibrato") {
                    auto n = numbers(w[i + 1], 2, 3, where + "vibrato CENTS,HZ[,UNITS]: ");
                    v.vib_cents = int(n[0]);
                    v.vib_hz = n[1];
                    if (n.size() > 2) v.vib_units = int(n[2]);
                    if (v.vib_cents < 1 || v.vib_cents > 100 || v.vib_hz <= 0 || v.vib_hz > 20 || v.vib_units < 1)
                        fail(where + "vibrato takes 1..100 cents and 0..20 Hz");
                }
                else fail(where + "unknown voice option " + w[i]);
            }
            if (w.size() % 2 == 0) fail(where + "voice options come in pairs");
            s.voices.push_back(v);
            body = &s.voices.back().tokens;
        }
        else fail(where + "unknown statement '" + k + "'");
    }
    if (body) fail(path + ": a phrase or voice has no 'end'");
    if (s.name.empty() || s.name.size() > 8) fail(path + ": the song needs a name of 1 to 8 characters");
    if (s.tempo < 20 || s.tempo > 400) fail(path + ": tempo must be 20..400");
    if (s.unit <= 0 || kTicksPerBeat % s.unit) fail(path + ": unit must divide 240");
    if (s.bar <= 0) fail(path + ": bar length missing");
    if (s.voices.empty()) fail(path + ": no voices");
    return s;
}

// Expands phrases into plain tokens with their transposition.
void expand(const Song& s, const std::vector<std::string>& in, int transpose, std::vector<std::pair<std::string, int>>& out,
            int depth, const std::string& where) {
    if (depth > 16) fail(where + "phrases nest too deep (a loop?)");
    for (const auto& t : in) {
        if (t[0] == '$') {
            std::string name = t.substr(1);
            int tr = 0;
            auto hat = name.find('^');
            if (hat != std::string::npos) {
                tr = std::stoi(name.substr(hat + 1));
                name = name.substr(0, hat);
            }
            auto it = s.phrases.find(name);
            if (it == s.phrases.end()) fail(where + "no phrase named " + name);
            expand(s, it->second, transpose + tr, out, depth + 1, where);
        } else {
            out.push_back({t, transpose});
        }
    }
}

// A note of one voice and the words that shape its pitch (cents, ticks).
struct Note {
    long t = 0, dur = 0, off = 0;
    int note = 60, vol = 100;
    long slide = 0;                   // glide into the next note over this many ticks
    double scoop = 0; long scoop_time = 0;
    double bend = 0; long bend_time = 0, bend_after = 0;
    double vib = 0, vib_hz = 0;
    std::string where;
};

int bend_value(double cents) { return std::clamp(int(std::lround(8192 + cents / 100.0 * 8192)), 0, 16383); }

void put_bend(std::vector<Event>& ev, long tick, int order, uint8_t ch, int value) {
    const int v = value << 1;  // the player shifts the word right by one
    ev.push_back({tick, order, {uint8_t(0xE0 | ch), uint8_t(v & 0xFF), uint8_t(v >> 8)}});
}

// Note events and the pitch-bend runs of one voice. A slide changes the note where
// the two notes meet: its first half bends the first note toward the second, its
// second half bends the second onto its own pitch, each by half the step and at
// most a semitone (a wider step jumps the rest at the change). Bends are sampled on
// a grid of the song's ticks (about 80 a second) and written only where they change.
void put_notes(std::vector<Event>& ev, std::vector<Note>& notes, uint8_t ch, bool sounding, double ticks_per_second) {
    const long step = std::max(3L, std::lround(ticks_per_second / 80));
    bool shaped = false;
    for (size_t i = 0; i < notes.size(); ++i) {
        Note& n = notes[i];
        if (!n.slide) continue;
        if (i + 1 >= notes.size() || notes[i + 1].t != n.t + n.dur) fail(n.where + "a slide needs a next note right after it");
        if (notes[i + 1].note == n.note) fail(n.where + "a slide to the same note");
        n.slide = std::min({n.slide, 2 * n.dur, 2 * notes[i + 1].dur});
    }
    for (const Note& n : notes) shaped |= n.slide || n.scoop != 0 || n.bend != 0 || n.vib != 0;
    int cur = shaped ? -1 : 8192;  // unknown at the loop's start: set it at the first note
    for (size_t i = 0; i < notes.size(); ++i) {
        const Note& n = notes[i];
        const Note* in = i > 0 && notes[i - 1].slide ? &notes[i - 1] : nullptr;
        const long start = n.t, end = n.slide ? n.t + n.dur : n.off;  // a slide holds to the next note
        auto sign = [](int d) { return d > 0 ? 1.0 : -1.0; };
        // the pitch offset in cents at tick x
        auto offset = [&](long x) {
            double c = 0;
            if (in) {
                long half = in->slide / 2;
                double h = std::min(100.0, 50.0 * std::abs(n.note - in->note));
                if (x < start + half) c -= sign(n.note - in->note) * h * double(start + half - x) / double(half);
            } else if (n.scoop != 0 && x < start + n.scoop_time) {
                c += n.scoop * double(start + n.scoop_time - x) / double(n.scoop_time);
            }
            if (n.bend != 0 && x > start + n.bend_after)
                c += n.bend * std::min(1.0, double(x - start - n.bend_after) / double(std::max(1L, n.bend_time)));
            long vib_end = n.slide ? end - n.slide / 2 : end;
            long vib_start = start + std::max<long>(n.dur / 4, in ? in->slide / 2 : 0);
            if (n.vib != 0 && x > vib_start && x < vib_end) {
                double secs = double(x - vib_start) / ticks_per_second;
                // grows over the first swing and settles over the last half swing
                double left = double(vib_end - x) / ticks_per_second;
                double depth = std::min({1.0, secs * n.vib_hz, 2 * left * n.vib_hz});
                c += n.vib * depth * std::sin(2 * M_PI * n.vib_hz * secs);
            }
            if (n.slide && x > end - n.slide / 2) {
                const Note& to = notes[i + 1];
                double h = std::min(100.0, 50.0 * std::abs(to.note - n.note));
                c += sign(to.note - n.note) * h * double(x - (end - n.slide / 2)) / double(n.slide / 2);
            }
            return std::clamp(c, -100.0, 100.0);
        };
        if (!sounding) continue;
        int b0 = bend_value(offset(start));
        if (b0 != cur) { put_bend(ev, start, 2, ch, b0); cur = b0; }
        ev.push_back({start, 3, {uint8_t(0x90 | ch), uint8_t(n.note), uint8_t(n.vol)}});
        if (shaped)
            for (long x = start + step; x < end; x += step) {
                int b = bend_value(offset(x));
                if (std::abs(b - cur) >= 40) { put_bend(ev, x, 4, ch, b); cur = b; }
            }
        if (!n.slide) ev.push_back({n.off, 1, {uint8_t(0x90 | ch), uint8_t(n.note), 0}});
    }
}

void put_delay(std::vector<uint8_t>& d, long ticks) {
    while (ticks >= 240) { d.push_back(0xF8); ticks -= 240; }
    d.push_back(uint8_t(ticks));
}

struct Compiled {
    std::vector<uint8_t> ims;
    std::vector<std::string> instruments;
    double seconds;
};

Compiled compile(const Song& s, const std::vector<Instrument>& bank, const std::set<int>& only) {
    const int max_voice = s.mode ? 10 : 8;
    const long tick_per_unit = kTicksPerBeat / s.unit;
    std::vector<std::string> used;
    auto ins_index = [&](const std::string& name, const std::string& where) {
        bool known = false;
        for (auto& b : bank) known |= upper(b.name) == upper(name);
        if (!known) fail(where + "instrument " + name + " is not defined");
        for (size_t i = 0; i < used.size(); ++i)
            if (upper(used[i]) == upper(name)) return int(i);
        used.push_back(name);
        return int(used.size() - 1);
    };

    std::vector<Event> ev;
    ev.push_back({0, -1, {0xF0, 0, 0, 1, 0, 0}});  // tempo: the basic tempo as it stands
    long song_end = -1;
    std::vector<bool> taken(16, false);
    for (const auto& v : s.voices) {
        std::string where = s.file + ":" + std::to_string(v.line) + ": ";
        if (v.number < 0 || v.number > max_voice)
            fail(where + "voice " + std::to_string(v.number) + " does not exist in this mode");
        if (taken[size_t(v.number)]) fail(where + "voice " + std::to_string(v.number) + " is used twice");
        taken[size_t(v.number)] = true;
        if (v.vol < 0 || v.vol > 127 || v.gate < 1 || v.gate > 100) fail(where + "vol is 0..127 and gate 1..100");
        const uint8_t ch = uint8_t(v.number);
        ev.push_back({0, 0, {uint8_t(0xC0 | ch), uint8_t(ins_index(v.instrument, where))}});
        std::vector<std::pair<std::string, int>> toks;
        expand(s, v.tokens, 0, toks, 0, where);
        long t = 0, len = 1;
        int vol = v.vol, pitch = 60;
        long bar_start_check = 0;
        std::vector<Note> notes;
        auto last_note = [&](const std::string& tok) -> Note& {
            if (notes.empty() || notes.back().t + notes.back().dur != t)
                fail(where + "'" + tok + "' must follow a note");
            return notes.back();
        };
        for (const auto& [tok, tr] : toks) {
            if (tok == "|") {
                if ((t - bar_start_check) % (s.bar * tick_per_unit))
                    fail(where + "voice " + std::to_string(v.number) + ": a bar line falls " +
                         std::to_string((t / tick_per_unit) % s.bar) + " units into a bar");
                continue;
            }
            if (tok[0] == '@') {  // bar lines from here on are checked this many units late
                bar_start_check = std::stol(tok.substr(1)) * tick_per_unit;
                continue;
            }
            if (tok.rfind("v=", 0) == 0) { vol = std::stoi(tok.substr(2)); if (vol < 0 || vol > 127) fail(where + "volume 0..127"); continue; }
            if (tok.rfind("pitch=", 0) == 0) { pitch = note_number(tok.substr(6), where); continue; }
            if (tok.rfind("i=", 0) == 0) {
                ev.push_back({t, 0, {uint8_t(0xC0 | ch), uint8_t(ins_index(tok.substr(2), where))}});
                continue;
            }
            // words that shape the last note's pitch
            if (tok == "slide" || tok.rfind("slide=", 0) == 0) {
                Note& n = last_note(tok);
                n.slide = tok == "slide" ? 60 : long(numbers(tok.substr(6), 1, 1, where + "slide=TICKS: ")[0]);
                if (n.slide < 2) fail(where + "a slide takes at least 2 ticks");
                continue;
            }
            if (tok.rfind("scoop=", 0) == 0) {
                Note& n = last_note(tok);
                auto x = numbers(tok.substr(6), 1, 2, where + "scoop=CENTS[,TICKS]: ");
                n.scoop = x[0];
                n.scoop_time = x.size() > 1 ? long(x[1]) : 40;
                if (n.scoop_time < 1) fail(where + "a scoop takes at least a tick");
                continue;
            }
            if (tok.rfind("bend=", 0) == 0) {
                Note& n = last_note(tok);
                auto x = numbers(tok.substr(5), 1, 3, where + "bend=CENTS[,TICKS[,AFTER]]: ");
                n.bend = x[0];
                n.bend_time = x.size() > 1 ? long(x[1]) : 40;
                n.bend_after = x.size() > 2 ? long(x[2]) : n.dur / 2;
                if (n.bend_time < 0 || n.bend_after < 0) fail(where + "a bend's times cannot be negative");
                continue;
            }
            if (tok.rfind("vibrato=", 0) == 0) {
                Note& n = last_note(tok);
                auto x = numbers(tok.substr(8), 2, 2, where + "vibrato=CENTS,HZ: ");
                n.vib = x[0];
                n.vib_hz = x[1];
                if (n.vib_hz <= 0 || n.vib_hz > 20) fail(where + "vibrato runs at 0..20 Hz");
                continue;
            }
            if (tok == "plain") { last_note(tok).vib = 0; continue; }
            std::string n = tok;
            auto colon = tok.find(':');
            if (colon != std::string::npos) {
                n = tok.substr(0, colon);
                len = std::stol(tok.substr(colon + 1));
                if (len <= 0) fail(where + "a length must be positive");
            }
            long dur = len * tick_per_unit;
            if (n == "r" || n == ".") { t += dur; continue; }
            int note = n == "x" ? pitch : note_number(n, where) + tr;
            if (note < 12 || note > 107) fail(where + "note " + tok + " is outside the card's range");
            Note nn;
            nn.t = t;
            nn.dur = dur;
            nn.off = t + std::max(1L, dur * v.gate / 100);
            nn.note = note;
            nn.vol = vol;
            if (v.vib_cents && dur >= v.vib_units * tick_per_unit) {
                nn.vib = v.vib_cents;
                nn.vib_hz = v.vib_hz;
            }
            nn.where = where;
            notes.push_back(nn);
            t += dur;
        }
        for (const Note& n : notes)
            for (double c : {n.scoop, n.bend, n.vib})
                if (std::fabs(c) > 100) fail(n.where + "a bend reaches at most 100 cents, the driver's range");
        put_notes(ev, notes, ch, only.empty() || only.count(v.number), 4.0 * s.tempo);
        if (song_end < 0) song_end = t;
        else if (t != song_end)
            fail(where + "voice " + std::to_string(v.number) + " lasts " + std::to_string(t / tick_per_unit) +
                 " units, the first voice " + std::to_string(song_end / tick_per_unit) + ": the song would not loop cleanly");
    }
    if (song_end <= 0) fail(s.file + ": the song is empty");
    // At one tick: instrument, releases, bends and volumes, onsets, then the bends
    // within a sounding note.
    std::stable_sort(ev.begin(), ev.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<uint8_t> data;
    for (size_t i = 0; i < ev.size(); ++i) {
        if (ev[i].tick > song_end) fail(s.file + ": internal error, event after the end");
        data.insert(data.end(), ev[i].bytes.begin(), ev[i].bytes.end());
        long next = i + 1 < ev.size() ? ev[i + 1].tick : song_end;
        put_delay(data, next - ev[i].tick);
    }
    data.push_back(0xFC);
    if (data.size() > 196608) fail(s.file + ": the song's events exceed 196,608 bytes");

    Compiled out;
    out.instruments = used;
    out.seconds = double(song_end) / (4.0 * s.tempo);
    std::vector<uint8_t>& f = out.ims;
    f.assign(71, 0);
    for (size_t i = 0; i < s.title.size() && i < 29; ++i) f[6 + i] = uint8_t(s.title[i]);
    uint32_t size = uint32_t(data.size());
    for (int i = 0; i < 4; ++i) f[size_t(42 + i)] = uint8_t(size >> (8 * i));
    f[58] = uint8_t(s.mode);
    f[60] = uint8_t(s.tempo & 0xFF);
    f[61] = uint8_t(s.tempo >> 8);
    f.insert(f.end(), data.begin(), data.end());
    f.push_back(0);  // the byte after the events, not read
    f.push_back(uint8_t(used.size() & 0xFF));
    f.push_back(uint8_t(used.size() >> 8));
    for (const auto& n : used) {
        uint8_t name[9] = {};
        for (size_t i = 0; i < n.size() && i < 8; ++i) name[i] = uint8_t(n[i]);
        f.insert(f.end(), name, name + 9);
    }
    return out;
}

// The bank: header, a name list sorted by upper-case name, then the timbres.
std::vector<uint8_t> make_bank(const std::vector<Instrument>& list) {
    const uint32_t n = uint32_t(list.size());
    const uint32_t names = 28, data = names + 12 * n;
    std::vector<uint8_t> b(28, 0);
    auto put16 = [&](size_t at, uint32_t v) { b[at] = uint8_t(v); b[at + 1] = uint8_t(v >> 8); };
    auto put32 = [&](size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i)); };
    put16(8, n);
    put16(10, n);
    put32(12, names);
    put32(16, data);
    std::vector<size_t> order(list.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t c) { return upper(list[a].name) < upper(list[c].name); });
    for (size_t i : order) {
        uint8_t e[12] = {uint8_t(i), uint8_t(i >> 8), 1};
        for (size_t k = 0; k < list[i].name.size() && k < 8; ++k) e[3 + k] = uint8_t(list[i].name[k]);
        b.insert(b.end(), e, e + 12);
    }
    for (const auto& ins : list) {
        b.push_back(0);
        b.push_back(0);
        b.insert(b.end(), ins.timbre, ins.timbre + 28);
    }
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    set_tool_name("songgen");
    std::string inst_path, out;
    std::vector<std::string> banks, songs;
    std::set<int> only;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "--instruments" || a == "--out" || a == "--bank" || a == "--only") && i + 1 < argc) {
            std::string v = argv[++i];
            if (a == "--instruments") inst_path = v;
            else if (a == "--out") out = v;
            else if (a == "--only")
                for (double n : numbers(v, 1, 16, "--only VOICE,VOICE...: ")) only.insert(int(n));
            else banks.push_back(v);
        } else if (a.rfind("--", 0) == 0) {
            fail("unknown option " + a);
        } else {
            songs.push_back(a);
        }
    }
    if (inst_path.empty() || out.empty() || songs.empty())
        fail("usage: songgen --instruments FILE --out DIR [--bank FILE]... [--only VOICE,...] SONG...");
    auto instruments = load_instruments(inst_path);
    make_dirs(out);
    for (const auto& path : songs) {
        Song s = parse_song(path);
        Compiled c = compile(s, instruments, only);
        std::vector<Instrument> own;
        for (const auto& n : c.instruments)
            for (const auto& ins : instruments)
                if (upper(ins.name) == upper(n)) own.push_back(ins);
        write_atomic(out + "/" + s.name + ".IMS", c.ims);
        write_atomic(out + "/" + s.name + ".BNK", make_bank(own));
        std::printf("songgen: %s.IMS, %zu instruments, %.1f s a round\n", s.name.c_str(), c.instruments.size(), c.seconds);
    }
    for (const auto& b : banks) {
        auto dir = b.substr(0, b.rfind('/'));
        if (dir != b) make_dirs(dir);
        write_atomic(b, make_bank(instruments));
    }
    return 0;
}
