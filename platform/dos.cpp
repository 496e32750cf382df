#include "dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "audio.h"
#include "host.h"
#include "johab.h"
#include "keycodes.h"
#include "keys.h"
#include "mouse.h"

// ---- keys ----

namespace {
int g_pending_scan = 0;
}

int getch() {
    if (g_pending_scan) {
        int s = g_pending_scan;
        g_pending_scan = 0;
        return s;
    }
    host::KeyEvent ev;
    dos::read_key(ev);
    if (ev.code > 0xFF) {
        g_pending_scan = keycode::scan_of(ev.code);
        return 0;
    }
    return ev.code;
}

int getxch() {
    host::KeyEvent ev;
    dos::read_key(ev);
    return ev.code;
}

int kbhit() { return g_pending_scan || keys::waiting(); }

int any_key() {
    static const char site = 0;
    mouse::Scope any(&site, [](const host::KeyEvent& ev) -> std::vector<int> {
        if (ev.pointer == host::kClick) return {keycode::Enter};
        return {};
    });
    return getxch();
}

// ---- speaker and time ----

void sound(unsigned hz) { audio::speaker(hz); }
void nosound() { audio::speaker(0); }

void delay(unsigned ms) {
    auto& h = host::get();
    h.present();
    h.sleep_until_us(h.now_us() + uint64_t(ms) * 1000u);
    h.present();
}

namespace dos {
namespace {
long g_last_tick = -1;
long tick_at(uint64_t us) { return long(double(us) * kTicksPerSecond / 1e6); }
}  // namespace

long clock() {
    auto& h = host::get();
    h.present();
    long t = tick_at(h.now_us());
    if (t == g_last_tick) {
        // polled again within the same tick: let a millisecond pass instead of spinning
        h.sleep_until_us(h.now_us() + 1000);
        t = tick_at(h.now_us());
    }
    g_last_tick = t;
    return t;
}

void sleep_to_tick(long tick) {
    auto& h = host::get();
    const uint64_t now = h.now_us();
    if (tick_at(now) >= tick) return;
    // the tick's first microsecond, then the first millisecond step from now at or after it
    uint64_t at = uint64_t(double(tick) * 1e6 / kTicksPerSecond);
    while (tick_at(at) < tick) ++at;
    while (at > 0 && tick_at(at - 1) >= tick) --at;
    h.present();
    h.sleep_until_us(now + (at - now + 999) / 1000 * 1000);
}
}  // namespace dos

void getdate(struct date* d) {
    int y, m, day;
    host::get().today(y, m, day);
    d->da_year = y;
    d->da_mon = char(m);
    d->da_day = char(day);
}

// ---- names and paths ----

namespace {
std::string slashes(const char* name) {
    std::string s(name ? name : "");
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}


bool match_here(const char* p, const char* s) {
    for (;; ++p, ++s) {
        if (*p == '*') {
            while (*p == '*') ++p;
            if (!*p) return true;
            for (; *s; ++s)
                if (match_here(p, s)) return true;
            return match_here(p, s);
        }
        if (!*p) return !*s;
        if (!*s) return false;
        if (*p != '?' && std::tolower(static_cast<unsigned char>(*p)) != std::tolower(static_cast<unsigned char>(*s)))
            return false;
    }
}

std::string g_data_dir;

// Names typed in the program are Johab; this host's file names are UTF-8. A name
// that is not UTF-8 already but is Johab is turned into UTF-8.
std::string host_name(const std::string& s) {
    bool wide = false;
    for (char c : s) wide |= static_cast<unsigned char>(c) >= 0x80;
    if (!wide || johab::valid_utf8(s) || !johab::valid(s)) return s;
    return johab::to_utf8(s);
}

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Whether case can change the name: only such names need a listing to be found.
bool has_case(const std::string& s) {
    for (char c : s)
        if (std::isalpha(static_cast<unsigned char>(c))) return true;
    return false;
}

// Directory listings by lower-case name, kept while the directory is unchanged. They
// hold only the names that have case: the rest is found by its spelling alone.
struct Listing {
    timespec mtime{}, ctime{};
    bool read = false;
    std::unordered_map<std::string, std::string> names;
};
std::map<std::pair<dev_t, ino_t>, Listing> g_listings;
std::mutex g_listings_lock;  // the daily backup looks names up beside the program

bool same(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }
long long ns(const timespec& t) { return (long long)t.tv_sec * 1000000000LL + t.tv_nsec; }

// The entry of `dir` whose name equals `part` without regard to case, or "".
std::string find_in_dir(const std::string& dir, const std::string& part) {
    struct stat ds;
    if (::stat(dir.c_str(), &ds) != 0 || !S_ISDIR(ds.st_mode)) return "";
    const std::pair<dev_t, ino_t> key{ds.st_dev, ds.st_ino};
    std::lock_guard<std::mutex> hold(g_listings_lock);
    if (g_listings.size() >= 64 && !g_listings.count(key)) g_listings.clear();  // keep the cache small
    Listing& l = g_listings[key];
    if (!l.read || !same(l.mtime, ds.st_mtim) || !same(l.ctime, ds.st_ctim)) {
        l.names.clear();
        l.mtime = ds.st_mtim;
        l.ctime = ds.st_ctim;
        // A change within the file system's timestamp granularity of the reading may not
        // move the times: a listing that young is read again next time.
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        l.read = ns(now) - std::max(ns(ds.st_mtim), ns(ds.st_ctim)) > 100000000LL;
        if (DIR* d = ::opendir(dir.c_str())) {
            while (dirent* e = ::readdir(d))
                if (has_case(e->d_name)) l.names.emplace(lower(e->d_name), e->d_name);
            ::closedir(d);
        }
    }
    auto f = l.names.find(lower(part));
    return f == l.names.end() ? "" : f->second;
}
}  // namespace

bool dos_match(const char* pattern, const char* name) {
    std::string p(pattern);
    // DOS: "*.*" and "*." forms also match names without an extension
    if (p == "*.*" || p == "*") return true;
    if (match_here(p.c_str(), name)) return true;
    if (!std::strchr(name, '.') && p.size() >= 2 && p.compare(p.size() - 2, 2, ".*") == 0)
        return match_here(p.substr(0, p.size() - 2).c_str(), name);
    if (!std::strchr(name, '.') && !p.empty() && p.back() == '.')
        return match_here(p.substr(0, p.size() - 1).c_str(), name);
    return false;
}

namespace dos {
std::string resolve(const char* name) {
    std::string s = host_name(slashes(name));
    if (s.empty()) return s;
    struct stat st;
    if (::stat(s.c_str(), &st) == 0) return s;
    std::string out = s[0] == '/' ? "/" : "";
    size_t i = s[0] == '/' ? 1 : 0;
    bool found_all = true;
    while (i <= s.size()) {
        size_t j = s.find('/', i);
        if (j == std::string::npos) j = s.size();
        std::string part = s.substr(i, j - i);
        i = j + 1;
        if (part.empty()) continue;
        std::string base = out.empty() ? "." : out;
        std::string exact = out + part;
        if (found_all && ::stat(exact.c_str(), &st) != 0) {
            std::string hit = has_case(part) ? find_in_dir(base, part) : "";
            if (hit.empty()) found_all = false;
            else part = hit;
        }
        out += part;
        if (j < s.size()) out += '/';
    }
    // parts that do not exist yet keep their spelling after the ones found
    return out;
}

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

bool exists(const char* name) {
    struct stat st;
    return ::stat(resolve(name).c_str(), &st) == 0;
}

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

int write_path_atomic(const std::string& target, const void* data, size_t size) {
    std::string temp;
    int fd = create_temp(dir_of(target), temp);
    if (fd < 0) return -1;
    const char* p = static_cast<const char*>(data);
    size_t left = size;
    while (left > 0) {
        ssize_t w = ::write(fd, p, left);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            int e = errno;
            discard_temp(fd, temp);
            errno = e;
            return -1;
        }
        p += w;
        left -= size_t(w);
    }
    return commit_temp(fd, temp, target);
}

int write_file_atomic(const char* name, const void* data, size_t size) {
    return write_path_atomic(resolve(name), data, size);
}

int remove_stale_temps(const std::string& dir, bool subdirs) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return 0;
    int removed = 0;
    std::vector<std::string> below;
    while (dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        struct stat st;
        if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (is_temp_name(e->d_name) && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) {
            if (::unlinkat(::dirfd(d), e->d_name, 0) == 0) ++removed;
        } else if (subdirs && S_ISDIR(st.st_mode)) {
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

std::vector<std::string> file_names(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return names;
    while (dirent* e = ::readdir(d)) {
        if (e->d_name[0] == '.') continue;
        bool regular = e->d_type == DT_REG;
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            struct stat st;
            regular = ::fstatat(::dirfd(d), e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
        if (regular) names.emplace_back(e->d_name);
    }
    ::closedir(d);
    return names;
}

AtomicBatch::~AtomicBatch() {
    for (const auto& f : files_) ::unlink(f.first.c_str());
}

bool AtomicBatch::add(const std::string& target, const void* data, size_t size) {
    std::string temp;
    int fd = create_temp(dir_of(target), temp);
    if (fd < 0) return false;
    const char* p = static_cast<const char*>(data);
    size_t left = size;
    bool ok = true;
    while (left > 0) {
        ssize_t w = ::write(fd, p, left);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            ok = false;
            break;
        }
        p += w;
        left -= size_t(w);
    }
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

const std::string& data_dir() { return g_data_dir; }
void set_data_dir(const std::string& dir) { g_data_dir = dir; }

std::string data_path(const char* name) {
    struct stat st;
    std::string here = resolve(name);
    if (::stat(here.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return here;
    if (g_data_dir.empty()) return "";
    std::string there = resolve((g_data_dir + "/" + slashes(name)).c_str());
    if (::stat(there.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return there;
    return "";
}

FILE* open_data(const char* name) {
    std::string p = data_path(name);
    return p.empty() ? nullptr : open_path(p, "rb");
}

namespace {
void (*g_exit_hook)() = nullptr;
}

void set_exit_hook(void (*hook)()) { g_exit_hook = hook; }

bool status(const char* name, Status& out) {
    struct stat st;
    if (::stat(resolve(name).c_str(), &st) != 0) return false;
    out.directory = S_ISDIR(st.st_mode);
    out.regular = S_ISREG(st.st_mode);
    out.size = int64_t(st.st_size);
    out.mtime = int64_t(st.st_mtim.tv_sec);
    out.stamp_ns = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    out.change_ns = int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return true;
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

void read_key(host::KeyEvent& ev) {
    for (;;) {
        keys::read(ev);
        // Asked to end by the system: no question; the exit keeps unsaved text in its copy.
        if (ev.end) exit_program(128 + ev.end);
        if (!ev.close) return;
        if (!host::on_close()) exit_program(0);
    }
}

void exit_program(int code) {
    // Taken before the call, so an exit from inside the hook does not run it again.
    if (void (*hook)() = g_exit_hook) {
        g_exit_hook = nullptr;
        hook();
    }
    audio::speaker(0);
    host::get().shutdown(code);
    std::fflush(nullptr);
    std::exit(code);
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
    std::string p = slashes(pattern);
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
