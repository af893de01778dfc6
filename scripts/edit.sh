#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor from the repository
# root so that Resources/ resolves: bash scripts/edit.sh [LEVEL.json]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh build/release -DCMAKE_BUILD_TYPE=Release -DTARNWICK_TESTS=OFF -DTARNWICK_BENCH=OFF
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # No display: run on a virtual one, with software GL and no sound card.
  export LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
  exec xvfb-run -a -s "-screen 0 1920x1080x24" ./build/release/tarnwick_editor "$@"
fi
exec ./build/release/tarnwick_editor "$@"
