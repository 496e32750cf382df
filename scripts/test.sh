#!/bin/sh
# Installs what is missing, builds, and runs every test (plain, Clang, address/undefined
# and thread sanitizer builds).
set -e
cd "$(dirname "$0")/.."
./scripts/setup-deps.sh
jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMB_TESTS=ON -DMB_BENCH=ON >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")
# Clang: the build and the tests alone.
cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DMB_TESTS=ON -DMB_BENCH=OFF >/dev/null
cmake --build build-clang -j"$jobs"
(cd build-clang && ctest --output-on-failure -j"$jobs")
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DMB_SANITIZE=ON -DMB_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j"$jobs")
# ThreadSanitizer: the music tests and the window, where an audio thread runs beside
# the program. Only those targets are built, to keep the run short.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMB_TSAN=ON -DMB_TESTS=ON -DMB_BENCH=OFF >/dev/null
tsan_targets="test_music marubyeol"
# The window tests' small X helpers, where the build has them.
tsan_help=$(cmake --build build-tsan --target help)
for t in close_window cursor_shown; do
  case "$tsan_help" in *" $t"*) tsan_targets="$tsan_targets $t" ;; esac
done
cmake --build build-tsan -j"$jobs" --target $tsan_targets
(cd build-tsan && TSAN_OPTIONS=halt_on_error=1 ./tests/music/test_music &&
  TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -R '^Window\.')
