#!/usr/bin/env bash
# check-library-graph.sh <build-dir>: fails when the libraries and programs
# the build defines depend on each other in a cycle. Reads the dependency
# graph CMake writes for a configured build and orders it with tsort, which
# names the targets of a loop. With --only REGEX, only dependencies between
# targets whose names match are checked. With --print, lists each library of
# the tree with the libraries of the tree it links.
set -euo pipefail
print=0
only=.
while [ $# -gt 1 ]; do
  case $1 in
    --print) print=1; shift ;;
    --only) only=$2; shift 2 ;;
    *) break ;;
  esac
done
dir=${1:?usage: check-library-graph.sh [--print] [--only REGEX] <build-dir>}
cd "$(dirname "$0")/.."
out=$dir/library-graph
mkdir -p "$out"
cmake --graphviz="$out/graph.dot" "$dir" > "$out/configure.log"
# Each edge line ends in a comment naming both targets:
#   "node3" -> "node7"  // engine_scene -> engine_core
edges=$(sed -n 's|.*// *\([^ ]*\) -> \([^ ]*\) *$|\1 \2|p' "$out/graph.dot" | awk -v only="$only" '$1 ~ only && $2 ~ only')
[ -n "$edges" ] || { echo "no dependencies found in $out/graph.dot" >&2; exit 1; }
if ! printf '%s\n' "$edges" | tsort > /dev/null 2> "$out/tsort.log"; then
  echo "The library graph has a cycle; tsort names the targets on it:" >&2
  cat "$out/tsort.log" >&2
  exit 1
fi
if [ "$print" = 1 ]; then
  printf '%s\n' "$edges" | awk '$1 ~ /^(platform|engine|game|gameplay)_/ && $2 ~ /^(platform|engine|game|gameplay)_/' |
    sort | awk '{ deps[$1] = deps[$1] " " $2 } END { for (t in deps) print t ":" deps[t] }' | sort
fi
echo "library graph: no cycle"
