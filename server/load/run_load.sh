#!/usr/bin/env bash
# The load benchmark of docs/performance.md: one pelto-server on a fresh loopback Redis, then on
# a fresh SQLite file, each driven by pelto-server-load; then redis-benchmark's ZADD on the same
# Redis as the limit. Usage: server/load/run_load.sh BUILD_DIR [players writes reads connections]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
players=${2:-10000}; writes=${3:-100000}; reads=${4:-20000}; connections=${5:-64}
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
wait_for() { for _ in $(seq 200); do (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0; sleep 0.05; done; echo "nothing on port $1" >&2; exit 1; }

redis_port=$(free_port)
redis-server --port "$redis_port" --bind 127.0.0.1 --save '' --appendonly no --dir "$work" >"$work/redis.log" 2>&1 &
pids+=($!)
wait_for "$redis_port"

run_store() {
  local store=$1 port
  port=$(free_port)
  "$build/pelto-server" --listen "127.0.0.1:$port" --content "$here/res/assets" --store "$store" \
    --writes-per-token 100000000 --writes-per-address 100000000 >"$work/server.log" 2>&1 &
  local server=$!
  pids+=($server)
  wait_for "$port"
  echo "== pelto-server, store $store (players $players, writes $writes, reads $reads, $connections connections)"
  "$build/pelto-server-load" --port "$port" --players "$players" --writes "$writes" --reads "$reads" \
    --connections "$connections" --max-seconds 180 || echo "(the load run reported failures)"
  kill "$server"; wait "$server" 2>/dev/null || true
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
run_store "redis://127.0.0.1:$redis_port"
run_store "sqlite:$work/rankings.db"
echo "== redis-benchmark ZADD on the same Redis ($connections connections)"
redis-benchmark -p "$redis_port" -t zadd -n "$writes" -c "$connections" -q | tr '\r' '\n' | tail -n 2
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
