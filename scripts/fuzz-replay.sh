#!/usr/bin/env bash
# fuzz-replay.sh [build-dir]: builds the libFuzzer targets with clang (only
# they and the libraries they link) and runs each over the inputs kept for it,
# so the fuzz build is known to link and every kept input still passes under
# the fuzzer's own sanitizers. No new inputs are searched for.
set -euo pipefail
dir=${1:-build/fuzz}
cd "$(dirname "$0")/.."
# fuzz_scene opens a window: without a display, on a virtual one.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" bash scripts/fuzz-replay.sh "$dir"
fi
# Every sanitizer report stops the target; the system libraries' own are
# suppressed (tests/*.supp say which and why). One llvmpipe thread, as in the
# sanitizer suite.
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=$PWD/tests/ubsan.supp
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export LP_NUM_THREADS=${LP_NUM_THREADS:-0}
# target, then the folders of its kept inputs
replays=(
  "tests/fuzz/fuzz_twm tests/data/fuzz/twm"
  "tests/fuzz/fuzz_dds tests/data/fuzz/dds"
  "tests/fuzz/fuzz_fnt tests/data/fuzz/fnt"
  "tests/fuzz/fuzz_twpt tests/data/fuzz/twpt"
  "tests/fuzz/fuzz_image tests/data/fuzz/image"
  "tests/fuzz/fuzz_fx tests/data/fuzz/fx"
  "tests/filescene/fuzz_scene tests/data/fuzz/scene tests/data/scenes tests/data/scenes/malformed tests/data/prefabs Resources/Scenes Resources/Prefabs"
)
if [ ! -f "$dir/build.ninja" ]; then
  # The configuration tests/fuzz/CMakeLists.txt documents, unoptimised: it
  # compiles in three quarters of the time, and each input runs only once.
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTARNWICK_FUZZ=ON \
    -DTARNWICK_BENCH=OFF "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined"
fi
targets=()
for r in "${replays[@]}"; do
  set -- $r
  targets+=("$(basename "$1")")
done
cmake --build "$dir" -j"$(nproc)" --target "${targets[@]}"
for r in "${replays[@]}"; do
  set -- $r
  target=$dir/$1
  shift
  mapfile -t inputs < <(find "$@" -maxdepth 1 -type f 2>/dev/null | sort)
  # Without inputs the target would start a search of its own.
  [ ${#inputs[@]} -gt 0 ] || { echo "no kept inputs for $target" >&2; exit 1; }
  echo "== $(basename "$target"): ${#inputs[@]} inputs"
  # Files, not folders: each runs once and nothing is written back. A crash,
  # a leak, a sanitizer report or a timeout fails.
  "$target" -rss_limit_mb=2048 -timeout=60 "${inputs[@]}" > "$dir/$(basename "$target").replay.log" 2>&1 ||
    { tail -n 40 "$dir/$(basename "$target").replay.log"; echo "fuzz replay failed: $target" >&2; exit 1; }
done
