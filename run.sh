#!/usr/bin/env bash
# Builds Salvo when needed and starts it in a window. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target salvo
exec build/release/salvo "$@"
