#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing. A no-op when all are present.
set -euo pipefail

packages=(
  g++ clang clang-format clang-tidy libclang-rt-14-dev cmake ninja-build ccache make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev libboost-graph-dev
  libsodium-dev libsdl2-dev libfreetype-dev fonts-dejavu-core fonts-klaudia-berenika zlib1g-dev
  libfluidsynth-dev timgm6mb-soundfont libsndfile1-dev
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
  xvfb xauth x11-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "These Debian packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq || true
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
