// Files written whole or not at all, temporary files, and reads that never wait.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "dos.h"

namespace dos {
FILE* open_path(const std::string& path, const char* mode) {
    if (!mode || !*mode) return nullptr;
    const bool plus = std::strchr(mode, '+') != nullptr;
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    switch (mode[0]) {
    case 'r': flags |= plus ? O_RDWR : O_RDONLY; break;
    case 'w': flags |= (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC; break;
    case 'a': flags |= (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
    default: errno = EINVAL; return nullptr;
    }
    // Non-blocking, so that a FIFO of the name cannot hold the program; anything
    // but a regular file is refused once opened.
    int fd = ::open(path.c_str(), flags, 0600);
    if (fd < 0) return nullptr;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE* f = ::fdopen(fd, mode);
    if (!f) ::close(fd);
    return f;
}

FILE* open(const char* name, const char* mode) { return open_path(resolve(name), mode); }

bool is_regular_file(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string dir_of(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool is_temp_name(const char* name) {
    return name && std::strncmp(name, kTempPrefix, sizeof kTempPrefix - 1) == 0;
}

int create_temp(const std::string& dir, std::string& path) {
    std::string tmpl = dir + "/" + kTempPrefix + "XXXXXX";
    std::vector<char> t(tmpl.begin(), tmpl.end());
    t.push_back(0);
    int fd = ::mkostemp(t.data(), O_CLOEXEC);  // O_EXCL: never opens what is there
    if (fd < 0) return -1;
    path = t.data();
    return fd;
}

void discard_temp(int fd, const std::string& temp) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
}

void sync_dir(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

int commit_temp(int fd, const std::string& temp, const std::string& target) {
    bool ok = ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) ok = false;
    if (!ok) {
        int e = errno;
        ::unlink(temp.c_str());
        errno = e;
        return -1;
    }
    sync_dir(dir_of(target));
    return 0;
}

// Writes all of data to fd, again after an interruption; false (errno set) when the
// file takes no more.
static bool write_all(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    for (size_t left = size; left > 0;) {
        ssize_t w = ::write(fd, p, left);
        if (w < 0 && errno == EINTR) continue;
        if (w == 0) errno = ENOSPC;
        if (w <= 0) return false;
        p += w;
        left -= size_t(w);
    }
    return true;
}

int write_path_atomic(const std::string& target, const void* data, size_t size) {
    std::string temp;
    int fd = create_temp(dir_of(target), temp);
    if (fd < 0) return -1;
    if (!write_all(fd, data, size)) {
        int e = errno;
        discard_temp(fd, temp);
        errno = e;
        return -1;
    }
    return commit_temp(fd, temp, target);
}

int write_file_atomic(const char* name, const void* data, size_t size) {
    return write_path_atomic(resolve(name), data, size);
}

int remove_stale_temps(const std::string& dir, bool subdirs, const std::string& except) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return 0;
    int removed = 0;
    std::vector<std::string> below;
    while (dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        // The name and the listing's type say enough for nearly every entry: a
        // folder of entries is not asked about file by file.
        const bool temp = is_temp_name(e->d_name);
        unsigned type = e->d_type;
        if (type == DT_UNKNOWN && (temp || subdirs)) {
            struct stat st;
            if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
            type = S_ISREG(st.st_mode) ? DT_REG : S_ISLNK(st.st_mode) ? DT_LNK : S_ISDIR(st.st_mode) ? DT_DIR : DT_UNKNOWN;
        }
        if (temp && (type == DT_REG || type == DT_LNK)) {
            if (::unlinkat(::dirfd(d), e->d_name, 0) == 0) ++removed;
        } else if (subdirs && type == DT_DIR && except != e->d_name) {
            below.push_back(dir + "/" + e->d_name);
        }
    }
    ::closedir(d);
    for (const std::string& b : below) removed += remove_stale_temps(b, false);
    return removed;
}


int rename_no_replace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // a file system without the flag: a hard link cannot replace either
    if (::link(from.c_str(), to.c_str()) != 0) return -1;
    return ::unlink(from.c_str());
}

bool read_path(const std::string& path, std::string& out, size_t cap) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        out.resize(std::min<size_t>(size_t(st.st_size) + 1, cap));
        size_t got = 0;
        for (;;) {
            if (got == out.size()) {
                if (out.size() >= cap) break;
                out.resize(std::min(cap, out.size() * 2 + 4096));
            }
            ssize_t n = ::read(fd, &out[got], out.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) ok = false;
            if (n <= 0) break;
            got += size_t(n);
            if (got >= size_t(st.st_size) && got < out.size()) break;  // all of it, as the status said
        }
        out.resize(got);
    }
    ::close(fd);
    return ok;
}

int create_new_file(const std::string& path, const void* data, size_t size) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    bool ok = write_all(fd, data, size);
    if (::close(fd) != 0) ok = false;
    if (ok) return 0;
    const int e = errno;
    ::unlink(path.c_str());
    errno = e;
    return -1;
}

int flush_file_system(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    bool ok = ::syncfs(fd) == 0 && ::fsync(fd) == 0;
    ::close(fd);
    return ok ? 0 : -1;
}

AtomicBatch::~AtomicBatch() {
    for (const auto& f : files_) ::unlink(f.first.c_str());
}

bool AtomicBatch::add(const std::string& target, const void* data, size_t size) {
    std::string temp;
    int fd = create_temp(dir_of(target), temp);
    if (fd < 0) return false;
    bool ok = write_all(fd, data, size);
    if (::close(fd) != 0) ok = false;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    files_.emplace_back(std::move(temp), target);
    return true;
}

int AtomicBatch::commit() {
    if (files_.empty()) return 0;
    int fd = ::open(dir_of(files_.front().first).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool ok = fd >= 0 && ::syncfs(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!ok) return -1;
    std::vector<std::string> dirs;
    size_t done = 0;
    for (; done < files_.size(); ++done) {
        if (::rename(files_[done].first.c_str(), files_[done].second.c_str()) != 0) break;
        std::string d = dir_of(files_[done].second);
        if (std::find(dirs.begin(), dirs.end(), d) == dirs.end()) dirs.push_back(d);
    }
    for (const std::string& d : dirs) sync_dir(d);
    files_.erase(files_.begin(), files_.begin() + long(done));
    return files_.empty() ? 0 : -1;
}

AtomicFile::~AtomicFile() {
    if (f_) std::fclose(f_);
    if (fd_ >= 0) discard_temp(fd_, temp_);
}

bool AtomicFile::open(const char* name) {
    target_ = resolve(name);
    fd_ = create_temp(dir_of(target_), temp_);
    if (fd_ < 0) return false;
    int writer = ::dup(fd_);
    f_ = writer >= 0 ? ::fdopen(writer, "wb") : nullptr;
    if (!f_ && writer >= 0) ::close(writer);
    return f_ != nullptr;
}

int AtomicFile::commit() {
    if (!f_ || fd_ < 0) return -1;
    bool ok = std::fflush(f_) == 0 && !std::ferror(f_);
    ok = std::fclose(f_) == 0 && ok;
    f_ = nullptr;
    int fd = fd_;
    fd_ = -1;
    if (!ok) {
        discard_temp(fd, temp_);
        return -1;
    }
    return commit_temp(fd, temp_, target_);
}

namespace {
// Reads at most `cap` bytes of an open file into `out` and closes it.
bool read_stream(FILE* f, std::vector<uint8_t>& out, size_t cap) {
    out.clear();
    uint8_t chunk[65536];
    size_t n;
    while (out.size() < cap && (n = std::fread(chunk, 1, std::min(sizeof chunk, cap - out.size()), f)) > 0)
        out.insert(out.end(), chunk, chunk + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}
}  // namespace

bool read_file(const char* name, std::vector<uint8_t>& out, size_t cap, int64_t* mtime) {
    FILE* f = open(name, "rb");
    if (!f) return false;
    struct stat st;
    if (mtime) *mtime = ::fstat(::fileno(f), &st) == 0 ? int64_t(st.st_mtim.tv_sec) : 0;
    return read_stream(f, out, cap);
}

}  // namespace dos
