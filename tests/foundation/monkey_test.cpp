// Random keys at the whole program through the harness: whatever is typed, the
// program ends only through its own exits (0, 1, or 3 when the keys run out),
// never by a crash or a sanitizer report.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>

#include "config/records.h"
#include "tests/support/fuzz.h"
#include "tests/support/harness.h"

namespace {
const char* const kKeys[] = {
    "{Enter}", "{Enter}", "{Enter}", "{Esc}", "{Esc}", "{Up}", "{Down}", "{Down}", "{Left}", "{Right}",
    "{Right}", "{Home}", "{End}", "{PgUp}", "{PgDn}", "{Tab}", "{Bksp}", "{Ins}", "{Del}", "{F1}",
    "{Alt+X}", "{Alt+B}", "{Alt+W}", "{Alt+M}", "{Alt+R}", "{Ctrl+L}", "{Ctrl+Y}", "{Shift+Space}",
    "{HanYeong}", "{wait 3}", "a", "r", "k", "d", "Q", "q", "y", "n", "1", "9", " ", "%", "~", "[",
};

std::string random_script(std::mt19937& rng, int n) {
    std::uniform_int_distribution<size_t> pick(0, sizeof kKeys / sizeof kKeys[0] - 1);
    std::string s = "{Enter}";  // past the logo
    for (int i = 0; i < n; ++i) s += kKeys[pick(rng)];
    return s;
}

std::string make_home(bool first_use) {
    char t[] = "/tmp/mb-monkey-XXXXXX";
    std::string h = mkdtemp(t);
    if (!first_use) testing_support::write_ready_home(h, 2, "test", "1234");  // music, no password
    return h;
}
}  // namespace

TEST(Monkey, RandomKeysNeverCrashTheProgram) {
    setenv("ASAN_OPTIONS", "exitcode=86:detect_leaks=0", 1);
    setenv("UBSAN_OPTIONS", "exitcode=87:halt_on_error=1", 1);
    const unsigned seed = fuzz::seed(20261222);
    std::mt19937 rng(seed);
    for (int run = 0; run < fuzz::rounds(60); ++run) {
        std::string h = make_home(run % 6 == 0);
        std::string script = random_script(rng, 600);
        int rc = testing_support::run_harness(h, script, "");
        EXPECT_TRUE(rc == 0 || rc == 1 || rc == 3) << fuzz::note(seed) << ", run " << run << " exit " << rc << "\nkeys: " << script;
        std::string cmd = "rm -rf '" + h + "' '" + h + ".keys'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }
}
