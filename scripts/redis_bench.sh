#!/usr/bin/env bash
# The service's load benchmark (bench/server_bench) with the store on Redis, then on a three-
# master Redis Cluster, each beside redis-benchmark's rate for the raw command behind it, run on
# the same data with the same concurrency (-c 50 -P 1): ZREVRANGE of the top 100 for a board
# read, XADD for a submission. Redis writes its append file with fsync on every write.
# usage: scripts/redis_bench.sh [--players N] [--seconds S]   (after a Release build)
set -euo pipefail
cd "$(dirname "$0")/.."
players=1000000
seconds=5
while [ $# -gt 0 ]; do
  case "$1" in
    --players) players=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    *) echo "usage: $0 [--players N] [--seconds S]" >&2; exit 2 ;;
  esac
done
bench=build/release/bench/server_bench
[ -x "$bench" ] || { echo "build first: cmake --build --preset release" >&2; exit 1; }
work=$(mktemp -d)
pids=()
stop() {
  for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap stop EXIT

# A port nothing listens on, whose cluster bus port (+10000) is free too.
free_port() {
  local port
  while true; do
    port=$((20000 + RANDOM % 30000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null &&
       ! (exec 3<>"/dev/tcp/127.0.0.1/$((port + 10000))") 2>/dev/null; then
      echo "$port"
      return
    fi
  done
}

# redis-server on a free port, pinned to one core (the salvo-server gets cores 0 and 1); its
# port in $port.
start_redis() {
  local core=$1; shift
  port=$(free_port)
  mkdir -p "$work/$port"
  taskset -c "$core" redis-server --port "$port" --bind 127.0.0.1 --dir "$work/$port" --save "" \
    --appendonly yes --appendfsync always --daemonize no --logfile "$work/$port/log" "$@" >/dev/null 2>&1 &
  pids+=($!)
  until redis-cli -p "$port" ping >/dev/null 2>&1; do sleep 0.05; done
}

# requests per second redis-benchmark reaches for one command, 50 clients, no pipelining.
raw_rate() {
  local port=$1; shift
  taskset -c 5-8 redis-benchmark -p "$port" -c 50 -P 1 -n 200000 -q "$@" 2>/dev/null |
    tr '\r' '\n' | awk '/requests per second/ { for (i = 1; i <= NF; i++) if ($i == "requests") r = $(i - 1) } END { print r }'
}

# The figure of one line of server_bench's table.
rate_of() { awk -F'|' -v what="$2" 'index($2, what) { gsub(/ /, "", $3); print $3 }' "$1"; }
p99_of() { awk -F'|' -v what="$2" 'index($2, what) { gsub(/^ +| +$/, "", $5); print $5 }' "$1"; }

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { print (b > 0 ? a / b : 0) }'; }

report() {
  local name=$1 out=$2 board_port=$3 queue_port=$4
  local zrev xadd
  zrev=$(raw_rate "$board_port" ZREVRANGE 'salvo:board:{all}' 0 99 WITHSCORES)
  xadd=$(raw_rate "$queue_port" XADD 'salvo:bench:{q0}' '*' run bench)
  local reads submits
  reads=$(rate_of "$out" "GET /v1/boards/all?limit=100")
  submits=$(rate_of "$out" "POST /v1/runs")
  echo
  echo "| $name | service per second | p99 | raw command | redis-benchmark per second | ratio |"
  echo "|---|---|---|---|---|---|"
  printf '| board read (top 100) | %s | %s | ZREVRANGE 0 99 WITHSCORES | %s | %.2f |\n' \
    "$reads" "$(p99_of "$out" "GET /v1/boards/all?limit=100")" "$zrev" "$(ratio "$reads" "$zrev")"
  printf '| run submission | %s | %s | XADD | %s | %.2f |\n' \
    "$submits" "$(p99_of "$out" "POST /v1/runs")" "$xadd" "$(ratio "$submits" "$xadd")"
}

echo "== one Redis =="
start_redis 2
single=$port
"$bench" --players "$players" --seconds "$seconds" --clients 50 --redis "127.0.0.1:$single" | tee "$work/single.txt"
report "one Redis" "$work/single.txt" "$single" "$single"

echo
echo "== Redis Cluster, three masters =="
nodes=()
for core in 2 3 4; do
  start_redis "$core" --cluster-enabled yes --cluster-config-file nodes.conf
  nodes+=("$port")
done
redis-cli --cluster create "${nodes[@]/#/127.0.0.1:}" --cluster-yes >"$work/create.log" 2>&1
until [ "$(redis-cli -p "${nodes[0]}" cluster info | tr -d '\r' | awk -F: '/cluster_state/ { print $2 }')" = ok ]; do sleep 0.1; done
seeds=$(printf '127.0.0.1:%s,' "${nodes[@]}")
"$bench" --players "$players" --seconds "$seconds" --clients 50 --redis "${seeds%,}" | tee "$work/cluster.txt"
# The raw commands run on the master that holds the board, and the one that holds queue 0.
owner() { redis-cli -c -p "${nodes[0]}" cluster nodes | tr -d '\r' | awk -v slot="$(redis-cli -p "${nodes[0]}" cluster keyslot "$1")" '
  $3 ~ /master/ { for (i = 9; i <= NF; i++) { split($i, r, "-"); if (r[2] == "") r[2] = r[1]; if (slot >= r[1] && slot <= r[2]) { split($2, a, "[:@]"); print a[2] } } }'; }
report "Redis Cluster (3 masters)" "$work/cluster.txt" "$(owner 'salvo:board:{all}')" "$(owner 'salvo:bench:{q0}')"
