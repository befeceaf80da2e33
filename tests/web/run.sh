#!/usr/bin/env bash
# The browser test of the web build: installs what it needs (Debian's chromium, node and npm when
# missing; playwright-core as package-lock.json pins it), builds the site (scripts/web.sh) and
# the native program it compares with, then plays the site in headless Chromium.
#
#   tests/web/run.sh            the checks (exit code 0 only when every check ran and passed)
#   tests/web/run.sh --measure  the web build's figures
set -euo pipefail
cd "$(dirname "$0")/../.."

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
missing=()
command -v chromium >/dev/null || missing+=(chromium)
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing missing packages: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

scripts/web.sh
# The row loops of the web build: the portable ones and the SIMD128 ones give the same bytes.
NODE_PATH=/usr/share/nodejs cmake --build build/web-release --target web_pixel_rows_check
node --no-experimental-fetch build/web-release/web_pixel_rows_check.js
scripts/deps.sh
# The native program the pixels are compared with (the debug build that scripts/test.sh makes).
cmake --preset debug >/dev/null
cmake --build --preset debug --target dressup

(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
exec node tests/web/browser-test.mjs "$@"
