#include "harness.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "app/app.h"
#include "calendar/browser.h"
#include "config/records.h"
#include "diary/editor.h"
#include "platform/dos.h"
#include "platform/hangul.h"
#include "platform/hinput.h"
#include "platform/host.h"
#include "platform/screen.h"

namespace testing_support {
namespace {
HeadlessHost* g_host = nullptr;
int g_homes = 0;
std::vector<std::string> g_made;

pid_t g_owner = 0;  // the process that made the homes (not a death test's child)

// Removes the temporary homes this process made.
void remove_homes() {
    if (getpid() != g_owner || chdir("/tmp") != 0) return;
    for (const std::string& d : g_made) {
        std::string cmd = "rm -rf '" + d + "'";
        if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", d.c_str());
    }
}

std::string shots_dir() {
    const char* e = std::getenv("MB_SHOTS");
    std::string dir = e && *e ? e : MB_TEST_SHOTS;
    ::mkdir(dir.c_str(), 0755);
    return dir;
}
}  // namespace

std::string shot_path(const std::string& name) { return shots_dir() + "/" + name + ".png"; }

namespace {
// The last PNG read, as RGB rows; a shot saved again under the same name is a new
// file (written beside and renamed), so its inode and time tell a stale copy.
struct Png { std::string path; ino_t ino = 0; timespec mtime{}; int w = 0, h = 0; std::vector<uint8_t> rgb; };
bool same_file(const Png& p, const struct stat& st) {
    return st.st_ino == p.ino && st.st_mtim.tv_sec == p.mtime.tv_sec && st.st_mtim.tv_nsec == p.mtime.tv_nsec;
}
bool read_png(const std::string& path, Png& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return false;
    }
    struct stat st;
    if (::fstat(fileno(f), &st) == 0) out.ino = st.st_ino, out.mtime = st.st_mtim;
    png_init_io(png, f);
    png_read_png(png, info, PNG_TRANSFORM_STRIP_ALPHA | PNG_TRANSFORM_EXPAND, nullptr);
    png_bytep* rows = png_get_rows(png, info);
    out.w = int(png_get_image_width(png, info));
    out.h = int(png_get_image_height(png, info));
    out.rgb.resize(size_t(out.w) * size_t(out.h) * 3);
    for (int y = 0; y < out.h; ++y) std::memcpy(&out.rgb[size_t(y) * size_t(out.w) * 3], rows[y], size_t(out.w) * 3);
    out.path = path;
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return true;
}
Png g_png;
}  // namespace

int png_index(const std::string& path, int x, int y) {
    struct stat st;
    const bool same = g_png.path == path && ::stat(path.c_str(), &st) == 0 && same_file(g_png, st);
    if (!same && !read_png(path, g_png)) return -1;
    if (x < 0 || y < 0 || x >= g_png.w || y >= g_png.h) return -1;
    const uint8_t* p = &g_png.rgb[(size_t(y) * size_t(g_png.w) + size_t(x)) * 3];
    for (int i = 0; i < 256; ++i)
        if (screen::palette[i * 3] == p[0] && screen::palette[i * 3 + 1] == p[1] && screen::palette[i * 3 + 2] == p[2])
            return i;
    return -1;
}

namespace {
// Every test starts with the input library, the editor and the calendar browser as
// the program starts them, whatever the test before it switched.
class ResetInput : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        hinput::reset();
        editor::reset();
        calendar_browser::reset();
    }
};
const bool g_reset_input = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new ResetInput);
    return true;
}();
}  // namespace

HeadlessHost& host() {
    if (!g_host) {
        HeadlessHost::Options o;
        o.year = 1997;
        o.month = 3;
        o.day = 30;
        o.shots = shots_dir();
        g_host = new HeadlessHost(o);
        host::set(g_host);
        dos::set_data_dir(MB_DATA_DIR);
        inithan(inithiresstdhan, 11, _han8gd1, _ENGMD1_font);
        app::connect_toolkit();
    }
    return *g_host;
}

std::string fresh_home() {
    host();
    char tmpl[] = "/tmp/mb-test-XXXXXX";
    char* d = mkdtemp(tmpl);
    if (!d) throw std::runtime_error("mkdtemp");
    if (chdir(d) != 0) throw std::runtime_error("chdir");
    ::mkdir("DATA", 0700);
    ::mkdir("IMS", 0700);
    if (g_made.empty()) {
        g_owner = getpid();
        std::atexit(remove_homes);
    }
    g_made.push_back(d);
    ++g_homes;
    clear_keys();
    return d;
}

void keys(const std::string& script) {
    std::vector<keyscript::Item> items;
    std::string err;
    if (!keyscript::parse(script, items, err)) throw std::runtime_error(err);
    host().push(items);
}

void clear_keys() {
    while (host().pending()) {
        host::KeyEvent ev;
        host().wait_key(ev, 0);
    }
}

std::string shot(const std::string& name) {
    std::string p = shot_path(name);
    screen::save_png(p.c_str());
    return p;
}

void write_settings(const std::string& dir) {
    write_file(dir + "/dalmuri.cfg", std::string(reinterpret_cast<const char*>(&config_data), sizeof config_data));
}

void write_user(const std::string& dir, const char* name, const char* password) {
    qd_user_struct u{};
    std::strncpy(u.name, name, sizeof u.name - 1);
    std::strncpy(u.password, password, sizeof u.password - 1);
    write_file(dir + "/yatop.kor", std::string(reinterpret_cast<const char*>(&u), sizeof u));
}

void write_ready_home(const std::string& dir, int pass_on_off, const char* name, const char* password) {
    Default_config();
    config_data.pass_on_off = int16_t(pass_on_off);
    write_settings(dir);
    write_user(dir, name, password);
}

std::string new_ready_home() {
    std::string home = fresh_home() + "/h";
    ::mkdir(home.c_str(), 0700);
    write_ready_home(home, 0);
    return home;
}

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary);
    f << bytes;
}

std::string read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

FileSizeLimit::FileSizeLimit(unsigned long bytes) {
    std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
    rlimit r{};
    getrlimit(RLIMIT_FSIZE, &r);
    old_cur_ = r.rlim_cur;
    old_max_ = r.rlim_max;
    r.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &r);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit r{old_cur_, old_max_};
    setrlimit(RLIMIT_FSIZE, &r);
}

int hold_lock(const std::string& dir) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    pid_t child = ::fork();
    if (child == 0) {
        char ok = dos::lock_dir(dir) == dos::Lock::Held ? 'y' : 'n';
        if (::write(ready[1], &ok, 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char ok = 0;
    if (child > 0 && (::read(ready[0], &ok, 1) != 1 || ok != 'y')) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        child = -1;
    }
    ::close(ready[0]);
    ::close(ready[1]);
    return int(child);
}

int run_harness(const std::string& home, const std::string& script, const std::string& shots,
                const std::string& extra_args) {
    std::string keyfile = home + ".keys";
    write_file(keyfile, script);
    // A run that hangs ends with 124 instead of holding the suite.
    std::string cmd = "timeout -k 5 120 " + std::string(MB_HARNESS) + " --home '" + home + "' --data '" + MB_DATA_DIR +
                      "' --keys '" + keyfile + "'";
    if (!shots.empty()) cmd += " --shots '" + shots + "'";
    cmd += " " + extra_args + " >/dev/null 2>&1";
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}
}  // namespace testing_support
