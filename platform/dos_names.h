// What the DOS layer's files share about names (not for the program).
#pragma once

#include <string>

namespace dos {
// The name with every backslash made a slash.
std::string slashes(const char* name);
}  // namespace dos
