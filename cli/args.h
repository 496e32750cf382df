// Command-line options of the subcommands, read in the GNU manner: `--opt value`
// and `--opt=value`, `--` ends the options; `-` alone, and an unknown short word such as `-5`,
// are operands.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace cli {
struct OptionSpec {
    const char* name;  // "--format", or a short "-o"
    bool takes_value;
};

struct ParsedArgs {
    bool help = false;                         // --help or -h
    std::map<std::string, std::string> values;  // options given a value (the last one given)
    std::vector<std::string> flags;            // options without a value, in order
    std::vector<std::string> operands;         // everything else, in order

    bool has(const std::string& name) const;
    // The option's value, or `fallback` when it was not given.
    std::string value(const std::string& name, const std::string& fallback = "") const;
};

// Reads args[1..] (args[0] is the command's name) against the command's options.
// An unknown long option, a missing value or a value given to a flag is told on `err`,
// naming `command`, and gives false.
bool parse_args(const std::vector<std::string>& args, const std::vector<OptionSpec>& specs, const char* command,
                FILE* err, ParsedArgs& out);
}  // namespace cli
