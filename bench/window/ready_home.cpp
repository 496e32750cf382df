// Writes a diary home that starts without first-use setup: the default settings with a
// given start-up option and a set-up user. Usage: ready_home DIR OPTION
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "tests/support/harness.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    ::mkdir(argv[1], 0700);
    testing_support::write_ready_home(argv[1], std::atoi(argv[2]));
    return 0;
}
