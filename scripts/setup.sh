#!/usr/bin/env bash
# Installs the Debian packages the build needs, when they are missing.
set -euo pipefail
packages=(pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
          nlohmann-json3-dev python3 fonts-dejavu-core fonts-comfortaa libbenchmark-dev)
# The music encoder of make content, and of its check among the tests; the
# committed Ogg files build and play without it.
packages+=(vorbis-tools)
[ "${TIDY_WITH_XVFB:-0}" = 1 ] && packages+=(xvfb xdotool)
# make fuzz: Debian's clang and its libFuzzer runtime.
[ "${TIDY_WITH_FUZZ:-0}" = 1 ] && packages+=(clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "setup: missing Debian packages: ${missing[*]}" >&2
  echo "setup: install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
