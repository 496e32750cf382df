// Small file helpers shared by the data generators.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace art {

// Prints "tool: message" to stderr and exits with status 1.
[[noreturn]] void fail(const std::string& message);
void set_tool_name(const char* name);

// Whole file, or fail() with a clear message when it cannot be read.
std::vector<uint8_t> read_file(const std::string& path);
std::string read_text(const std::string& path);

// Writes to a temporary name beside `path`, then renames it over `path`,
// so a reader never sees half a file. Fails the tool on any error.
void write_atomic(const std::string& path, const std::vector<uint8_t>& bytes);

// Reads "--name value" pairs; an option may be given more than once. Fails the tool on an
// option not in `known`, one without its value, or a missing option of `required`.
std::map<std::string, std::vector<std::string>> read_options(int argc, char** argv,
                                                             const std::vector<std::string>& known,
                                                             const std::vector<std::string>& required,
                                                             const std::string& usage);

// Creates the folder and its parents when missing.
void make_dirs(const std::string& dir);

}  // namespace art
