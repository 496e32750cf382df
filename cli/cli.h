// The marubyeol subcommands: search, export, import, calendar and anniversary, on the diary home.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace cli {
// True when `word` names a subcommand.
bool is_command(const char* word);
// Runs a subcommand: args[0] is its name. `default_home` is the home the program
// would open. Output goes to `out` in UTF-8, messages to `err`. Returns the exit
// code: 0 done, 1 nothing found (or not everything imported), 2 bad arguments or
// unreadable files. Relative paths in the arguments are taken from the directory
// the command was started in; the command works in the home.
int run(const std::vector<std::string>& args, const std::string& default_home, FILE* out, FILE* err);
}  // namespace cli
