#!/usr/bin/env bash
# Installs what is missing, then builds twice (plain, and with
# AddressSanitizer + UndefinedBehaviorSanitizer) and runs the whole suite on
# both, on a virtual display with Mesa's software renderer. Before the suites
# the fuzz targets are built with clang and replay every input kept for them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
export LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
# GCC 12's sanitizer runtime guesses the bounds of a dynamic TLS block (the
# one of LLVM, which the GL driver loads) from the 16 bytes before it whenever
# its address sits 16 bytes past a page; under the sanitizer's own allocator
# those bytes are something else, and the leak checker's tracer crashes
# scanning the invented range ("Tracer caught signal 11", about one
# playthrough in five). Without the interception those blocks count as the
# loader's and stay reachable.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:intercept_tls_get_addr=0
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1


# Every source matches .clang-format.
bash scripts/check-format.sh
# Warnings fail the CI builds. Both keep line tables only (-g1), which is
# what a failure's stack trace reads; the sanitizer build's libraries are
# shared, so each is on disk once rather than in each of 90 programs (with
# full debug information and static libraries the two builds took 16 GB).
bash scripts/build.sh build/tests -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWICK_WERROR=ON \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
bash scripts/build.sh build/sanitize -DCMAKE_BUILD_TYPE=Debug -DTARNWICK_SANITIZE=ON -DTARNWICK_BENCH=OFF -DTARNWICK_WERROR=ON \
  -DTARNWICK_SHARED_LIBS=ON -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1
# No library or program of the tree depends on itself through others: the
# whole graph CMake builds (platform, engine, game, gameplay, tools, tests
# and bench) is checked, and the libraries' header includes with it.
bash scripts/check-library-graph.sh build/tests
echo "== fuzz targets (clang): every kept input replayed"
bash scripts/fuzz-replay.sh build/fuzz

# One test at a time: the windowed tests share one virtual display and would
# take focus from each other. A test that fails once fails the suite. Whole
# programs only: each case is also a test of its own (label "case"), for
# running one alone; all of them, one process each, take about 1.7 times as
# long in the plain build and about 10 times in the sanitizer build.
run_suite() {
  xvfb-run -a -s "-screen 0 1920x1080x24" ctest --test-dir "$1" --output-on-failure -LE case
}
echo "== tests (plain build)"
run_suite build/tests
echo "== tests (AddressSanitizer + UndefinedBehaviorSanitizer)"
# llvmpipe's rasteriser threads, torn down at exit, can crash the leak
# checker's tracer; one rendering thread keeps the check reliable.
LP_NUM_THREADS=0 run_suite build/sanitize
