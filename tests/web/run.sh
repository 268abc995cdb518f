#!/usr/bin/env bash
# The browser test: installs the web toolchain, builds build/web and plays it in headless
# Chromium. Exits 0 with the reason printed when the toolchain cannot be installed here;
# otherwise its result is the test's.
# usage: tests/web/run.sh [--bench]
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"

if ! ./scripts/web.sh --install-only >build/web-install.log 2>&1; then
  echo "== Browser test SKIPPED: the web toolchain could not be installed =="
  tail -5 build/web-install.log | sed 's/^/   /'
  exit 0
fi
set -e
start=$(date +%s)
./scripts/web.sh
built=$(date +%s)
SALVO_WEB_DIR="${SALVO_WEB_OUT:-$root/build/web}" node tests/web/browser_test.cjs "$@"
echo "browser test: build $((built - start)) s, test $(($(date +%s) - built)) s"
