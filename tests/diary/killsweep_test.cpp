// The kill sweep: the harness is killed (SIGKILL) at random moments of a fixed
// session that types, stores, amends, deletes, erases, saves the settings and
// types again. After each kill every file is whole (as it was or as the session
// leaves it); after the next start the day's numbering has no gap, no temporary
// file is left, and every line finished before the kill is still there: stored,
// or offered back and put aside.
//
// MB_FUZZ_SEED and MB_FUZZ_SCALE make a long run (scripts/kill-sweep.sh). With
// MB_KILL_STATES set, the states seen are appended to that file, one a line.
#include <gtest/gtest.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "common.h"
#include "diary/delete_entry.h"
#include "diary/recovery.h"
#include "platform/dos.h"
#include "tests/support/fuzz.h"

// GCC 12 warns falsely on "text" + std::string at -O2 (GCC bug 105329)
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

using namespace diarytest;
using testing_support::read_file;
using testing_support::write_file;

namespace {

const std::vector<std::string> kFirst = {"1111", "2222", "3333", "4444", "5555", "6666", "7777", "8888"};
const std::vector<std::string> kSecond = {"9191", "9292", "9393", "9494"};

// The session. {shot aK} and {shot bK} come when the program asks for the key
// after line K's Enter: the line is finished then.
std::string session() {
    std::string s = "{Enter}{Right}{Enter}7{Enter}";  // the logo; today's diary; the title
    for (size_t k = 0; k < kFirst.size(); ++k) s += kFirst[k] + "{Enter}{shot a" + std::to_string(k + 1) + "}";
    s += "{Esc}{Down}{Down}{Down}{Down}{Enter}{shot stored}";     // store
    s += "{Up}{Up}{Up}{Enter}{Enter}{Down}{Right}{Right}{Right}";  // the calendar, 5 March
    s += "e{Down}{Enter}{Enter}{End}99{Esc}{Down}{Enter}";         // amend entry 2, yes
    s += "d{Enter}{Down}{Enter}{Esc}{Esc}";                        // delete entry 1, yes; leave
    s += "{Down}{Down}{Enter}{Down}{Enter}";                       // erase today's page
    s += "{Left}{Down}{Enter}{PgUp}{Enter}{Down}{Enter}{PgDn}{Enter}{shot settings}";  // paper colour, save
    s += "{Right}{Up}{Up}{Up}{Enter}{Enter}";                      // today's diary again
    for (size_t k = 0; k < kSecond.size(); ++k) s += kSecond[k] + "{Enter}{shot b" + std::to_string(k + 1) + "}";
    s += "{Esc}{Left}{Down}{Enter}{Down}{Enter}";                  // quit; leave without storing
    return s;
}

bool exists(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
}

std::vector<std::string> names(const std::string& dir) {
    std::vector<std::string> v;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d))
            if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) v.push_back(e->d_name);
        ::closedir(d);
    }
    return v;
}

std::vector<std::string> split_lines(const std::string& s) {
    std::vector<std::string> v;
    size_t at = 0;
    for (size_t e; (e = s.find("\r\n", at)) != std::string::npos; at = e + 2) v.push_back(s.substr(at, e - at));
    return v;
}

// The lines of an entry file image (stored reversed).
std::vector<std::string> entry_lines(const std::string& image) {
    std::vector<std::string> v;
    if (image.size() < kEntryBody) return v;
    for (std::string& l : split_lines(image.substr(kEntryBody))) v.push_back(rev(l));
    return v;
}

// The day of 5 March: its entries in index order, up to the first missing index;
// *beyond is set when an entry exists past that gap.
std::vector<std::string> day_entries(const std::string& home, int day, bool* beyond) {
    std::vector<std::string> v;
    *beyond = false;
    bool gap = false;
    for (int k = 1; k <= 9; ++k) {
        std::string p = home + "/" + entry_path(1997, 3, day, k);
        if (!exists(p)) gap = true;
        else if (gap) *beyond = true;
        else v.push_back(read_file(p));
    }
    return v;
}

std::string page_entry(const std::string& title, const std::vector<std::string>& lines) {
    ReSay();
    std::memset(&NewMaru, 0, sizeof NewMaru);
    std::strcpy(NewMaru.title, title.c_str());
    set_text(lines);
    std::string s = entry_image(current_entry());
    ReSay();
    std::memset(&NewMaru, 0, sizeof NewMaru);
    return s;
}

// The shots of the session in its order: the marks of its progress.
std::vector<std::string> marks() {
    std::vector<std::string> v;
    for (size_t k = 0; k < kFirst.size(); ++k) v.push_back("a" + std::to_string(k + 1));
    v.push_back("stored");
    v.push_back("settings");
    for (size_t k = 0; k < kSecond.size(); ++k) v.push_back("b" + std::to_string(k + 1));
    return v;
}

// A kill moment: `after` seconds past the shot marks()[mark], or past the start
// when mark is -1. Counting from the last mark reached keeps the kills spread over
// the whole session also when a loaded machine runs it slower than the reference.
struct Kill {
    int mark = -1;
    double after = 0;
};

// Runs the harness; kills it at `kill` (none when null). With `seen`, the seconds
// from the start at which each mark's shot appeared (-1 when it did not). The exit
// code, or -9 when it was killed.
int run(const std::string& home, const std::string& keys, const std::string& shots, const Kill* kill,
        std::vector<double>* seen = nullptr) {
    std::string keyfile = home + ".keys";
    write_file(keyfile, keys);
    const std::vector<std::string> m = marks();
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = ::fork();
    if (pid == 0) {
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execl(MB_HARNESS, MB_HARNESS, "--home", home.c_str(), "--data", MB_DATA_DIR, "--keys", keyfile.c_str(),
                "--shots", shots.c_str(), "--date", "1997-03-30", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    auto reached = [&](int k) { return k < 0 || exists(shots + "/" + m[size_t(k)] + ".png"); };
    auto status = [](int st) { return WIFSIGNALED(st) ? -WTERMSIG(st) : WIFEXITED(st) ? WEXITSTATUS(st) : -1; };
    const auto tick = std::chrono::milliseconds(1);
    int st = 0;
    if (seen) {
        seen->assign(m.size(), -1);
        for (;;) {
            bool ended = ::waitpid(pid, &st, WNOHANG) == pid;
            double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            for (size_t k = 0; k < m.size(); ++k)
                if ((*seen)[k] < 0 && reached(int(k))) (*seen)[k] = t;
            if (ended) return status(st);
            std::this_thread::sleep_for(tick);
        }
    }
    if (kill) {
        while (!reached(kill->mark)) {
            if (::waitpid(pid, &st, WNOHANG) == pid) return status(st);
            std::this_thread::sleep_for(tick);
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(kill->after));
        ::kill(pid, SIGKILL);
    }
    ::waitpid(pid, &st, 0);
    return status(st);
}

struct Fixture {
    std::string root;
    int n = 0;
    std::string e[4];  // entries 1, 2, 3 of 5 March; [3] is entry 2 amended (from the reference run)
    std::string cfg_old, user_old;

    std::string fresh() {
        std::string h = root + "/run" + std::to_string(n++);
        ::mkdir(h.c_str(), 0700);
        ::mkdir((h + "/DATA").c_str(), 0700);
        testing_support::write_ready_home(h, 0);
        for (int k = 0; k < 3; ++k) write_file(h + "/" + entry_path(1997, 3, 5, k + 1), e[k]);
        cfg_old = read_file(h + "/dalmuri.cfg");
        user_old = read_file(h + "/yatop.kor");
        return h;
    }
};

}  // namespace

TEST(KillSweep, EveryKillLeavesWholeFilesAndLosesNoFinishedLine) {
    setup();
    Fixture fx;
    fx.root = testing_support::fresh_home();
    for (int k = 0; k < 3; ++k) fx.e[k] = page_entry("t " + std::to_string(k + 1), {"line " + std::to_string(k + 1)});

    // The reference run to its end gives the new version of every file and the
    // length of the session (the shorter of two runs, the first one warms the caches).
    const std::string keys = session();
    std::string ref;
    double length = 1e9;
    std::vector<double> at;  // when the shorter run reached each mark
    for (int warm = 0; warm < 2; ++warm) {
        ref = fx.fresh();
        ::mkdir((ref + "-shots").c_str(), 0700);
        std::vector<double> seen;
        auto t0 = std::chrono::steady_clock::now();
        ASSERT_EQ(run(ref, keys, ref + "-shots", nullptr, &seen), 0);
        double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        for (size_t k = 0; k < seen.size(); ++k) ASSERT_GE(seen[k], 0) << "no shot " << marks()[k];
        if (t < length) length = t, at = seen;
    }
    bool beyond = false;
    std::vector<std::string> ref_day = day_entries(ref, 5, &beyond);
    ASSERT_EQ(ref_day.size(), 2u);
    ASSERT_EQ(entry_lines(ref_day[0]), std::vector<std::string>{"line 299"});
    ASSERT_EQ(ref_day[1], fx.e[2]);
    fx.e[3] = ref_day[0];
    const std::string stored = read_file(ref + "/" + entry_path(1997, 3, 30, 1));
    ASSERT_EQ(entry_lines(stored), [] { auto v = kFirst; v.push_back(""); return v; }());
    const std::string cfg_new = read_file(ref + "/dalmuri.cfg");
    ASSERT_NE(cfg_new, fx.cfg_old);
    const std::string user_new = read_file(ref + "/yatop.kor");
    ASSERT_EQ(entry_lines(read_file(ref + "/" + recovery::kFile).substr(16)), [] { auto v = kSecond; v.push_back(""); return v; }());

    const std::vector<std::vector<std::string>> days_allowed = {
        {fx.e[0], fx.e[1], fx.e[2]}, {fx.e[0], fx.e[3], fx.e[2]}, {fx.e[3], fx.e[2]}};

    const unsigned seed = fuzz::seed(13);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> when(0.0, length * 0.8);
    const int kills = fuzz::rounds(20);
    int finished_runs = 0, lost = 0;
    std::set<std::string> states;
    for (int i = 0; i < kills; ++i) {
        SCOPED_TRACE(fuzz::note(seed) + ", kill " + std::to_string(i));
        std::string h = fx.fresh();
        std::string shots = h + "-shots";
        ::mkdir(shots.c_str(), 0700);
        // A moment of the reference run, as a time past the last mark before it.
        const double t = when(rng);
        Kill kill;
        while (kill.mark + 1 < int(at.size()) && at[size_t(kill.mark + 1)] <= t) ++kill.mark;
        kill.after = t - (kill.mark < 0 ? 0 : at[size_t(kill.mark)]);
        int rc = run(h, keys, shots, &kill);
        if (rc != -SIGKILL) {
            EXPECT_EQ(rc, 0);
            ++finished_runs;
        }

        // Right after the kill: every file is whole, as it was or as the session leaves it.
        std::set<std::string> versions = {fx.e[0], fx.e[1], fx.e[2], fx.e[3], stored};
        for (const std::string& n : names(h + "/DATA")) {
            if (n.size() != 8 || n.find_first_not_of("0123456789") != std::string::npos) continue;
            EXPECT_TRUE(versions.count(read_file(h + "/DATA/" + n))) << "DATA/" << n << " is torn";
        }
        std::string cfg = read_file(h + "/dalmuri.cfg");
        EXPECT_TRUE(cfg == fx.cfg_old || cfg == cfg_new) << "dalmuri.cfg is torn";
        std::string user = read_file(h + "/yatop.kor");
        EXPECT_TRUE(user == fx.user_old || user == user_new) << "yatop.kor is torn";
        std::string copy_state = "none";
        std::vector<std::string> copy;
        bool offered = false;
        if (exists(h + "/" + recovery::kFile)) {
            std::string c = read_file(h + "/" + recovery::kFile);
            ASSERT_GE(c.size(), 16 + kEntryBody);
            EXPECT_EQ(c.substr(0, 16), "MBRECOV119970330");
            copy = entry_lines(c.substr(16));
            // A prefix of one of the two pages, with at most the line being typed after it.
            const auto& page = !copy.empty() && copy[0] == kSecond[0].substr(0, copy[0].size()) ? kSecond : kFirst;
            for (size_t k = 0; k + 1 < copy.size(); ++k) EXPECT_EQ(copy[k], page.at(k)) << "copy line " << k;
            copy_state = (&page == &kSecond ? "b" : "a") + std::to_string(copy.size());
            // Killed between the store and the copy's removal: the copy is the entry,
            // and the next start removes it without asking.
            offered = c.substr(16) != read_file(h + "/" + entry_path(1997, 3, 30, 1));
            if (!offered) copy_state += "-stored";
        }

        // An edit of the calendar killed before its question: a copy of its own.
        bool edit_copy = exists(h + "/" + recovery::kEditFile);
        if (edit_copy) {
            std::string c = read_file(h + "/" + recovery::kEditFile);
            ASSERT_GE(c.size(), 16 + kEntryBody);
            EXPECT_EQ(c.substr(0, 16), "MBRECOV119970305");
            EXPECT_EQ(entry_lines(c.substr(16)).at(0).rfind("line 2", 0), 0u);
            // Killed after the amended entry was stored: nothing to put aside.
            bool gap_unused = false;
            std::vector<std::string> now = day_entries(h, 5, &gap_unused);
            edit_copy = std::find(now.begin(), now.end(), c.substr(16)) == now.end();
            copy_state += edit_copy ? " edit" : " edit-stored";
        }

        // The next start: it puts an edit aside (a key for its notice), offers the
        // copy back (N puts it aside), and quits.
        std::string next = "{Enter}";
        if (edit_copy) next += "{Enter}";
        if (offered) next += "n{Enter}";
        next += "{Up}{Enter}";
        EXPECT_EQ(run(h, next, shots, nullptr), 0)
            << "the next start, after a kill with the copy " << copy_state << ", keys " << next;

        // No temporary file or unfinished delete is left, in any folder of the home.
        std::vector<std::string> dirs = {h};
        for (size_t d = 0; d < dirs.size(); ++d)
            for (const std::string& n : names(dirs[d]))
                if (dos::is_directory((dirs[d] + "/" + n).c_str())) dirs.push_back(dirs[d] + "/" + n);
        for (const std::string& dir : dirs)
            for (const std::string& n : names(dir)) {
                EXPECT_NE(n.rfind(dos::kTempPrefix, 0), 0u) << dir << "/" << n << " left behind";
                EXPECT_NE(n, kDeleteNote) << dir;
                EXPECT_NE(n, kDeletedName) << dir;
            }
        EXPECT_FALSE(exists(h + "/" + recovery::kFile)) << "the copy was not offered";
        EXPECT_FALSE(exists(h + "/" + recovery::kEditFile)) << "the edit was not put aside";
        if (edit_copy) {
            EXPECT_NE(read_file(h + "/UNSTORED-19970305.TXT").find("line 2"), std::string::npos);
        }

        // The day: no gap, and as it was before the delete or as it is after.
        std::vector<std::string> day = day_entries(h, 5, &beyond);
        EXPECT_FALSE(beyond) << "a gap in the day";
        int day_state = -1;
        for (size_t k = 0; k < days_allowed.size(); ++k)
            if (day == days_allowed[k]) day_state = int(k);
        EXPECT_GE(day_state, 0) << "the day is neither as before nor as after";
        std::vector<std::string> today = day_entries(h, 30, &beyond);
        EXPECT_FALSE(beyond);
        EXPECT_LE(today.size(), 1u);
        if (!today.empty()) {
            EXPECT_EQ(today[0], stored);
        }

        // Every finished line is stored or was put aside.
        std::vector<std::string> aside = split_lines(read_file(h + "/UNSTORED-19970330.TXT"));
        std::vector<std::string> kept = aside;
        if (!today.empty()) {
            for (const std::string& l : entry_lines(today[0])) kept.push_back(l);
        }
        int finished = 0;
        auto check = [&](const std::vector<std::string>& page, const char* tag) {
            for (size_t k = 0; k < page.size(); ++k) {
                if (!exists(shots + "/" + tag + std::to_string(k + 1) + ".png")) continue;
                ++finished;
                if (std::find(kept.begin(), kept.end(), page[k]) == kept.end()) {
                    ++lost;
                    ADD_FAILURE() << "line " << tag << k + 1 << " lost";
                }
            }
        };
        check(kFirst, "a");
        check(kSecond, "b");
        states.insert("day" + std::to_string(day_state) + " today" + std::to_string(today.size()) + " copy:" +
                      copy_state + (cfg == cfg_new ? " cfg:new" : " cfg:old") + " lines" + std::to_string(finished) +
                      (rc == -SIGKILL ? "" : " finished"));
        std::string cmd = "rm -rf '" + h + "' '" + shots + "' '" + h + ".keys'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }
    // The kills fell at different moments of the session.
    EXPECT_GE(states.size(), std::min<size_t>(4, size_t(kills) / 4));
    std::printf("kill sweep: %s; kills %d, runs that ended first %d, states %zu, lines lost %d\n",
                fuzz::note(seed).c_str(), kills, finished_runs, states.size(), lost);
    if (const char* f = std::getenv("MB_KILL_STATES")) {
        std::ofstream out(f, std::ios::app);
        for (const std::string& s : states) out << s << "\n";
    }
}
