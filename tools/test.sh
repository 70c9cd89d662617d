#!/usr/bin/env bash
# Builds and runs every test: the release build (g++), then the AddressSanitizer +
# UndefinedBehaviorSanitizer build. Stops at the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."

for preset in default asan; do
  echo "== $preset =="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
