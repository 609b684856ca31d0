#!/usr/bin/env bash
# Builds the static WebAssembly libraries the web build links (SDL2, SDL2_image,
# SDL2_ttf, SDL2_mixer, freetype) from Debian's source packages, into
#   build/web-deps/prefix/{include,lib,lib/pkgconfig,share/cmake}
# Emscripten's own SDL ports download their sources at build time, so they are
# no use offline. Sources and the prefix are cached under build/web-deps/; a
# stamp of this script and the emscripten version makes a second run a no-op.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${TIDY_WEB_DEPS:-$root/build/web-deps}
prefix=$out/prefix
jobs=${JOBS:-4}
[ "$jobs" -gt 4 ] && jobs=4
stamp=$prefix/.stamp
# A new emscripten or a changed script builds again.
want=$({ cat "$0"; emcc --version 2>/dev/null | head -n1; } | sha256sum | cut -d' ' -f1)
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then
  exit 0
fi

# Debian's emcc runs its JS tools with the node on PATH; they need Debian's modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

packages=(libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype)

# A deb-src list of our own, made from the system's deb entries, so the
# system's apt sources and lists stay as they are.
fetch_sources() {
  local apt=$out/apt src=$out/src
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$src"
  rm -rf "$apt/parts"
  mkdir -p "$apt/parts"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -e 's/^Types:.*\bdeb\b.*$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$apt/parts/debian.sources"
  elif [ -f /etc/apt/sources.list ]; then
    sed -n -e 's/^deb[[:space:]]/deb-src /p' /etc/apt/sources.list >"$apt/parts/debian.list"
  else
    echo "web-deps: no Debian apt sources found to take the source packages from" >&2
    exit 1
  fi
  local opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt/parts"
              -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o Debug::NoLocking=1
              -o APT::Sandbox::User=root)
  local missing=()
  for p in "${packages[@]}"; do
    compgen -G "$src/${p}-[0-9]*/" >/dev/null || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  echo "web-deps: fetching Debian sources: ${missing[*]}"
  { apt-get -q "${opts[@]}" update && (cd "$src" && apt-get -q "${opts[@]}" source "${missing[@]}"); } \
    >"$apt/fetch.log" 2>&1 ||
    { tail -n 20 "$apt/fetch.log" >&2; echo "web-deps: fetching the sources failed (log: $apt/fetch.log)" >&2; exit 1; }
}

srcdir() { compgen -G "$out/src/$1-[0-9]*/" | head -n1; }

# Configures, builds and installs one CMake project into the prefix.
build() {
  local name=$1 dir=$2
  shift 2
  local b=$out/build/$name
  # Each library is rebuilt only when its source or options change.
  local key="$dir $*"
  [ -f "$b.done" ] && [ "$(cat "$b.done")" = "$key" ] && return 0
  echo "web-deps: building $name"
  rm -rf "$b" "$b.done"
  emcmake cmake -S "$dir" -B "$b" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS="-Os" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$b.log" 2>&1 ||
    { tail -n 40 "$b.log" >&2; echo "web-deps: configuring $name failed (log: $b.log)" >&2; exit 1; }
  cmake --build "$b" -j "$jobs" >>"$b.log" 2>&1 && cmake --install "$b" >>"$b.log" 2>&1 ||
    { tail -n 40 "$b.log" >&2; echo "web-deps: building $name failed (log: $b.log)" >&2; exit 1; }
  echo "$key" >"$b.done"
}

fetch_sources
rm -f "$stamp"
mkdir -p "$prefix/lib/pkgconfig" "$out/build"

# Only the subsystems the game uses: fewer checks, a smaller wasm.
build sdl2 "$(srcdir libsdl2)" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON -DSDL2_DISABLE_UNINSTALL=ON \
  -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF -DSDL_SENSOR=OFF \
  -DSDL_LOCALE=OFF -DSDL_LOADSO=OFF -DSDL_DISKAUDIO=OFF -DSDL_OPENGL=OFF -DSDL_OPENGLES=ON \
  -DSDL_CCACHE=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=ON

build freetype "$(srcdir freetype)" \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

# SVG through the bundled nanosvg; PNG (load and the screenshot's save) through
# the bundled stb_image and miniz.
image_off=()
for f in AVIF BMP GIF JPG JXL LBM PCX PNM QOI TGA TIF WEBP XCF XPM XV; do image_off+=("-DSDL2IMAGE_$f=OFF"); done
build sdl2_image "$(srcdir libsdl2-image)" \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON -DSDL2IMAGE_SVG=ON "${image_off[@]}"

build sdl2_ttf "$(srcdir libsdl2-ttf)" \
  -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF

# Ogg Vorbis through the bundled stb_vorbis, and WAV; no other codecs.
build sdl2_mixer "$(srcdir libsdl2-mixer)" \
  -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_CMD=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON

# The libraries' CMake builds write .pc files only for shared libraries, and
# the game finds them with pkg-config. Static, so freetype is a public requirement.
pcfile() {
  local name=$1 version=$2 requires=$3
  cat >"$prefix/lib/pkgconfig/$name.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $name
Description: $name, static, for WebAssembly
Version: $version
Requires: $requires
Libs: -L\${libdir} -l$name
Cflags: -I\${includedir}/SDL2
PC
}
version_of() { basename "$(srcdir "$1")" | grep -m1 -oE '[0-9]+\.[0-9]+\.[0-9]+'; }
pcfile SDL2_image "$(version_of libsdl2-image)" sdl2
pcfile SDL2_ttf "$(version_of libsdl2-ttf)" "sdl2 freetype2"
pcfile SDL2_mixer "$(version_of libsdl2-mixer)" sdl2

# nlohmann-json is header-only: the host's headers and CMake config, where the
# cross build's find_package looks.
mkdir -p "$prefix/include" "$prefix/share/cmake"
cp -r /usr/include/nlohmann "$prefix/include/"
cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"

echo "$want" >"$stamp"
echo "web-deps: libraries ready in $prefix"
