#!/usr/bin/env bash
# Compares the preview server with nginx under wrk on loopback: 1000 files of 4 KB and one
# of 200 MB, 50 and 256 connections, keep-alive off on both (the preview server closes every
# connection). Both servers run pinned to the same cores (ZV_CORES, default 0,1: the CI
# machine's size), nginx with one worker per core; wrk runs on the other cores (ZV_WRK_CORES).
# Prints requests per second of both, their ratio and the processor seconds each side used. Needs wrk and nginx (apt-get install wrk
# nginx-light); not run by the tests.
# Each figure is the median of ZV_REPEAT runs (default 3), ours and nginx taking turns, so that
# other load on the machine falls on both alike.
# usage: run-wrk.sh <build folder> [seconds per run]
set -euo pipefail
build=${1:?build folder}
seconds=${2:-5}
cores=${ZV_CORES:-0,1}
wrk_cores=${ZV_WRK_CORES:-2-5}
repeat=${ZV_REPEAT:-3}
ncores=$(taskset -c "$cores" nproc)
server=$build/rundivo/src/webserve/rundivo-webserve
work=$(mktemp -d)
trap 'kill $zv_pid $nginx_pid 2>/dev/null || true; rm -rf "$work"' EXIT
zv_pid=""
nginx_pid=""

mkdir -p "$work/site/small" "$work/nginx"
chmod 755 "$work" # nginx workers read the site as another user
# Small files named as an output's tiles are: the server types them by name, as it does in use.
for i in $(seq 0 999); do head -c 4096 /dev/urandom > "$work/site/small/f$i.jpg"; done
head -c 200000000 /dev/zero > "$work/site/big.bin"

# One random small file per request.
cat > "$work/small.lua" <<'LUA'
request = function()
  return wrk.format("GET", string.format("/b/small/f%d.jpg", math.random(0, 999)))
end
LUA

zv_port=18081
nginx_port=18082
taskset -c "$cores" "$server" "$work/site" $zv_port > "$work/zv.log" &
zv_pid=$!

cat > "$work/nginx/nginx.conf" <<CONF
worker_processes $ncores;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 4096; }
http {
  access_log off;
  include /etc/nginx/mime.types;
  keepalive_timeout 0;
  sendfile on;
  client_body_temp_path $work/nginx;
  proxy_temp_path $work/nginx;
  fastcgi_temp_path $work/nginx;
  uwsgi_temp_path $work/nginx;
  scgi_temp_path $work/nginx;
  server {
    listen 127.0.0.1:$nginx_port;
    location /b/ { alias $work/site/; }
  }
}
CONF
taskset -c "$cores" nginx -c "$work/nginx/nginx.conf" -g 'daemon off;' &
nginx_pid=$!
for port in $zv_port $nginx_port; do
  for _ in $(seq 100); do
    curl -s -o /dev/null "http://127.0.0.1:$port/b/small/f0.jpg" && break
    sleep 0.1
  done
done

# Processor seconds (user and system) used so far by a server: the process, or nginx's master and workers.
cpu_seconds() { # pid...
  local total=0 pid
  for pid in "$@"; do
    total=$((total + $(awk '{print $14 + $15}' "/proc/$pid/stat")))
  done
  awk -v t="$total" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.2f", t / hz }'
}

run() { # port connections [script] path; prints "requests/s transfer/s errors"
  local port=$1 connections=$2 script=$3 path=$4
  local args=(-t4 -c"$connections" -d"${seconds}s" --latency)
  # A 200 MB answer takes seconds at a share of the rate: no timeout cuts it off (wrk's is 2 s).
  if [ -n "$script" ]; then args+=(-s "$script"); else args+=(--timeout 120s); fi
  local out
  out=$(taskset -c "$wrk_cores" wrk "${args[@]}" "http://127.0.0.1:$port$path")
  local rps transfer errors
  rps=$(echo "$out" | awk '/Requests\/sec/ {print $2}')
  # Bytes per second: the big file's figure, where a few seconds finish few requests.
  transfer=$(echo "$out" | awk '/Transfer\/sec/ {
    v = $2; u = v; gsub(/[0-9.]/, "", u); sub(/[A-Za-z]+$/, "", v)
    m = u == "KB" ? 1024 : u == "MB" ? 1048576 : u == "GB" ? 1073741824 : 1
    printf "%.0f", v * m }')
  errors=$(echo "$out" | grep -E "Socket errors|Non-2xx" | tr '\n' ' ' || true)
  echo "$rps $transfer ${errors:-no-errors}"
}

# 4 KB files compare requests per second, the 200 MB file bytes per second.
printf '%-14s %14s %14s %6s %9s  %s\n' operation ours nginx ratio "cpu s" "cores $cores, median of $repeat (last errors: ours / nginx)"
for connections in 50 256; do
  for kind in 4KB 200MB; do
    if [ $kind = 4KB ]; then script="$work/small.lua"; path=/; else script=""; path=/b/big.bin; fi
    zv_all=(); ng_all=()
    nginx_pids=("$nginx_pid" $(pgrep -P "$nginx_pid" || true))
    zv_cpu0=$(cpu_seconds "$zv_pid"); ng_cpu0=$(cpu_seconds "${nginx_pids[@]}")
    for _ in $(seq "$repeat"); do
      read -r zv_rps zv_rate zv_errors < <(run $zv_port $connections "$script" $path)
      read -r ng_rps ng_rate ng_errors < <(run $nginx_port $connections "$script" $path)
      zv_all+=("$zv_rps $zv_rate"); ng_all+=("$ng_rps $ng_rate")
    done
    zv_cpu=$(awk -v a="$(cpu_seconds "$zv_pid")" -v b="$zv_cpu0" 'BEGIN { printf "%.1f", a - b }')
    ng_cpu=$(awk -v a="$(cpu_seconds "${nginx_pids[@]}")" -v b="$ng_cpu0" 'BEGIN { printf "%.1f", a - b }')
    median() { printf '%s\n' "$@" | sort -g -k"$column" | awk -v c="$column" '{ v[NR] = $c } END { print v[int((NR + 1) / 2)] }'; }
    column=1; zv_rps=$(median "${zv_all[@]}"); ng_rps=$(median "${ng_all[@]}")
    column=2; zv_rate=$(median "${zv_all[@]}"); ng_rate=$(median "${ng_all[@]}")
    if [ $kind = 4KB ]; then
      zv=$zv_rps; ng=$ng_rps; unit="req/s"
    else
      zv=$(awk -v a="$zv_rate" 'BEGIN { printf "%.0f", a / 1048576 }'); ng=$(awk -v a="$ng_rate" 'BEGIN { printf "%.0f", a / 1048576 }'); unit="MiB/s"
    fi
    ratio=$(awk -v a="$zv" -v b="$ng" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')
    printf '%-14s %8s %5s %8s %5s %6s %9s  %s / %s\n' "$kind c=$connections" "$zv" "$unit" "$ng" "$unit" "$ratio" \
      "$zv_cpu/$ng_cpu" "$zv_errors" "$ng_errors"
  done
done
echo "rundivo-webserve peak memory: $(grep VmHWM /proc/$zv_pid/status | awk '{print $2, $3}')"
