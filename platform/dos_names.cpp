// Names as on DOS: found without regard to case, Johab names made the host's UTF-8,
// DOS patterns, and the delivered data looked up beside the diary home.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <unordered_map>

#include "dos.h"
#include "dos_names.h"
#include "johab.h"

namespace dos {
std::string slashes(const char* name) {
    std::string s(name ? name : "");
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}
}  // namespace dos

namespace {
using dos::slashes;
std::string g_data_dir;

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

bool exists(const char* name) {
    struct stat st;
    return ::stat(resolve(name).c_str(), &st) == 0;
}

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

std::string real_dir(const std::string& dir) {
    char buf[PATH_MAX];
    return ::realpath(dir.empty() ? "." : dir.c_str(), buf) ? std::string(buf) : std::string();
}
}  // namespace dos
