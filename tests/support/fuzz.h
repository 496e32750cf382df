// The seed and the size of the random tests, from the environment so that a long
// run needs no code change: MB_FUZZ_SEED replaces each test's own seed (mixed with
// it, so the tests of one run still differ), MB_FUZZ_SCALE multiplies its rounds.
// Without them every test keeps its short fixed run.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {
inline unsigned seed(unsigned own) {
    const char* e = std::getenv("MB_FUZZ_SEED");
    if (!e || !*e) return own;
    unsigned long s = std::strtoul(e, nullptr, 10);
    return unsigned(s * 2654435761u) ^ own;
}

inline int scale() {
    const char* e = std::getenv("MB_FUZZ_SCALE");
    long n = e && *e ? std::strtol(e, nullptr, 10) : 1;
    return n < 1 ? 1 : n > 100000 ? 100000 : int(n);
}

// Rounds of a test that runs `rounds` by default.
inline int rounds(int rounds) { return rounds * scale(); }

// A line for the test's output saying how to repeat the run.
inline std::string note(unsigned used) {
    return "seed " + std::to_string(used) + ", scale " + std::to_string(scale());
}
}  // namespace fuzz
