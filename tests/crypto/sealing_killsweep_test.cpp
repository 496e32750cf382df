// Turning encryption on and off cut short after every file: each file stays whole
// and readable (plain, or sealed and opening), nothing is lost, and resuming
// finishes the change in the same direction.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "config/records.h"
#include "diary/entry.h"
#include "diary/sealing.h"
#include "diary/search.h"
#include "platform/crypto.h"
#include "platform/owned.h"
#include "platform/vault.h"
#include "tests/crypto/sealed_fixture.h"
#include "tests/support/harness.h"

namespace {
using namespace sealed_fixture;

int g_left = 0;
void kill_after(const std::string&) {
    if (--g_left == 0) _exit(9);  // as a kill: no exit handlers, nothing flushed
}

crypto::Secret pw() { return crypto::Secret("dal9", 4); }

// The home's own files by path, and the entries, as their plain bytes.
std::map<std::string, std::string> plain_files() {
    std::map<std::string, std::string> m;
    for (const std::string& p : sealing::owned_files()) {
        std::string bytes;
        EXPECT_EQ(owned::read_path(p, bytes), owned::Read::Ok) << p;
        m[p] = bytes;
    }
    return m;
}

// Runs `change` in a child cut off after `steps` files; true when it was cut.
template <class F>
bool cut_after(int steps, F change) {
    pid_t pid = fork();
    if (pid == 0) {
        g_left = steps;
        sealing::set_step_hook(kill_after);
        change();
        _exit(0);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    return WIFEXITED(st) && WEXITSTATUS(st) == 9;
}

TEST(SealingKillSweep, EveryCutLeavesEveryFileWholeAndTheChangeFinishes) {
    const std::string home = sealed_home();
    std::filesystem::current_path(home);
    Default_config();
    vault::set_limits(crypto::minimum_limits());
    const auto original = plain_files();
    ASSERT_GE(original.size(), 6u);
    int cuts = 0;
    for (int steps = 1;; ++steps) {
        // on, cut after `steps` files
        const bool cut = cut_after(steps, [] { sealing::turn_on(pw(), nullptr); });
        if (vault::encrypted()) {
            ASSERT_EQ(vault::unlock(pw()), vault::Unlock::Ok);
        }
        EXPECT_EQ(plain_files(), original) << "after " << steps << " files sealed";
        // the next start finishes it
        sealing::Result r = sealing::resume();
        EXPECT_TRUE(r.done) << steps;
        for (auto& [path, bytes] : original) EXPECT_TRUE(crypto::is_sealed(read_file(path))) << path;
        EXPECT_EQ(plain_files(), original);
        crypto::forget();

        // off, cut after `steps` files
        cut_after(steps, [] {
            vault::unlock(pw());
            sealing::turn_off("dal9");
        });
        if (vault::encrypted()) {
            ASSERT_EQ(vault::unlock(pw()), vault::Unlock::Ok);
            EXPECT_EQ(plain_files(), original) << "after " << steps << " files opened";
            EXPECT_TRUE(sealing::resume().done) << steps;
        }
        EXPECT_FALSE(crypto::holding());
        EXPECT_FALSE(vault::encrypted());
        for (auto& [path, bytes] : original) EXPECT_EQ(read_file(path), bytes) << path;
        if (!cut) break;
        ++cuts;
    }
    EXPECT_EQ(size_t(cuts), original.size());
    vault::set_limits(crypto::default_limits());
}
}  // namespace
