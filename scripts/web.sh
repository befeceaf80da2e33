#!/usr/bin/env bash
# Builds the game for the web (WebAssembly, with Debian's emscripten) into build/web/, or serves
# that site:
#
#   scripts/web.sh                 builds build/web/ (the page, its script, the module, the content)
#   scripts/web.sh --serve [PORT]  builds, then serves build/web/ on 127.0.0.1 (default port 8080)
#
# The C libraries the game links (zlib, libspng, FreeType) are compiled for the web from Debian's
# source packages (a deb-src line for the same mirror is added when there is none); the
# header-only ones come from Debian's -dev packages. Nothing is downloaded from elsewhere: the
# compiled libraries are kept in build/web-libs/, so that a second run only rebuilds the game.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

serve=0
port=8080
while [ $# -gt 0 ]; do
    case "$1" in
        --serve)
            serve=1
            if [ $# -gt 1 ] && [[ "$2" =~ ^[0-9]+$ ]]; then
                port=$2
                shift
            fi
            ;;
        -h | --help)
            sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'
            exit 0
            ;;
        *)
            echo "web.sh: unknown argument $1 (try --help)" >&2
            exit 2
            ;;
    esac
    shift
done

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

# Debian's packages for the cross build: the compiler, the header-only libraries, and what
# unpacks a source package.
packages=(emscripten cmake ninja-build dpkg-dev python3
    nlohmann-json3-dev libfmt-dev libglm-dev libcli11-dev)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing missing packages: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Debian's emcc runs its optimiser with node, which must find Debian's node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

libs="$root/build/web-libs"
prefix="$libs/prefix"
mkdir -p "$libs/src"

# A deb-src line for the mirror the machine's packages come from.
add_source_lines() {
    if grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        return
    fi
    local list=/etc/apt/sources.list.d/dressup-web-src.sources
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed -E 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
            "${sudo[@]}" tee "$list" >/dev/null
    else
        grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
            "${sudo[@]}" tee "${list%.sources}.list" >/dev/null
    fi
    "${sudo[@]}" apt-get update -qq
}

# Unpacks Debian's source package $1 into build/web-libs/src/ and prints its folder.
unpack_source() {
    local package=$1
    local dir
    dir=$(find "$libs/src" -maxdepth 1 -type d -name "$package-[0-9]*" | head -n1)
    if [ -z "$dir" ]; then
        add_source_lines
        (cd "$libs/src" && apt-get source -qq "$package" >/dev/null 2>&1) || {
            echo "web.sh: cannot get the source package $package" >&2
            exit 1
        }
        dir=$(find "$libs/src" -maxdepth 1 -type d -name "$package-[0-9]*" | head -n1)
    fi
    echo "$dir"
}

# The flags every object of the site is built with: threads (the renderer's bands, the picture
# decoders, the settings writer) and WebAssembly's 128-bit vectors.
web_cflags=(-O2 -pthread -msimd128)

build_zlib() {
    [ -f "$prefix/lib/libz.a" ] && return
    echo "Compiling zlib for the web"
    local src
    src=$(unpack_source zlib)
    local out="$libs/zlib"
    rm -rf "$out" && mkdir -p "$out" "$prefix/lib" "$prefix/include"
    local objects=()
    for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
        inftrees trees uncompr zutil; do
        emcc "${web_cflags[@]}" -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$src/$f.c" -o "$out/$f.o"
        objects+=("$out/$f.o")
    done
    emar rcs "$prefix/lib/libz.a" "${objects[@]}"
    cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
}

build_spng() {
    [ -f "$prefix/lib/libspng.a" ] && return
    echo "Compiling libspng for the web"
    local src
    src=$(unpack_source libspng)
    local out="$libs/spng"
    rm -rf "$out" && mkdir -p "$out"
    emcc "${web_cflags[@]}" -I"$prefix/include" -c "$src/spng/spng.c" -o "$out/spng.o"
    emar rcs "$prefix/lib/libspng.a" "$out/spng.o"
    cp "$src/spng/spng.h" "$prefix/include/"
}

build_freetype() {
    [ -f "$prefix/lib/libfreetype.a" ] && return
    echo "Compiling FreeType for the web"
    local src
    src=$(unpack_source freetype)
    local out="$libs/freetype"
    rm -rf "$out"
    # Only the TrueType and OpenType fonts the game ships: no compressed or PNG glyphs.
    emcmake cmake -S "$src" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_FLAGS="${web_cflags[*]}" -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON >/dev/null
    cmake --build "$out" >/dev/null
    cmake --install "$out" >/dev/null
}

build_zlib
build_spng
build_freetype
