#!/usr/bin/env bash
# The Debian packages: builds salvo and salvo-server from the Release build with CPack, checks
# them with lintian, installs them with apt-get, runs the installed game headless and the
# installed service on a loopback port until /v1/health answers, then purges both. Installing
# needs root (or sudo without a password); without it the test says so and passes, except under
# CI, where it fails.
# usage: tests/packaging/deb.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath "${1:-$root/build/release}")
start=$(date +%s)

under_ci() { [ -n "${CI:-}" ] && [ "${CI}" != false ] && [ "${CI}" != 0 ]; }
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo -n "$@"; fi; }
fail() { echo "== Package test FAILED: $* ==" >&2; exit 1; }

if ! as_root true 2>/dev/null; then
  if under_ci; then fail "installing packages needs root or sudo, and under CI this test may not be skipped"; fi
  echo "== Package test SKIPPED: installing packages needs root or sudo =="
  exit 0
fi
for tool in lintian dpkg-shlibdeps python3; do
  if ! command -v "$tool" >/dev/null; then
    DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq lintian dpkg-dev python3 >/dev/null
    break
  fi
done

work=$(mktemp -d)
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  as_root dpkg --purge salvo salvo-server >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

echo "== Package test: building the packages =="
(cd "$work" && cpack --config "$build/CPackConfig.cmake" -G DEB >cpack.log 2>&1) ||
  { tail -20 "$work/cpack.log"; fail "cpack"; }
game_deb=$(ls "$work"/salvo_*.deb)
server_deb=$(ls "$work"/salvo-server_*.deb)

echo "== Package test: lintian =="
# Errors fail the test; warnings and notes are printed for the reader.
lintian --tag-display-limit 0 "$game_deb" "$server_deb" >"$work/lintian.log" 2>&1 || true
grep -v 'running with root privileges' "$work/lintian.log" | sed 's/^/   /' || true
if grep -q '^E: ' "$work/lintian.log"; then fail "lintian found errors"; fi

echo "== Package test: installing =="
# apt-get rather than dpkg -i, so a dependency the machine lacks (adduser on a minimal image) comes too.
DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq --no-install-recommends "$game_deb" "$server_deb" \
  >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "apt-get install"; }

# The installed game finds its own pictures and sounds, not the build tree's.
log=$(/usr/games/salvo --headless --seconds 2 --data-dir "$work/profile" 2>&1) || { echo "$log"; fail "the installed game"; }
echo "$log" | grep -q 'art and sound from /usr/share/games/salvo/assets' || { echo "$log"; fail "the installed game used another asset folder"; }
if echo "$log" | grep -qi 'not found\|missing'; then echo "$log"; fail "the installed game misses files"; fi

# The installed service, as its unit starts it, on a free loopback port.
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
[ -s /etc/salvo-server/key ] || fail "the package made no server key"
[ "$(stat -c %a /etc/salvo-server/key)" = 640 ] || fail "the server key is readable by others"
mkdir -p "$work/server"
/usr/bin/salvo-server --listen "127.0.0.1:$port" --data "$work/server" --key-file /etc/salvo-server/key \
  >"$work/server.log" 2>&1 &
server_pid=$!
health=""
for _ in $(seq 1 100); do
  if health=$( (exec 3<>"/dev/tcp/127.0.0.1/$port" && printf 'GET /v1/health HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n' >&3 && cat <&3) 2>/dev/null); then
    break
  fi
  sleep 0.1
done
echo "$health" | head -1 | grep -q ' 200' || { cat "$work/server.log"; echo "$health"; fail "/v1/health did not answer 200"; }
kill "$server_pid"; wait "$server_pid" 2>/dev/null || true; server_pid=""

echo "== Package test: removing =="
as_root dpkg --purge salvo salvo-server >/dev/null || fail "dpkg --purge"
[ ! -e /usr/games/salvo ] && [ ! -e /usr/bin/salvo-server ] || fail "files left after the purge"
echo "== Package test passed in $(($(date +%s) - start)) s =="
