#include "cli/args.h"

#include <algorithm>

namespace cli {
bool ParsedArgs::has(const std::string& name) const {
    return values.count(name) || std::find(flags.begin(), flags.end(), name) != flags.end();
}

std::string ParsedArgs::value(const std::string& name, const std::string& fallback) const {
    auto it = values.find(name);
    return it == values.end() ? fallback : it->second;
}

bool parse_args(const std::vector<std::string>& args, const std::vector<OptionSpec>& specs, const char* command,
                FILE* err, ParsedArgs& out) {
    bool options = true;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!options || a.size() < 2 || a[0] != '-') {
            out.operands.push_back(a);
            continue;
        }
        if (a == "--") {
            options = false;
            continue;
        }
        if (a == "--help" || a == "-h") {
            out.help = true;
            continue;
        }
        std::string name = a, value;
        bool inline_value = false;
        size_t eq = a.find('=');
        if (a.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
            inline_value = true;
        }
        auto spec = std::find_if(specs.begin(), specs.end(), [&](const OptionSpec& s) { return name == s.name; });
        if (spec == specs.end()) {
            // a word such as -5 stays a word; only long options must be known
            if (a.rfind("--", 0) != 0) {
                out.operands.push_back(a);
                continue;
            }
            std::fprintf(err, "marubyeol %s: unknown option %s (see --help)\n", command, name.c_str());
            return false;
        }
        if (!spec->takes_value) {
            if (inline_value) {
                std::fprintf(err, "marubyeol %s: %s takes no value\n", command, name.c_str());
                return false;
            }
            out.flags.push_back(name);
            continue;
        }
        if (!inline_value) {
            if (i + 1 >= args.size()) {
                std::fprintf(err, "marubyeol %s: %s needs a value\n", command, name.c_str());
                return false;
            }
            value = args[++i];
        }
        out.values[name] = value;
    }
    return true;
}
}  // namespace cli
