#!/bin/bash
# Prints the CPU share (percent of one core) the game takes on its idle home screen in a real
# window: it starts Xvfb on a free display, opens the game at 540x960 on a fresh profile with a
# nickname, lets the home screen settle, then reads the process's CPU time over a span.
# usage: scripts/idle_cpu.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
for tool in Xvfb:xvfb sqlite3:sqlite3; do
    command -v "${tool%%:*}" >/dev/null || { echo "needs ${tool%%:*}: apt-get install ${tool#*:}" >&2; exit 1; }
done
build=${1:-build/release}
span=${2:-10}
work=$(mktemp -d)
display=""
for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=$n; break; fi
done
[ -n "$display" ] || { echo "no free X display" >&2; exit 1; }
Xvfb ":$display" -screen 0 720x1100x24 >"$work/xvfb.log" 2>&1 &
xvfb=$!
game=""
stop() {
    kill "$1" 2>/dev/null || return 0
    for _ in $(seq 30); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
    kill -9 "$1" 2>/dev/null || true
}
cleanup() {
    [ -n "$game" ] && stop "$game"
    stop "$xvfb"
    rm -rf "$work"
}
trap cleanup EXIT
sleep 1
# A profile with a nickname, so the home screen opens without the first-run popup.
"$build/salvo" --headless --scene 2_Home --seconds 0.1 --data-dir "$work/profile" >/dev/null 2>&1
sqlite3 "$work/profile/profile.db" "insert or replace into prefs values('NickName',3,'Idle')"
DISPLAY=":$display" SDL_AUDIODRIVER=dummy "$build/salvo" --data-dir "$work/profile" >"$work/game.log" 2>&1 &
game=$!
# Splash and title take about five seconds; the home menu's entrance a quarter of one more.
sleep 8
ticks=$(getconf CLK_TCK)
read -r _ _ _ _ _ _ _ _ _ _ _ _ _ ut0 st0 _ < <(cut -d' ' -f1-17 "/proc/$game/stat")
start=$(date +%s.%N)
sleep "$span"
read -r _ _ _ _ _ _ _ _ _ _ _ _ _ ut1 st1 _ < <(cut -d' ' -f1-17 "/proc/$game/stat")
end=$(date +%s.%N)
awk -v t="$(( (ut1 + st1) - (ut0 + st0) ))" -v hz="$ticks" -v s0="$start" -v s1="$end" \
    'BEGIN { printf "idle home CPU: %.1f %% of one core over %.1f s\n", 100 * t / hz / (s1 - s0), s1 - s0 }'
