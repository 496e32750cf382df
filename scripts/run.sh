#!/bin/sh
# Installs what is missing, builds, and starts the diary in a window.
set -e
cd "$(dirname "$0")/.."
./scripts/setup-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
exec ./build/marubyeol
