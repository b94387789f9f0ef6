#!/usr/bin/env bash
# Installs the Debian packages the project builds with (and packages with: dpkg-dev and file let CPack
# list the Debian package's library dependencies), then configures and builds.
# Safe to run again: packages already present are skipped, and the build is incremental.
#   scripts/setup.sh [preset]     preset: release (default), debug or asan
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
preset="${1:-release}"

packages=(
  build-essential cmake pkg-config git
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev
  libsdl2-dev libasound2-dev libepoxy-dev libbullet-dev libstb-dev fonts-dejavu-core
  libimgui-dev
  xvfb xauth
  dpkg-dev file
  jq
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd="sudo"; fi
  echo "setup: installing ${missing[*]}"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cd "$here"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
