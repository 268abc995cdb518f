#!/usr/bin/env bash
# Fails when a file of the engine layer (src/platform) includes a header of the game.
# usage: check_layers.sh [SRC_DIR]
set -euo pipefail
src=${1:-"$(dirname "$0")/../src"}
game_dirs=$(find "$src" -mindepth 1 -maxdepth 1 -type d ! -name platform -printf '%f\n' | sort | paste -sd'|')
if [ -z "$game_dirs" ]; then
  echo "check_layers: no game folders under $src" >&2
  exit 2
fi
hits=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($game_dirs)/" "$src/platform" || true)
if [ -n "$hits" ]; then
  echo "The engine layer includes game headers (src/platform may include only platform/ and libraries):"
  echo "$hits"
  exit 1
fi
echo "check_layers: src/platform includes no game header ($game_dirs)"
