#include "home.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "../platform/dos.h"

namespace home {
namespace {
bool is_dir(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string exe_dir() {
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    buf[n] = 0;
    std::string s(buf);
    return s.substr(0, s.rfind('/'));
}

void copy_if_missing(const std::string& from, const std::string& to) {
    struct stat st;
    if (::stat(to.c_str(), &st) == 0) return;
    std::vector<uint8_t> bytes;
    if (dos::read_file(from.c_str(), bytes)) dos::write_file_atomic(to.c_str(), bytes.data(), bytes.size());
}
}  // namespace

std::string choose_data_dir(const std::string& given) {
    if (!given.empty()) return given;
    if (const char* e = std::getenv("MARUBYEOL_DATA"); e && *e) return e;
    std::string beside = exe_dir() + "/data";
    if (is_dir(beside)) return beside;
    std::string installed = exe_dir() + "/../share/marubyeol";
    if (is_dir(installed)) return installed;
#ifdef MB_DATA_DIR
    return MB_DATA_DIR;
#else
    return beside;
#endif
}

namespace {
std::string g_home;
}

std::string in_use_message() {
    return "The diary in " + g_home + " is already open in another Marubyeol window; close that one first.";
}

std::string dir_for(const std::string& given) {
    std::string dir = given;
    if (dir.empty()) {
        if (const char* e = std::getenv("MARUBYEOL_HOME"); e && *e) dir = e;
    }
    if (dir.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        if (xdg && *xdg) dir = std::string(xdg) + "/marubyeol";
        else if (const char* h = std::getenv("HOME"); h && *h) dir = std::string(h) + "/.local/share/marubyeol";
        else dir = "./marubyeol-home";
    }
    return dir;
}

Entered enter(const std::string& given, const std::string& data_dir) {
    ::umask(077);
    std::string dir = dir_for(given);
    g_home = dir;
    if (dos::make_dirs(dir) != 0) {
        std::fprintf(stderr, "cannot create the diary home %s: %s\n", dir.c_str(), std::strerror(errno));
        return Entered::Failed;
    }
    if (::chdir(dir.c_str()) != 0) {
        std::fprintf(stderr, "cannot enter the diary home %s: %s\n", dir.c_str(), std::strerror(errno));
        return Entered::Failed;
    }
    // Nothing in the home is touched before the lock is ours. A home where no lock
    // can be made (read-only) is used without one.
    if (dos::lock_dir(".") == dos::Lock::InUse) {
        std::fprintf(stderr, "marubyeol: %s\n일기장이 이미 다른 창에 열려 있어요. 그 창을 먼저 닫으세요.\n",
                     in_use_message().c_str());
        return Entered::InUse;
    }
    if (!dos::exists("DATA")) ::mkdir("DATA", 0700);
    if (!dos::exists("IMS")) ::mkdir("IMS", 0700);
    dos::make_owner_only(".", true);
    std::string ims_dir = dos::resolve("IMS");
    std::string src = data_dir + "/IMS";
    if (DIR* d = ::opendir(src.c_str())) {
        while (dirent* e = ::readdir(d)) {
            if (e->d_name[0] == '.') continue;
            copy_if_missing(src + "/" + e->d_name, ims_dir + "/" + e->d_name);
        }
        ::closedir(d);
    }
    return Entered::Ok;
}
void local_today(int& year, int& month, int& day) {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    year = tm.tm_year + 1900;
    month = tm.tm_mon + 1;
    day = tm.tm_mday;
}
}  // namespace home
