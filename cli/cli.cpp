#include "cli/cli.h"

#include <cstring>

#include "cli/args.h"
#include "cli/common.h"
#include "config/records.h"
#include "diary/home_files.h"
#include "diary/import_journal.h"
#include "diary/backup.h"
#include "diary/sealing.h"
#include "platform/crypto.h"
#include "platform/passphrase.h"
#include "platform/vault.h"
#include "platform/dos.h"
#include "platform/hanja.h"
#include "platform/johab.h"

namespace cli {
namespace {
constexpr const char* kSearchHelp =
    "Usage: marubyeol search [--home DIR] [--] WORD...\n"
    "Prints every entry of the diary that holds all the words, one per line:\n"
    "  YYYY-MM-DD N title: the first line holding a word\n"
    "Letters match without regard to case; a word of initial consonants (\xE3\x85\x87\xE3\x84\xB4)\n"
    "matches the syllables they begin; the last syllable of a word may be unfinished.\n"
    "Exit status: 0 found, 1 nothing found, 2 bad arguments or an entry that\n"
    "cannot be read (the others are still searched). Words after -- are words\n"
    "even when they begin with -.\n";
}  // namespace

std::string Context::path(const std::string& given) const {
    if (given.empty() || given[0] == '/') return given;
    return start_dir + "/" + given;
}

namespace {
State g_cli;
}  // namespace

const crypto::Secret& typed_password() { return g_cli.typed; }
void reset() { g_cli = State{}; }

bool unlock_home(const Context& c) {
    const char* cmd = c.command.c_str();
    crypto::Secret& password = g_cli.typed;
    std::string error;
    if (!passphrase::read(c.password_stdin, "Password of the diary in " + c.home + ": ", password, error)) {
        std::fprintf(c.err, "marubyeol %s: %s\n", cmd, error.c_str());
        return false;
    }
    const vault::Unlock u = vault::unlock(password);
    if (u != vault::Unlock::Ok) {
        std::fprintf(c.err, "marubyeol %s: %s; nothing was read or changed\n", cmd, vault::describe(u));
        if (u == vault::Unlock::Damaged || u == vault::Unlock::Missing) {
            std::string bytes, archive;
            auto whole = [](const std::string& b) {
                crypto::KeyFile k;
                return crypto::parse_key_file(b, k);
            };
            if (backup::newest_with("", crypto::kKeyFile, whole, bytes, archive))
                std::fprintf(c.err, "marubyeol %s: backups/%s holds a whole one: tar -xzf backups/%s %s\n", cmd,
                             archive.c_str(), archive.c_str(), crypto::kKeyFile);
        }
        return false;
    }
    // a change of encryption that a kill cut short is finished now, in the same direction
    if (crypto::held_state() != crypto::State::On) {
        sealing::Result r = sealing::resume();
        if (!r.done) std::fprintf(c.err, "marubyeol %s: the diary's encryption is still being changed; run marubyeol %s\n",
                                  cmd, crypto::held_state() == crypto::State::Sealing ? "encrypt" : "decrypt");
    }
    return true;
}

bool enter_home(const Context& c, bool create) {
    if (!dos::is_directory(c.home.c_str())) {
        if (!create) {
            std::fprintf(c.err, "marubyeol: no diary home at %s\n", c.home.c_str());
            return false;
        }
        if (dos::make_dirs(c.home) != 0) {
            std::fprintf(c.err, "marubyeol: cannot create the diary home %s\n", c.home.c_str());
            return false;
        }
    }
    if (!dos::change_dir(c.home.c_str())) {
        std::fprintf(c.err, "marubyeol: cannot enter the diary home %s\n", c.home.c_str());
        return false;
    }
    // a home the program holds open is not written to behind its back
    if (create && dos::lock_dir(".") == dos::Lock::InUse) {
        std::fprintf(c.err, "marubyeol: the diary in %s is open in the program; close it first\n", c.home.c_str());
        return false;
    }
    // A command that changes the diary (encrypts it, imports) leaves the program's
    // next start to look at it whole, as after a run that did not end by quitting.
    if (create) dos::remove_file(kCleanEndFile);
    Default_config();
    if (dos::is_regular_file(dos::resolve("dalmuri.cfg"))) Load_DALMURI_CFG();
    // the key first: the journal of an encrypted home is sealed
    if (vault::encrypted() && !crypto::holding() && !unlock_home(c)) return false;
    // A command that reads the diary sees it whole: an import cut short is completed
    // first when the diary is not open in the program (which completes it at its start).
    if (!create && dos::exists(import_journal::kFile) && dos::lock_dir(".") != dos::Lock::InUse)
        complete_cut_short_import(c, "");
    return true;
}

bool complete_cut_short_import(const Context& c, const char* command) {
    import_journal::Finished f = import_journal::finish();
    if (!f.found) return true;
    const std::string who = std::string("marubyeol") + (*command ? " " : "") + command;
    if (f.unreadable) {
        std::fprintf(c.err, "%s: the journal %s of an import cut short cannot be read (%s)%s\n", who.c_str(),
                     import_journal::kFile, f.locked ? "sealed: the diary's password is needed" : "damaged",
                     *command ? "; nothing is imported" : "");
        return false;
    }
    std::fprintf(c.err, "%s: completed an import cut short: %s written, %zu %s in place", who.c_str(),
                 counted(f.written, "entry", "entries").c_str(), f.in_place, f.in_place == 1 ? "was" : "were");
    if (f.moved) std::fprintf(c.err, ", %zu at the next free index of their day", f.moved);
    if (f.not_placed) std::fprintf(c.err, ", %zu found no free index (kept in %s)", f.not_placed, import_journal::kFile);
    std::fputs("\n", c.err);
    return f.not_placed == 0;
}

std::string date_text(const EntryRef& r) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", r.year, r.month, r.day);
    return buf;
}

bool parse_date(const std::string& s, int& y, int& m, int& d, bool allow_day0) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (s[size_t(i)] < '0' || s[size_t(i)] > '9') return false;
    y = std::stoi(s.substr(0, 4));
    m = std::stoi(s.substr(5, 2));
    d = std::stoi(s.substr(8, 2));
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1900 || y > 2099 || m < 1 || m > 12) return false;
    int last = days[m - 1] + (m == 2 && y % 4 == 0 && (y % 100 != 0 || y % 400 == 0));
    return d <= last && (d >= 1 || (allow_day0 && d == 0));
}

bool output_written(const Context& c, const char* command) {
    if (std::fflush(c.out) == 0 && !std::ferror(c.out)) return true;
    std::fprintf(c.err, "marubyeol %s: cannot write the output\n", command);
    return false;
}

std::string counted(size_t n, const char* noun, const char* plural) {
    if (n == 1) return "1 " + std::string(noun);
    return std::to_string(n) + " " + (plural ? std::string(plural) : std::string(noun) + "s");
}

std::string shown_title(const std::string& jb) {
    std::string u = johab::to_utf8(jb);
    while (!u.empty() && u.back() == ' ') u.pop_back();
    return u;
}

int search_main(const Context& c, const std::vector<std::string>& args) {
    ParsedArgs a;
    if (!parse_args(args, {}, "search", c.err, a)) return 2;
    if (a.help) {
        std::fputs(kSearchHelp, c.out);
        return 0;
    }
    std::string words;
    for (const std::string& w : a.operands) {
        if (!words.empty()) words += ' ';
        words += w;
    }
    if (!johab::valid_utf8(words)) {
        std::fputs("marubyeol search: the words are not UTF-8\n", c.err);
        return 2;
    }
    SearchQuery q = search_parse(johab::from_utf8(words));
    if (q.empty()) {
        std::fputs("marubyeol search: give at least one word (see --help)\n", c.err);
        return 2;
    }
    if (q.words.size() > kSearchMaxWords) {
        std::fprintf(c.err, "marubyeol search: at most %zu words\n", kSearchMaxWords);
        return 2;
    }
    if (!enter_home(c, false)) return 2;
    std::vector<EntryRef> unreadable;
    size_t n = search_diary(
        q,
        [&](const SearchHit& h) {
            // words found written in Hanja are told after the line: [韓國 = 한국]
            std::string read;
            for (const SearchSpan& s : h.spans)
                if (s.by_reading) {
                    std::string w = h.line.substr(s.begin, s.end - s.begin);
                    read += " [" + johab::to_utf8(w) + " = " + johab::to_utf8(hanja::readings_of(w)) + "]";
                }
            std::fprintf(c.out, "%s %d %s: %s%s\n", date_text(h.ref).c_str(), h.ref.index, shown_title(h.title).c_str(),
                         johab::to_utf8(h.line).c_str(), read.c_str());
        },
        &unreadable);
    // an entry that could not be searched is named, as export names it
    for (const EntryRef& r : unreadable)
        std::fprintf(c.err, "marubyeol search: cannot read the entry %s\n", r.path.c_str());
    if (!output_written(c, "search") || !unreadable.empty()) return 2;
    return n ? 0 : 1;
}

bool is_command(const char* w) {
    return w && (std::strcmp(w, "search") == 0 || std::strcmp(w, "export") == 0 || std::strcmp(w, "import") == 0 ||
                 std::strcmp(w, "encrypt") == 0 || std::strcmp(w, "decrypt") == 0 || std::strcmp(w, "recover") == 0 ||
                 std::strcmp(w, "stats") == 0 || std::strcmp(w, "calendar") == 0 || std::strcmp(w, "anniversary") == 0);
}

int run(const std::vector<std::string>& argv, const std::string& default_home, FILE* out, FILE* err) {
    Context c{dos::current_dir(), default_home, out, err, false, ""};
    // --home DIR (or --home=DIR) may stand anywhere after the command's name, up to --.
    std::vector<std::string> args;
    bool options = true;
    for (size_t i = 0; i < argv.size(); ++i) {
        const std::string& a = argv[i];
        if (a == "--") options = false;
        if (i > 0 && options && a == "--password-stdin") {
            c.password_stdin = true;
            continue;
        }
        if (i > 0 && options && (a == "--home" || a.rfind("--home=", 0) == 0)) {
            std::string dir = a.size() > 6 ? a.substr(7) : std::string();
            if (a.size() == 6) {
                if (i + 1 >= argv.size()) {
                    std::fprintf(err, "marubyeol %s: --home needs a directory\n", argv[0].c_str());
                    return 2;
                }
                dir = argv[++i];
            }
            c.home = c.path(dir);
            continue;
        }
        args.push_back(a);
    }
    if (args.empty()) return 2;
    const std::string& cmd = args[0];
    c.command = cmd;
    if (cmd == "encrypt") return encrypt_main(c, args);
    if (cmd == "decrypt") return decrypt_main(c, args);
    if (cmd == "recover") return recover_main(c, args);
    if (cmd == "search") return search_main(c, args);
    if (cmd == "export") return export_main(c, args);
    if (cmd == "import") return import_main(c, args);
    if (cmd == "calendar") return calendar_main(c, args);
    if (cmd == "anniversary") return anniversary_main(c, args);
    if (cmd == "stats") return stats_main(c, args);
    std::fprintf(err, "marubyeol: no command %s\n", cmd.c_str());
    return 2;
}
}  // namespace cli
