#!/usr/bin/env bash
# Fails when a file under src/ includes a folder above its own floor, or when files include each
# other in a circle. The floors are declared once, lowest first, in src/layers.txt: a folder may
# include itself and the folders listed before it. Files at the top of src/ (main.cpp) may include
# every floor.
# usage: check_layers.sh [SRC_DIR [LAYERS_FILE]]
set -euo pipefail
src=${1:-"$(dirname "$0")/../src"}
layers=${2:-"$src/layers.txt"}
[ -f "$layers" ] || { echo "check_layers: no floor list at $layers" >&2; exit 2; }

# Every folder of the code must have its floor.
declared=$(sed -e 's/#.*//' "$layers" | awk 'NF { print $1 }')
folders=$( (cd "$src" && find . -mindepth 1 -maxdepth 1 -type d ! -name platform -printf '%f\n';
           [ -d platform ] && find platform -mindepth 1 -maxdepth 1 -type d -printf '%p\n') | sort)
missing=$(comm -23 <(echo "$folders") <(echo "$declared" | sort))
if [ -n "$missing" ]; then
  echo "check_layers: folders without a floor in $layers:"
  echo "$missing" | sed 's/^/  /'
  exit 1
fi

# file<TAB>included path, for every quoted include of the code.
includes=$(cd "$src" && grep -rHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' \
  --include='*.h' --include='*.cpp' . |
  sed -E 's|^\./||; s|^([^:]+):[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*|\1\t\2|')

upward=$(echo "$declared" | awk -v includes="$includes" '
  function floor_of(path,    n, part) {
    n = split(path, part, "/")
    if (part[1] == "platform") return n >= 3 ? "platform/" part[2] : "platform"
    return n >= 2 ? part[1] : ""
  }
  { rank[$1] = NR }
  END {
    n = split(includes, line, "\n")
    for (i = 1; i <= n; ++i) {
      if (split(line[i], f, "\t") != 2) continue
      from = floor_of(f[1]); to = floor_of(f[2])
      if (from == "" || !(to in rank)) continue
      if (rank[to] > rank[from]) print "  " f[1] " includes " f[2] " (" from " is below " to ")"
    }
  }')
status=0
if [ -n "$upward" ]; then
  echo "check_layers: includes that point up the floors of $layers:"
  echo "$upward"
  status=1
fi

# Files that include each other, directly or around a circle.
if ! loop=$(echo "$includes" | awk -F'\t' '{ print $2, $1 }' | tsort 2>&1 >/dev/null); then
  echo "check_layers: files include each other in a circle:"
  echo "$loop" | grep -v 'input contains a loop' | sed 's/^tsort: /  /'
  status=1
fi
[ "$status" -eq 0 ] && echo "check_layers: every include of $src points down the floors of $layers"
exit "$status"
