#!/usr/bin/env bash
# Compares the preview server with nginx under wrk on loopback, both run alike: pinned to the
# same cores (ZV_CORES, default 0,1: the CI machine's size), one worker per core (the preview
# server picks its thread count from the cores it may use), keep-alive on, the same idle timeout
# and requests per connection, the same files. wrk runs on other cores (ZV_WRK_CORES).
# Files: a 2 KB player configuration, 64 tiles of 210 KB asked for at random, and the
# configuration asked for again with its entity tag (If-None-Match: each server's own), the 304
# that every reload of a page gets. One connection (a browser's one page), 100 and 1000
# connections. ZV_CLOSE=1 has wrk close every connection instead (both servers alike again).
# Prints requests per second of both, their ratio and the processor seconds each side used.
# Each figure is the median of ZV_REPEAT runs (default 3), ours and nginx taking turns, so that
# other load on the machine falls on both alike. Needs wrk and nginx (apt-get install wrk nginx);
# not run by the tests.
# usage: run-wrk.sh <build folder> [seconds per run]
set -euo pipefail
build=${1:?build folder}
seconds=${2:-5}
cores=${ZV_CORES:-0,1}
wrk_cores=${ZV_WRK_CORES:-2-5}
repeat=${ZV_REPEAT:-3}
connections_list=${ZV_CONNECTIONS:-1 100 1000}
ncores=$(taskset -c "$cores" nproc)
server=$build/rundivo/src/webserve/rundivo-webserve
work=$(mktemp -d)
trap 'kill $zv_pid $nginx_pid 2>/dev/null || true; rm -rf "$work"' EXIT
zv_pid=""
nginx_pid=""
ulimit -n 65536 2>/dev/null || ulimit -n 8192 || true

mkdir -p "$work/site/tiles" "$work/nginx"
chmod 755 "$work" # nginx workers read the site as another user
# Named as an output's files are: both servers type them by name.
head -c 2048 /dev/urandom | base64 -w 100 | head -c 2048 > "$work/site/object.xml"
for i in $(seq 0 63); do head -c 215040 /dev/urandom > "$work/site/tiles/c$i.jpg"; done

cat > "$work/tile.lua" <<'LUA'
request = function()
  return wrk.format("GET", string.format("/b/tiles/c%d.jpg", math.random(0, 63)))
end
LUA

zv_port=18081
nginx_port=18082
taskset -c "$cores" "$server" "$work/site" $zv_port > "$work/zv.log" &
zv_pid=$!

# What the preview server does by itself: 3 s idle timeout, 1000 requests a connection.
cat > "$work/nginx/nginx.conf" <<CONF
worker_processes $ncores;
worker_rlimit_nofile 65536;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 8192; }
http {
  access_log off;
  include /etc/nginx/mime.types;
  keepalive_timeout 3s;
  keepalive_requests 1000;
  sendfile on;
  client_body_temp_path $work/nginx;
  proxy_temp_path $work/nginx;
  fastcgi_temp_path $work/nginx;
  uwsgi_temp_path $work/nginx;
  scgi_temp_path $work/nginx;
  server {
    listen 127.0.0.1:$nginx_port backlog=1024;
    location /b/ { alias $work/site/; }
  }
}
CONF
taskset -c "$cores" nginx -c "$work/nginx/nginx.conf" -g 'daemon off;' &
nginx_pid=$!
for port in $zv_port $nginx_port; do
  for _ in $(seq 100); do
    curl -s -o /dev/null "http://127.0.0.1:$port/b/object.xml" && break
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

# The entity tag a server gives a file, for the revalidation rows.
etag_of() { # port path
  curl -sI "http://127.0.0.1:$1$2" | tr -d '\r' | awk 'tolower($1) == "etag:" { print $2 }'
}

run() { # port connections script path [header]; prints "requests/s p99 errors"
  local port=$1 connections=$2 script=$3 path=$4 header=${5:-}
  local threads=$((connections < 4 ? connections : 4))
  local args=(-t"$threads" -c"$connections" -d"${seconds}s" --timeout 10s --latency)
  if [ -n "$script" ]; then args+=(-s "$script"); fi
  if [ -n "$header" ]; then args+=(-H "$header"); fi
  if [ "${ZV_CLOSE:-0}" = 1 ]; then args+=(-H "Connection: close"); fi
  local out
  out=$(taskset -c "$wrk_cores" wrk "${args[@]}" "http://127.0.0.1:$port$path")
  local rps p99 errors
  rps=$(echo "$out" | awk '/Requests\/sec/ {print $2}')
  p99=$(echo "$out" | awk '$1 == "99%" {print $2}')
  # A 304 is the answer asked for in the revalidation rows, and wrk counts it as non-2xx.
  errors=$(echo "$out" | grep -E "Socket errors|Non-2xx" | tr '\n' ' ' || true)
  echo "$rps ${p99:--} ${errors:-no-errors}"
}

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

keep=$([ "${ZV_CLOSE:-0}" = 1 ] && echo "connection closed after each request" || echo "keep-alive")
printf '%-16s %12s %12s %6s %11s %17s  %s\n' operation "ours req/s" "nginx req/s" ratio "cpu s" "last p99" \
  "cores $cores, $keep, median of $repeat (last errors: ours / nginx)"
for connections in $connections_list; do
  for kind in 2KB 210KB 304; do
    zv_header=""; ng_header=""
    case $kind in
      2KB) script=""; path=/b/object.xml ;;
      210KB) script="$work/tile.lua"; path=/ ;;
      304) script=""; path=/b/object.xml
        zv_header="If-None-Match: $(etag_of $zv_port $path)"
        ng_header="If-None-Match: $(etag_of $nginx_port $path)" ;;
    esac
    zv_all=(); ng_all=()
    nginx_pids=("$nginx_pid" $(pgrep -P "$nginx_pid" || true))
    zv_cpu0=$(cpu_seconds "$zv_pid"); ng_cpu0=$(cpu_seconds "${nginx_pids[@]}")
    for _ in $(seq "$repeat"); do
      read -r zv_rps zv_p99 zv_errors < <(run $zv_port "$connections" "$script" $path "$zv_header")
      read -r ng_rps ng_p99 ng_errors < <(run $nginx_port "$connections" "$script" $path "$ng_header")
      zv_all+=("$zv_rps"); ng_all+=("$ng_rps")
    done
    zv_cpu=$(awk -v a="$(cpu_seconds "$zv_pid")" -v b="$zv_cpu0" 'BEGIN { printf "%.1f", a - b }')
    ng_cpu=$(awk -v a="$(cpu_seconds "${nginx_pids[@]}")" -v b="$ng_cpu0" 'BEGIN { printf "%.1f", a - b }')
    zv=$(median "${zv_all[@]}"); ng=$(median "${ng_all[@]}")
    ratio=$(awk -v a="$zv" -v b="$ng" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')
    printf '%-16s %12s %12s %6s %11s %17s  %s / %s\n' "$kind c=$connections" "$zv" "$ng" "$ratio" \
      "$zv_cpu/$ng_cpu" "$zv_p99/$ng_p99" "$zv_errors" "$ng_errors"
  done
done
echo "rundivo-webserve peak memory: $(grep VmHWM /proc/$zv_pid/status | awk '{print $2, $3}')"
