#!/usr/bin/env bash
# Builds everything (debug, or the preset given as first argument) and runs all the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-debug}"
scripts/deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
