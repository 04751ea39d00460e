#!/usr/bin/env bash
# Configures (once) and builds incrementally in build/.
# Usage: scripts/build.sh [target...]   no target builds everything (programs, tests, benchmarks).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja
fi
if [ "$#" -eq 0 ]; then
  cmake --build build
else
  cmake --build build --target "$@"
fi
