#!/usr/bin/env bash
# Installs what building, running and testing need, from Debian 12's packages.
# Idempotent and non-interactive; does nothing when everything is present.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config clang clang-format libclang-rt-14-dev llvm-14
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libgl-dev libegl-dev libepoxy-dev libgl1-mesa-dri libegl-mesa0 libglx-mesa0
  glslang-dev glslang-tools libspirv-cross-c-shared-dev spirv-tools
  libstb-dev libglm-dev libbullet-dev libopenal-dev libsndfile1-dev
  libimgui-dev rapidjson-dev
  fonts-dejavu-core
  xvfb xauth xdotool libxtst-dev
  # The X server's fonts for SDL's error boxes, which show nothing without them.
  xfonts-base
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
