// The diary home (the program's current directory) and the delivered data folder.
#pragma once

#include <string>

namespace home {
// Picks the data folder: `given`, else $MARUBYEOL_DATA, else the build's or the
// installation's folder. Returns it.
std::string choose_data_dir(const std::string& given);
// Picks the home: `given`, else $MARUBYEOL_HOME, else $XDG_DATA_HOME/marubyeol
// (~/.local/share/marubyeol). Creates it owner-only with DATA/ and IMS/, copies
// the delivered songs and banks into IMS/ when missing, and makes it the current
// directory. Sets umask 077. Returns false with a message on stderr on failure.
bool enter(const std::string& given, const std::string& data_dir);
// Today's local date.
void local_today(int& year, int& month, int& day);
}  // namespace home
