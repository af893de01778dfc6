#!/usr/bin/env bash
# Fails when a C++ source or header of the tree does not match .clang-format.
# Fix a file with `clang-format -i <file>`; every file of the tree is kept
# formatted, so a whole-folder run changes nothing but what was edited.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "check-format: clang-format is not installed (bash scripts/deps.sh)" >&2; exit 1; }
mapfile -t files < <(git ls-files '*.cpp' '*.h')
report=$(mktemp)
trap 'rm -f "$report"' EXIT
if ! clang-format --dry-run --Werror "${files[@]}" 2>"$report"; then
  grep -E '^[^ ]+:[0-9]+:[0-9]+: (error|warning):' "$report" | cut -d: -f1 | sort -u | sed 's/^/not formatted: /' >&2
  echo "check-format: run clang-format -i on the files above" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files match .clang-format"
