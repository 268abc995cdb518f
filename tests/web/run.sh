#!/usr/bin/env bash
# The browser test: installs the web toolchain, builds build/web and plays it in headless
# Chromium. When the toolchain cannot be installed here it prints the reason and exits 0, except
# under CI (CI set, as CI=true), where a browser check that did not run must not pass: it exits 1.
# Otherwise its result is the test's.
# usage: tests/web/run.sh [--bench]
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"

mkdir -p build
if ! ./scripts/web.sh --install-only >build/web-install.log 2>&1; then
  if [ -n "${CI:-}" ] && [ "${CI}" != false ] && [ "${CI}" != 0 ]; then
    echo "== Browser test FAILED: the web toolchain could not be installed, and under CI the browser check may not be skipped ==" >&2
    tail -5 build/web-install.log | sed 's/^/   /' >&2
    exit 1
  fi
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
