// What the subcommands share: the home they work in and entry texts in UTF-8.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "diary/search.h"
#include "platform/crypto.h"

namespace cli {
struct Context {
    std::string start_dir;  // where the command was started, for relative paths
    std::string home;
    FILE* out;
    FILE* err;
    bool password_stdin = false;  // the password is one line of standard input
    std::string command;          // the command's name, for messages
    // A path given on the command line, made absolute from start_dir.
    std::string path(const std::string& given) const;
};

// Makes the home the current directory and reads its settings (defaults when it
// has none). With `create`, a missing home is made owner-only. An encrypted home
// asks the password (on the terminal, or standard input) and holds the key, and a
// change of encryption left unfinished is finished. False with a message.
bool enter_home(const Context& c, bool create);
// Completes an import a kill cut short (see import_journal.h), telling on `err`
// what was done, the message naming `command`. False when it could not be done.
bool complete_cut_short_import(const Context& c, const char* command);
// "YYYY-MM-DD" of an entry.
std::string date_text(const EntryRef& r);
// Reads YYYY-MM-DD (a real day from 1900 to 2099, the years an entry name can
// hold); day 0 of a month is taken only with `allow_day0`.
bool parse_date(const std::string& s, int& y, int& m, int& d, bool allow_day0 = false);
// Flushes the standard output; false, with a message naming the command, when
// what was printed could not all be written (a closed pipe, a full disk).
bool output_written(const Context& c, const char* command);
// A title for showing: its UTF-8 without the spaces that pad it.
std::string shown_title(const std::string& johab_title);
// "1 file", "2 files": a count and its noun, with s or the plural given.
std::string counted(size_t n, const char* noun, const char* plural = nullptr);

int search_main(const Context& c, const std::vector<std::string>& args);
int export_main(const Context& c, const std::vector<std::string>& args);
int import_main(const Context& c, const std::vector<std::string>& args);
int calendar_main(const Context& c, const std::vector<std::string>& args);
int anniversary_main(const Context& c, const std::vector<std::string>& args);
// The password that unlocked an encrypted home in this command (empty otherwise).
const crypto::Secret& typed_password();
// The commands' state: the password typed for this command.
struct State {
    crypto::Secret typed;
};
// The start values (the typed password wiped).
void reset();

int encrypt_main(const Context& c, const std::vector<std::string>& args);
int decrypt_main(const Context& c, const std::vector<std::string>& args);
int recover_main(const Context& c, const std::vector<std::string>& args);
int stats_main(const Context& c, const std::vector<std::string>& args);
}  // namespace cli
