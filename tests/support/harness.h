// In-process test support: the headless host, a fresh diary home, the screen library.
#pragma once

#include <string>
#include <vector>

#include "host/headless.h"
#include "host/keyscript.h"

namespace testing_support {
// Sets up (once per process) the headless host and the screen library with the
// build's data folder, and makes a fresh, empty temporary diary home the current
// directory. Returns the home's path.
std::string fresh_home();
// The headless host of the process.
HeadlessHost& host();
// Queues a key script (same syntax as --keys) for the program's next key reads.
void keys(const std::string& script);
// Discards queued keys.
void clear_keys();
// Saves the screen to DIR/NAME.png, where DIR is $MB_SHOTS or test-shots in the build folder.
std::string shot(const std::string& name);
// Where a {shot NAME} of the in-process host lands.
std::string shot_path(const std::string& name);
// The palette index (first match in the current palette) of pixel (x, y) of a PNG shot; -1 on error.
int png_index(const std::string& path, int x, int y);
// Writes the current `config_data` as DIR/dalmuri.cfg.
void write_settings(const std::string& dir);
// Writes a user that is set up (not the first-use marker) as DIR/yatop.kor.
void write_user(const std::string& dir, const char* name, const char* password);
// The default settings with start-up option `pass_on_off`, and a set-up user: with
// an option that asks no password the program starts straight into the menu.
void write_ready_home(const std::string& dir, int pass_on_off, const char* name = "kim",
                      const char* password = "dal9");
// A new folder "h" in a fresh home, made ready as write_ready_home makes it (option 0:
// no password asked); returns its path.
std::string new_ready_home();
// Writes a file (for fixtures).
void write_file(const std::string& path, const std::string& bytes);
std::string read_file(const std::string& path);
// While it lives, no file of the process may grow past `bytes` (a write beyond
// fails as on a full disk, also for root).
class FileSizeLimit {
public:
    explicit FileSizeLimit(unsigned long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long old_cur_, old_max_;
};
// Starts a child process that holds the diary lock on `dir` until it is killed
// (SIGKILL, then waitpid). Returns its pid, or -1 when it could not take the lock.
int hold_lock(const std::string& dir);
// Runs the harness binary; returns its exit code (124 when it hangs for two
// minutes). `out_dir` gets the shots.
int run_harness(const std::string& home, const std::string& script, const std::string& shots,
                const std::string& extra_args = "");
// Key-script items for the mouse at a screen point.
inline std::string click(int x, int y) { return "{Click " + std::to_string(x) + " " + std::to_string(y) + "}"; }
inline std::string double_click(int x, int y) {
    return "{DoubleClick " + std::to_string(x) + " " + std::to_string(y) + "}";
}
}  // namespace testing_support
