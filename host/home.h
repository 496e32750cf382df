// The diary home (the program's current directory) and the delivered data folder.
#pragma once

#include <string>
#include <vector>

namespace home {
// Picks the data folder: `given`, else $MARUBYEOL_DATA, else the build's or the
// installation's folder. Returns it.
std::string choose_data_dir(const std::string& given);
// The home: `given`, else $MARUBYEOL_HOME, else $XDG_DATA_HOME/marubyeol
// (~/.local/share/marubyeol). Nothing is created.
std::string dir_for(const std::string& given);
// Picks the home: `given`, else $MARUBYEOL_HOME, else $XDG_DATA_HOME/marubyeol
// (~/.local/share/marubyeol), makes it the current directory and locks it for
// this process. Then makes it and its folders owner-only, lays out DATA/ and IMS/
// and copies the delivered songs and banks into IMS/ when missing. Sets umask 077.
// A home another copy of the program holds is left untouched (InUse). Failures
// are told on stderr.
enum class Entered { Ok, Failed, InUse };
Entered enter(const std::string& given, const std::string& data_dir);
// The exit code of a start that found the diary already open.
inline constexpr int kExitInUse = 4;
// The message for that start, naming what holds the home where /proc/locks tells:
// in Korean, an empty line, then in English.
std::vector<std::string> in_use_lines();
// The English part of it in one line, for the error output.
std::string in_use_message();
// Today's local date.
void local_today(int& year, int& month, int& day);
}  // namespace home
