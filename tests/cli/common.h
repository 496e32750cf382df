// Shared helpers of the command tests: running a command in-process and entry fixtures.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "config/records.h"
#include "diary/entry.h"
#include "platform/johab.h"
#include "tests/support/harness.h"

namespace clitest {
struct Result {
    int code;
    std::string out, err;
};

// Runs `marubyeol ARGS...` from the current directory with `home` as its default home.
inline Result run(std::vector<std::string> args, const std::string& home) {
    char* ob = nullptr;
    char* eb = nullptr;
    size_t on = 0, en = 0;
    FILE* o = open_memstream(&ob, &on);
    FILE* e = open_memstream(&eb, &en);
    std::string here = std::filesystem::current_path();
    int code = cli::run(args, home, o, e);
    std::fclose(o);
    std::fclose(e);
    Result r{code, std::string(ob, on), std::string(eb, en)};
    std::free(ob);
    std::free(eb);
    std::filesystem::current_path(here);
    return r;
}

inline std::string jb(const char* utf8) { return johab::from_utf8(utf8); }

// Writes an entry file of `title` and `lines` (UTF-8) under `home`/DATA.
inline void put_entry(const std::string& home, const std::string& name, const char* title,
                      const std::vector<const char*>& lines) {
    EntryFile e;
    std::string t = jb(title);
    std::memcpy(e.head.title, t.data(), std::min<size_t>(t.size(), kTitleMax));
    for (const char* l : lines) e.lines.push_back(jb(l));
    std::filesystem::create_directories(home + "/DATA");
    testing_support::write_file(home + "/DATA/" + name, entry_image(e));
}

// Every file under dir (relative name to bytes).
inline std::map<std::string, std::string> files(const std::string& dir) {
    std::map<std::string, std::string> m;
    std::error_code ec;
    for (auto& f : std::filesystem::recursive_directory_iterator(dir, ec))
        if (f.is_regular_file()) m[std::filesystem::relative(f.path(), dir).string()] = testing_support::read_file(f.path());
    return m;
}

// A new empty directory for a home that does not exist yet.
inline std::string new_dir(const std::string& name) {
    std::string d = testing_support::fresh_home() + "/" + name;
    return d;
}
}  // namespace clitest
