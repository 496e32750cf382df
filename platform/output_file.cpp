#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace dos {
std::string follow_links(const std::string& path) {
    std::string p = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        std::string target(size_t(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        ssize_t n = ::readlink(p.c_str(), target.data(), target.size());
        if (n < 0) return p;
        target.resize(size_t(n));
        p = !target.empty() && target[0] == '/' ? target : dir_of(p) + "/" + target;
    }
    errno = ELOOP;
    return "";
}

OutputFile::~OutputFile() {
    if (direct_ && f_) std::fclose(f_);
}

bool OutputFile::open(const std::string& path, FILE* std_out) {
    if (path == "-") {
        std_out_ = true;
        f_ = std_out;
        return f_ != nullptr;
    }
    const std::string target = follow_links(path);
    if (target.empty()) return false;
    struct stat st;
    if (::stat(target.c_str(), &st) != 0 || S_ISREG(st.st_mode)) {
        if (!atomic_.open(target.c_str())) return false;
        f_ = atomic_.file();
        return true;
    }
    if (S_ISDIR(st.st_mode) || S_ISSOCK(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : ENXIO;
        return false;
    }
    // A device or FIFO: written into as it is, as `>` would (a FIFO waits for its reader).
    int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    f_ = ::fdopen(fd, "wb");
    if (!f_) {
        ::close(fd);
        return false;
    }
    direct_ = true;
    return true;
}

int OutputFile::commit() {
    if (!f_) return -1;
    if (std_out_) return std::fflush(f_) == 0 && !std::ferror(f_) ? 0 : -1;
    if (!direct_) {
        f_ = nullptr;
        return atomic_.commit();
    }
    bool ok = std::fflush(f_) == 0 && !std::ferror(f_);
    ok = std::fclose(f_) == 0 && ok;
    f_ = nullptr;
    return ok ? 0 : -1;
}
}  // namespace dos
