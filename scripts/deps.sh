#!/usr/bin/env bash
# Installs the Debian packages the build needs, but only those that are missing.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config git clang-format
    nlohmann-json3-dev libfmt-dev libglm-dev libcli11-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libspng-dev
    libcurl4-openssl-dev
    libsdl2-dev libsdl2-mixer-dev
    libfreetype-dev
    xdg-utils
    xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
