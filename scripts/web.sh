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
    emcc "${web_cflags[@]}" -DSPNG_DISABLE_OPT -I"$prefix/include" -c "$src/spng/spng.c" -o "$out/spng.o"
    emar rcs "$prefix/lib/libspng.a" "$out/spng.o"
    cp "$src/spng/spng.h" "$prefix/include/"
}

# HarfBuzz, which FreeType's light hinting uses to find a font's glyphs by script, as Debian's
# FreeType does: without it some glyphs of the game's texts come out a shade different. It is
# built as the single file its sources provide for that, with FreeType's headers (each uses
# the other).
build_harfbuzz() {
    [ -f "$prefix/lib/libharfbuzz.a" ] && return
    echo "Compiling HarfBuzz for the web"
    local src ft
    src=$(unpack_source harfbuzz)
    ft=$(unpack_source freetype)
    local out="$libs/harfbuzz"
    rm -rf "$out" && mkdir -p "$out" "$prefix/include/harfbuzz"
    em++ "${web_cflags[@]}" -std=c++11 -fno-exceptions -fno-rtti -DHAVE_PTHREAD \
        -DHAVE_FREETYPE -I"$ft/include" -c "$src/src/harfbuzz.cc" -o "$out/harfbuzz.o"
    emar rcs "$prefix/lib/libharfbuzz.a" "$out/harfbuzz.o"
    cp "$src"/src/hb*.h "$prefix/include/harfbuzz/"
}

build_freetype() {
    [ -f "$prefix/lib/libfreetype.a" ] && return
    echo "Compiling FreeType for the web"
    local src
    src=$(unpack_source freetype)
    local out="$libs/freetype"
    rm -rf "$out"
    # The TrueType and OpenType fonts the game ships: no PNG glyphs; the zlib is ours, not a
    # second copy of its own.
    emcmake cmake -S "$src" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_FLAGS="${web_cflags[*]}" -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" \
        -DZLIB_INCLUDE_DIR="$prefix/include" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_REQUIRE_HARFBUZZ=ON -DHarfBuzz_INCLUDE_DIR="$prefix/include/harfbuzz" \
        -DHarfBuzz_LIBRARY="$prefix/lib/libharfbuzz.a" -DFT_DISABLE_BROTLI=ON >/dev/null
    cmake --build "$out" >/dev/null
    cmake --install "$out" >/dev/null
}

build_zlib
build_spng
build_harfbuzz
build_freetype
# pkg-config's description of libspng, for the game's configure.
mkdir -p "$prefix/lib/pkgconfig"
cat >"$prefix/lib/pkgconfig/spng.pc" <<PC
prefix=$prefix
Name: spng
Description: libspng compiled for the web
Version: 0.7.3
Cflags: -I\${prefix}/include
Libs: -L\${prefix}/lib -lspng -lz
PC
# FreeType's own file names the static libraries it needs after it.
sed -i "s|^Libs:.*|Libs: -L$prefix/lib -lfreetype -lharfbuzz -lz|" "$prefix/lib/pkgconfig/freetype2.pc"

# The header-only libraries, from Debian's -dev packages.
for dir in nlohmann fmt glm CLI; do
    if [ ! -d "$prefix/include/$dir" ]; then
        cp -r "/usr/include/$dir" "$prefix/include/$dir"
    fi
done

# The game.
build="$root/build/web-release"
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_CROSSCOMPILING_EMULATOR="" \
        -DDRESSUP_WEB_PREFIX="$prefix" -DDRESSUP_WEB_CONTENT="$root/content" \
        -DDRESSUP_TESTS=OFF -DDRESSUP_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target dressup_web -j "${DRESSUP_WEB_JOBS:-8}"

# The site: the page, its script, the module, its worker and the content.
site="$root/build/web"
mkdir -p "$site"
app="$build/src/app"
for f in dressup.js dressup.wasm dressup.worker.js dressup.data; do
    cp "$app/$f" "$site/$f"
done
cp "$root/web/index.html" "$root/web/page.js" "$site/"
echo "The site is in build/web/"

if [ "$serve" -eq 1 ]; then
    exec python3 "$root/scripts/web_serve.py" "$site" "$port"
fi
