#include "home.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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

int lock_holder(const std::string& dir) {
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0) return 0;
    FILE* f = std::fopen("/proc/locks", "r");
    if (!f) return 0;
    // "1: FLOCK  ADVISORY  WRITE 1234 08:02:131090 0 EOF"
    char line[256];
    int pid = 0;
    while (!pid && std::fgets(line, sizeof line, f)) {
        char kind[16];
        int p = 0;
        unsigned maj = 0, min = 0;
        unsigned long ino = 0;
        if (std::sscanf(line, "%*d: %15s %*s %*s %d %x:%x:%lu", kind, &p, &maj, &min, &ino) == 5 &&
            std::strcmp(kind, "FLOCK") == 0 && ino == st.st_ino && maj == major(st.st_dev) && min == minor(st.st_dev))
            pid = p;
    }
    std::fclose(f);
    return pid;
}

std::string holder_command(int pid) {
    if (pid <= 0) return "";
    FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/cmdline").c_str(), "r");
    if (!f) return "";
    std::string args;
    char buf[512];
    size_t n = std::fread(buf, 1, sizeof buf, f);
    std::fclose(f);
    args.assign(buf, n);
    // the program's name and the command word after it, if any
    std::vector<std::string> words;
    for (size_t at = 0; at < args.size() && words.size() < 2;) {
        size_t end = args.find('\0', at);
        if (end == std::string::npos) end = args.size();
        words.push_back(args.substr(at, end - at));
        at = end + 1;
    }
    if (words.empty()) return "";
    std::string name = words[0].substr(words[0].rfind('/') + 1);
    if (words.size() > 1 && !words[1].empty() && words[1][0] != '-') return name + " " + words[1];
    return name;
}

std::vector<std::string> in_use_lines() {
    int pid = lock_holder(".");
    std::string cmd = holder_command(pid);
    bool window = cmd == "marubyeol" || cmd == "marubyeol-headless";
    std::string who_ko, who_en, id = " (pid " + std::to_string(pid) + ")";
    if (cmd.empty()) {
        who_ko = "다른 마루별";
        who_en = "another copy of Marubyeol";
    } else if (window) {
        who_ko = "다른 마루별 창" + id;
        who_en = "another Marubyeol window" + id;
    } else {
        who_ko = "명령 '" + cmd + "'" + id;
        who_en = "the command '" + cmd + "'" + id;
    }
    return {"이 일기장은 지금 " + who_ko + " 에서 쓰고 있어요.",
            window || cmd.empty() ? "그 창을 먼저 닫고 다시 여세요. (아무 키나 누르세요)"
                                  : "명령이 끝난 뒤에 다시 여세요. (아무 키나 누르세요)",
            "",
            "The diary in " + g_home + " is already open in " + who_en + ";",
            window || cmd.empty() ? "close that one first." : "start again when it has finished."};
}

std::string in_use_message() {
    std::vector<std::string> l = in_use_lines();
    return l[3] + " " + l[4];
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
        std::vector<std::string> l = in_use_lines();
        std::fprintf(stderr, "marubyeol: %s\n%s\n", in_use_message().c_str(), l[0].c_str());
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
