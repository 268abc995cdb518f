#!/usr/bin/env bash
# One game on every build: the seeded autoplay (seeds 1 to 3, five games each) prints the same
# game lines on the native Release build, on the sanitizer build when there is one and on the
# browser build under Node, at steady frames of 1/60 s and at jittered frames of 1/120 to 1/30 s
# (--jitter); and the jittered games play out as the steady ones (only their game seconds
# differ, as waits end on frame boundaries). The wall-time fields are left out. The recorded
# runs in tests/data/runs replay to the same game line and end-state hash on every build. Fails
# on the first difference, naming it.
#
# usage: tests/web/determinism.sh [SEEDS...]   (default 1 2 3)
#   SALVO_NATIVE     the native program (default build/release/salvo)
#   SALVO_SANITIZED  the sanitizer build's program (default build/asan/salvo when built; an
#                    empty value leaves it out, as a stale one would differ)
#   SALVO_WEB_OUT    the browser build's folder (default build/web), as for scripts/web.sh
# Exits 0 with the reason printed when there is no browser build or no Node to run it.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root" || exit 1

native=${SALVO_NATIVE:-$root/build/release/salvo}
sanitized=${SALVO_SANITIZED-$root/build/asan/salvo}
[ -x "$sanitized" ] || sanitized=""
web=${SALVO_WEB_OUT:-$root/build/web}
seeds=("$@")
[ ${#seeds[@]} -gt 0 ] || seeds=(1 2 3)
games=5

if [ ! -x "$native" ]; then
  echo "determinism: no native program at $native (build the release preset first)" >&2
  exit 1
fi
if [ ! -f "$web/salvo.js" ] || ! command -v node >/dev/null; then
  echo "== Determinism check SKIPPED: no browser build in $web or no node =="
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
start=$(date +%s)

# The game and summary lines of one run, without the wall-time fields; a run that fails or
# prints no summary says so instead.
play() {  # name, program..., then the game's arguments
  local out=$work/$1.txt data=$work/$1.data
  shift
  mkdir -p "$data"
  if "$@" --data-dir "$data" >"$out.raw" 2>"$out.err"; then
    grep -E '^(game|summary)' "$out.raw" |
      sed -E 's/, [0-9.]+ wall s$//; s/ in [0-9.]+ wall s \([0-9]+x\)//' >"$out"
  else
    echo "run failed with exit code $?: $(tail -1 "$out.err")" >"$out"
  fi
  grep -q '^summary:.* ok$' "$out" || echo "no successful summary" >>"$out"
}

# Fails naming the first line where two runs differ.
same() {  # what, label a, file a, label b, file b
  local line
  line=$(diff "$3" "$5" | head -1 | grep -oE '^[0-9]+' || true)
  [ -z "$line" ] && return 0
  echo "determinism: $1: $2 and $4 differ at line $line" >&2
  echo "  $2: $(sed -n "${line}p" "$3")" >&2
  echo "  $4: $(sed -n "${line}p" "$5")" >&2
  exit 1
}

for seed in "${seeds[@]}"; do
  for frames in steady jittered; do
    extra=()
    [ "$frames" = jittered ] && extra=(--jitter)
    args=(--headless --autoplay --games "$games" --seed "$seed" "${extra[@]}")
    play "native-$frames-$seed" "$native" "${args[@]}" &
    play "web-$frames-$seed" node tests/web/node_run.cjs "$web" "${args[@]}" &
    [ -z "$sanitized" ] || ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      play "sanitized-$frames-$seed" "$sanitized" "${args[@]}" &
    wait
    same "seed $seed, $frames frames" native "$work/native-$frames-$seed.txt" browser "$work/web-$frames-$seed.txt"
    [ -z "$sanitized" ] ||
      same "seed $seed, $frames frames" native "$work/native-$frames-$seed.txt" sanitized "$work/sanitized-$frames-$seed.txt"
  done
  for f in steady jittered; do sed -E 's/, [0-9.]+ game s//' "$work/native-$f-$seed.txt" >"$work/$f-$seed.play"; done
  same "seed $seed, the games played" "steady frames" "$work/steady-$seed.play" "jittered frames" "$work/jittered-$seed.play"
done
# The recorded runs kept with the tests replay to the same game line and end state everywhere.
replay() {  # name, program...
  local out=$work/$1.txt
  shift
  if "$@" >"$out.raw" 2>"$out.err"; then
    grep -E '^(game|state)' "$out.raw" | sed -E 's/, [0-9.]+ game s, [0-9.]+ wall s$//' >"$out"
  else
    echo "replay failed with exit code $?: $(tail -1 "$out.err")" >"$out"
  fi
}
records=()
for record in "$root"/tests/data/runs/*; do [[ $record == *.md ]] || records+=("$record"); done
for record in "${records[@]}"; do
  name=$(basename "$record")
  replay "native-$name" "$native" --headless --replay "$record" &
  replay "web-$name" node tests/web/node_run.cjs "$web" --headless --replay "$record" &
  [ -z "$sanitized" ] || ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    replay "sanitized-$name" "$sanitized" --headless --replay "$record" &
  wait
  grep -q '^state ' "$work/native-$name.txt" || { echo "determinism: record $name: $(cat "$work/native-$name.txt")" >&2; exit 1; }
  same "record $name" native "$work/native-$name.txt" browser "$work/web-$name.txt"
  [ -z "$sanitized" ] || same "record $name" native "$work/native-$name.txt" sanitized "$work/sanitized-$name.txt"
done
echo "determinism: seeds ${seeds[*]} x $games games alike on native${sanitized:+, sanitizer} and browser builds," \
  "steady and jittered; ${#records[@]} recorded runs replay alike ($(($(date +%s) - start)) s)"
