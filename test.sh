#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: a Release build and an
# AddressSanitizer + UndefinedBehaviorSanitizer build.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/deps.sh

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
JOBS=$(nproc)

echo "== Release build =="
cmake --preset release
cmake --build --preset release -j "$JOBS"
ctest --preset release -j "$JOBS"

echo "== Sanitizer build =="
cmake --preset asan
cmake --build --preset asan -j "$JOBS"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --preset asan -j "$JOBS"

if [ -x build/asan/salvo ] && build/asan/salvo --help 2>/dev/null | grep -q -- '--autoplay'; then
  echo "== Sanitizer soak =="
  soak_dir=$(mktemp -d)
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    build/asan/salvo --headless --autoplay --games 20 --seed 1 --data-dir "$soak_dir"
  rm -rf "$soak_dir"
fi
# Last: the browser build played in headless Chromium (SALVO_SKIP_WEB=1 leaves it out).
web_test() {
  if [ "${SALVO_SKIP_WEB:-0}" = 1 ]; then
    echo "== Browser test skipped: SALVO_SKIP_WEB=1 =="
    return 0
  fi
  echo "== Browser test =="
  tests/web/run.sh
  tests/web/determinism.sh
}
web_test

echo "== Package test =="
tests/packaging/deb.sh build/release
echo "All tests passed."
