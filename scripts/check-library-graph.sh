#!/usr/bin/env bash
# check-library-graph.sh <build-dir>: fails when the libraries and programs
# the build defines depend on each other in a cycle. Reads the dependency
# graph CMake writes for a configured build and orders it with tsort, which
# names the targets of a loop. Header includes count too: a file of one
# library that includes a header of another makes the first depend on the
# second, linked or not, so an include that reaches up the link graph is a
# cycle as well. A module that includes another's header must link it, and
# no file above platform/ may see a header of the libraries under the
# platform layer (SDL, GL, Bullet, OpenAL, libsndfile), itself or through a
# platform header. With --only REGEX, only dependencies between targets whose
# names match are checked. With --print, lists each library of the tree with
# the libraries of the tree it links.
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

# Each folder of platform/, engine/, game/ and gameplay/ is one module (its
# subfolders included), named like its library: engine/scene is
# engine_scene. Includes are written from the repository root, so the first
# two parts of an included path name the module it belongs to.
# The top-level main/ (the composition root) is one module too, named main,
# and so is editor/ (the editing host's panels).
modules=$( (find platform engine game gameplay -mindepth 2 -maxdepth 2 -name CMakeLists.txt -printf '%h\n'
  [ -f editor/CMakeLists.txt ] && echo editor
  [ -f main/CMakeLists.txt ] && echo main) | sort)
module_of() { awk -v list="$modules" 'BEGIN { n = split(list, m, "\n"); for (i = 1; i <= n; i++) known[m[i]] = 1 }
  { split($0, p, "/"); key = p[1] "/" p[2]; if (key in known) { sub(/\//, "_", key); print key }
    else if (p[1] in known) print p[1]; else print "" }'; }
# "file:line:included/path" for every quoted include of the modules' files.
grep -rnoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' --include='*.h' --include='*.hpp' --include='*.inl' \
  --include='*.cpp' $modules | sed -E 's/#[[:space:]]*include[[:space:]]*"([^"]+)"/\1/; s/:[[:space:]]+/:/' > "$out/includes.txt" || true
paste -d' ' <(cut -d: -f1 "$out/includes.txt" | module_of) <(cut -d: -f3 "$out/includes.txt" | module_of) \
  "$out/includes.txt" | awk '$2 != "" && $1 != $2' > "$out/include-edges.txt"
# Link edges between modules: a library named after its module, or after it
# with a suffix (platform_effects_compiler is of platform_effects). Programs
# are left out here; the check above has them.
module_names=$(printf '%s\n' "$modules" | tr / _)
link_module_edges=$(printf '%s\n' "$edges" | awk -v list="$module_names" '
  BEGIN { n = split(list, m, "\n") }
  function module(t,   i) { for (i = 1; i <= n; i++) if (t == m[i] || index(t, m[i] "_") == 1) return m[i]; return "" }
  { a = module($1); b = module($2); if (a != "" && b != "" && a != b) print a, b }')
# Read first, the module link edges ("a b": a links b); reaches(a, b) is
# true when a links b directly or through others.
link_reach='
    FNR == NR { if (NF == 2) next_of[$1] = next_of[$1] " " $2; next }
    function reaches(from, to,   seen, stack, top, node, parts, i, count) {
      top = 1; stack[1] = from; seen[from] = 1
      while (top > 0) {
        node = stack[top--]
        if (node == to) return 1
        count = split(next_of[node], parts, " ")
        for (i = 1; i <= count; i++) if (!(parts[i] in seen)) { seen[parts[i]] = 1; stack[++top] = parts[i] }
      }
      return 0
    }'
combined=$( (printf '%s\n' "$link_module_edges"; awk '{ print $1, $2 }' "$out/include-edges.txt") |
  awk -v only="$only" 'NF == 2 && $1 ~ only && $2 ~ only')
if ! printf '%s\n' "$combined" | tsort > /dev/null 2> "$out/tsort-includes.log"; then
  on_loop=$(sed -n 's/^tsort: \([^ :]*\)$/\1/p' "$out/tsort-includes.log" | awk '!seen[$0]++' | tr '\n' ' ')
  echo "The modules' links and header includes form a cycle through: $on_loop" >&2
  # The includes that reach up: from a module to one that links it,
  # directly or through others.
  up=$(printf '%s\n' "$link_module_edges" | awk -v loop=" $on_loop" "$link_reach"'
    index(loop, " " $1 " ") && index(loop, " " $2 " ") && reaches($2, $1) { print "  reaches up: " $3 }
  ' - "$out/include-edges.txt")
  # With none, the includes alone make the loop: all of them are shown.
  [ -n "$up" ] || up=$(awk -v loop=" $on_loop" 'index(loop, " " $1 " ") && index(loop, " " $2 " ") { print "  " $3 }' \
    "$out/include-edges.txt")
  printf '%s\n' "$up" >&2
  exit 1
fi
# Floors, from the bottom: platform, engine, game, then the editing host and
# the gameplay side by side, main. A file includes headers of its own floor
# and those below, never of one above, linked or not (the composition root
# alone sees everything); the host and the gameplay name nothing of each
# other.
floor_up=$(awk '
  function floor(m) { sub(/_.*/, "", m); return m == "platform" ? 0 : m == "engine" ? 1 : m == "game" ? 2 : m == "editor" || m == "gameplay" ? 3 : m == "main" ? 4 : -1 }
  function top(m) { sub(/_.*/, "", m); return m }
  floor($1) >= 0 && floor($2) > floor($1) { print "  reaches a higher floor: " $3 }
  floor($1) == 3 && floor($2) == 3 && top($1) != top($2) { print "  the host and the gameplay meet: " $3 }' "$out/include-edges.txt")
if [ -n "$floor_up" ]; then
  echo "A file includes a header of a higher floor (platform < engine < game < editor, gameplay < main):" >&2
  printf '%s\n' "$floor_up" >&2
  exit 1
fi
# A module that includes another's header links it, directly or through
# others: a header of a library the build does not link would compile only
# as long as it needs nothing of that library's sources.
unlinked=$(printf '%s\n' "$link_module_edges" | awk "$link_reach"'
  !reaches($1, $2) { print "  " $1 " does not link " $2 ": " $3 }
' - "$out/include-edges.txt")
if [ -n "$unlinked" ]; then
  echo "A file includes a header of a module its library does not link:" >&2
  printf '%s\n' "$unlinked" >&2
  exit 1
fi
# The libraries under the platform layer (SDL, GL and epoxy, Bullet, OpenAL
# and libsndfile) are seen only by platform/: no file above it includes one
# of their headers, directly or through a platform header that does (the
# chain is named: file -> platform header -> ... -> <library header>).
library_header='^(SDL[^/]*\.h|SDL2/|(al|alc|alext|efx)\.h$|bullet/|GL/|GLES[0-9]*/|KHR/|EGL/|epoxy/|AL/|sndfile\.hh?$|bt[A-Z][A-Za-z0-9]*\.h$|BulletCollision/|BulletDynamics/|BulletSoftBody/|LinearMath/|backends/imgui_impl_)'
grep -rnoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^>"]+[>"]' --include='*.h' --include='*.hpp' --include='*.inl' \
  --include='*.cpp' platform engine game editor gameplay main |
  sed -E 's/:[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]+)[>"]$/ \1/' > "$out/all-includes.txt" || true
library_up=$(awk -v lib="$library_header" '
  { split($1, at, ":"); file = at[1]; target = $2
    if (target ~ lib) { if (file ~ /^platform\//) { if (!(file in chain)) chain[file] = "<" target ">" }
                        else direct[++n_direct] = "  " $1 " includes <" target ">" }
    else if (target ~ /^platform\//) { from[++n] = file; to[n] = target; where[n] = $1 } }
  END {
    # Each platform file that reaches a library header, with the shortest chain.
    do { changed = 0
      for (i = 1; i <= n; i++)
        if (from[i] ~ /^platform\// && (to[i] in chain) && !(from[i] in chain)) { chain[from[i]] = to[i] " -> " chain[to[i]]; changed = 1 }
    } while (changed)
    for (i = 1; i <= n_direct; i++) print direct[i]
    for (i = 1; i <= n; i++) if (from[i] !~ /^platform\// && (to[i] in chain)) print "  " where[i] " -> " to[i] " -> " chain[to[i]]
  }' "$out/all-includes.txt")
if [ -n "$library_up" ]; then
  echo "A file above platform/ sees a header of a library under the platform layer:" >&2
  printf '%s\n' "$library_up" >&2
  exit 1
fi
if [ "$print" = 1 ]; then
  printf '%s\n' "$edges" | awk '$1 ~ /^((platform|engine|game|gameplay)_|main$|editor$)/ && $2 ~ /^((platform|engine|game|gameplay)_|main$|editor$)/' |
    sort | awk '{ deps[$1] = deps[$1] " " $2 } END { for (t in deps) print t ":" deps[t] }' | sort
fi
echo "library graph: no cycle (links and header includes), no include of an unlinked module, no library header above platform/"
