// Directory services: the current directory, making, testing, listing, locking,
// removing and renaming, and the DOS directory search.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "dos.h"
#include "dos_names.h"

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

namespace {
bool owner_only(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    if (st.st_uid != ::geteuid() || (st.st_mode & 0777) == 0700) return true;
    return ::fchmod(fd, 0700) == 0;
}
}  // namespace

bool make_owner_only(const std::string& dir, bool subdirs) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    owner_only(fd);
    if (subdirs) {
        if (DIR* d = ::fdopendir(::dup(fd))) {
            while (dirent* e = ::readdir(d)) {
                if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
                int sub = ::openat(::dirfd(d), e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
                if (sub < 0) continue;
                owner_only(sub);
                ::close(sub);
            }
            ::closedir(d);
        }
    }
    ::close(fd);
    return true;
}

Lock lock_dir(const std::string& dir) {
    // The directories this process holds, by identity, each kept open for the rest
    // of the process.
    struct Held { dev_t dev; ino_t ino; };
    static std::vector<Held> held;
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Lock::Unavailable;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return Lock::Unavailable;
    }
    for (const Held& h : held)
        if (h.dev == st.st_dev && h.ino == st.st_ino) {
            ::close(fd);
            return Lock::Held;
        }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? Lock::InUse : Lock::Unavailable;
    }
    held.push_back({st.st_dev, st.st_ino});
    return Lock::Held;
}

void each_file_name(const std::string& dir, const std::function<void(const char*)>& visit) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = ::readdir(d)) {
        if (e->d_name[0] == '.') continue;
        bool regular = e->d_type == DT_REG;
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            struct stat st;
            regular = ::fstatat(::dirfd(d), e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
        if (regular) visit(e->d_name);
    }
    ::closedir(d);
}

std::vector<std::string> file_names(const std::string& dir) {
    std::vector<std::string> names;
    each_file_name(dir, [&](const char* n) { names.emplace_back(n); });
    return names;
}

int make_private_dir(const char* name) {
    std::string p = resolve(name);
    if (::mkdir(p.c_str(), 0700) == 0) return 0;
    struct stat st;
    if (errno != EEXIST || ::lstat(p.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return -1;
    return make_owner_only(p) ? 0 : -1;
}

bool list_dir(const char* dir, std::vector<std::string>& names) {
    names.clear();
    DIR* d = ::opendir(resolve(dir).c_str());
    if (!d) return false;
    while (dirent* e = ::readdir(d))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.emplace_back(e->d_name);
    ::closedir(d);
    return true;
}

}  // namespace dos

// ---- directory search ----

ffblk::~ffblk() {
    if (dir_) ::closedir(static_cast<DIR*>(dir_));
}

int findnext(ffblk* f) {
    if (!f || !f->dir_) return -1;
    DIR* d = static_cast<DIR*>(f->dir_);
    std::string base = f->pattern_.substr(0, f->pattern_.rfind('/') + 1);
    std::string pat = f->pattern_.substr(f->pattern_.rfind('/') + 1);
    for (;;) {
        const char* n;
        if (f->dots_ < 2) {
            n = f->dots_ == 0 ? "." : "..";
            ++f->dots_;
        } else {
            dirent* e = ::readdir(d);
            if (!e) break;
            n = e->d_name;
            if (std::strcmp(n, ".") == 0 || std::strcmp(n, "..") == 0) continue;  // given first
        }
        bool dots = std::strcmp(n, ".") == 0 || std::strcmp(n, "..") == 0;
        if (!dots && !dos_match(pat.c_str(), n)) continue;
        if (dots && !(pat == "*.*" || pat == "*" || pat == n)) continue;
        struct stat st;
        std::string full = (base.empty() ? std::string("./") : base) + n;
        if (::stat(full.c_str(), &st) != 0) continue;
        int attr = 0;
        if (S_ISDIR(st.st_mode)) attr |= FA_DIREC;
        else if (!S_ISREG(st.st_mode)) continue;
        else attr |= FA_ARCH;
        if (n[0] == '.' && !dots) attr |= FA_HIDDEN;
        if (::access(full.c_str(), W_OK) != 0) attr |= FA_RDONLY;
        if ((attr & FA_DIREC) && !(f->attrib_ & FA_DIREC)) continue;
        if ((attr & FA_HIDDEN) && !(f->attrib_ & FA_HIDDEN)) continue;
        f->ff_attrib = char(attr);
        f->ff_fsize = long(st.st_size);
        const size_t len = std::min(std::strlen(n), sizeof f->ff_name - 1);
        std::memcpy(f->ff_name, n, len);
        f->ff_name[len] = 0;
        return 0;
    }
    ::closedir(d);
    f->dir_ = nullptr;
    return -1;
}

int findfirst(const char* pattern, ffblk* f, int attrib) {
    if (!f || !pattern) return -1;
    if (f->dir_) { ::closedir(static_cast<DIR*>(f->dir_)); f->dir_ = nullptr; }
    std::string p = dos::slashes(pattern);
    size_t slash = p.rfind('/');
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : p.substr(0, slash));
    if (slash != std::string::npos) dir = dos::resolve(dir.c_str());
    std::string pat = slash == std::string::npos ? p : p.substr(slash + 1);
    f->pattern_ = (slash == std::string::npos ? std::string() : dir + "/") + pat;
    f->attrib_ = attrib;
    f->dots_ = 0;
    f->dir_ = ::opendir(dir.c_str());
    if (!f->dir_) return -1;
    return findnext(f);
}
