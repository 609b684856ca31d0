#!/usr/bin/env bash
# Installs the Debian packages the build needs, when they are missing.
set -euo pipefail
packages=(pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
          nlohmann-json3-dev python3 fonts-dejavu-core fonts-comfortaa libbenchmark-dev)
# The music encoder of make content, and of its check among the tests; the
# committed Ogg files build and play without it.
packages+=(vorbis-tools)
# The speech synthesiser and voice of the spoken lines (tools/gen_voice.py);
# only a changed line needs them, the committed lines play without.
packages+=(festival festvox-us-slt-hts)
# The reference SVG renderer the test suite compares the game's pictures with.
packages+=(librsvg2-bin)
[ "${TIDY_WITH_XVFB:-0}" = 1 ] && packages+=(xvfb xdotool)
# make fuzz: Debian's clang and its libFuzzer runtime.
[ "${TIDY_WITH_FUZZ:-0}" = 1 ] && packages+=(clang libclang-rt-14-dev)
# make web / web-test: Debian's emscripten, the tools that fetch and build the
# libraries from Debian's source packages, and Chromium driven from node.
web=${TIDY_WITH_WEB:-0}
if [ "$web" = 1 ]; then
  packages+=(emscripten cmake ninja-build dpkg-dev xz-utils chromium gzip binaryen)
  # The page's font cut to the characters of the game's texts (web/font_subset.py).
  packages+=(fonttools)
  # A node and npm from elsewhere are used as they are.
  command -v node >/dev/null || packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# puppeteer-core, as the committed lock file has it, driving the system's
# Chromium: no browser download.
web_modules() {
  [ "$web" = 1 ] || return 0
  local dir
  dir=$(cd "$(dirname "$0")/../web" && pwd)
  cmp -s "$dir/package-lock.json" "$dir/node_modules/.tidy-lock" 2>/dev/null && return 0
  echo "setup: installing the web test's node modules"
  (cd "$dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error && cp package-lock.json node_modules/.tidy-lock)
}
if [ ${#missing[@]} -eq 0 ]; then
  web_modules
  exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "setup: missing Debian packages: ${missing[*]}" >&2
  echo "setup: install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
web_modules
