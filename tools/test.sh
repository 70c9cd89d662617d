#!/usr/bin/env bash
# Builds and runs every test: the fuzz targets for a bounded time (20 s each, side by side), then
# the release build (g++) and the AddressSanitizer + UndefinedBehaviorSanitizer build, each with
# its unit, end-to-end and terminal tests. Stops at the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."

echo "== fuzz =="
tools/fuzz.sh 20

for preset in default asan; do
  echo "== $preset =="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
