#!/usr/bin/env bash
# Builds the game (release) and plays it on the bundled demo content, offline: nothing is
# fetched from the web (the more-games button keeps its own link). The program itself, without
# --offline, plays online.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target dressup
exec build/release/src/app/dressup --content content --offline "$@"
