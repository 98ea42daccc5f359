#!/usr/bin/env bash
# Sets up a fresh machine, builds the project and runs every test.
#   tools/run_tests.sh            release build with warnings as errors, in build/
#   tools/run_tests.sh --sanitize AddressSanitizer + UndefinedBehaviorSanitizer build, in build-asan/
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
preset=ci
[ "${1:-}" = "--sanitize" ] && preset=ci-asan
cd "$root"
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)"
