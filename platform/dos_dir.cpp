// Directory services: the current directory, making, testing, removing and renaming.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "dos.h"

namespace dos {
std::string current_dir() {
    std::vector<char> buf(4096);
    for (;;) {
        if (::getcwd(buf.data(), buf.size())) return buf.data();
        if (errno != ERANGE || buf.size() >= (1u << 20)) return "";
        buf.resize(buf.size() * 2);
    }
}

bool change_dir(const char* name) { return name && *name && ::chdir(resolve(name).c_str()) == 0; }

bool is_directory(const char* name) {
    struct stat st;
    return name && ::stat(resolve(name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int make_dirs(const std::string& path) {
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string dir = path.substr(0, slash);
        struct stat st;
        if (!dir.empty() && ::stat(dir.c_str(), &st) != 0 && ::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
            return -1;
        if (slash == std::string::npos) return 0;
    }
}

int remove_file(const char* name) { return std::remove(resolve(name).c_str()) == 0 ? 0 : -1; }

int rename_file(const char* from, const char* to) {
    return std::rename(resolve(from).c_str(), resolve(to).c_str()) == 0 ? 0 : -1;
}
}  // namespace dos
