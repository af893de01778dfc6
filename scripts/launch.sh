#!/usr/bin/env bash
# launch.sh PROGRAM [ARGS...]: installs what is missing, builds the release
# programs and starts PROGRAM (tarnwick or tarnwick_editor) from the
# repository root so that Resources/ resolves.
set -euo pipefail
cd "$(dirname "$0")/.."
program=$1
shift
bash scripts/deps.sh
bash scripts/build.sh build/release -DCMAKE_BUILD_TYPE=Release -DTARNWICK_TESTS=OFF -DTARNWICK_BENCH=OFF
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # No display: run on a virtual one, with software GL and no sound card.
  export LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "./build/release/$program" "$@"
fi
exec "./build/release/$program" "$@"
