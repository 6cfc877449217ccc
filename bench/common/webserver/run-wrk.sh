#!/usr/bin/env bash
# Compares the preview server with nginx under wrk on loopback: 1000 files of 4 KB and one
# of 200 MB, 50 and 256 connections, keep-alive off on both (the preview server closes every
# connection). Needs wrk and nginx (apt-get install wrk nginx-light); not run by the tests.
# usage: run-wrk.sh <build folder> [seconds per run]
set -euo pipefail
build=${1:?build folder}
seconds=${2:-5}
server=$build/bench/common/webserver/zvwebserve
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
"$server" "$work/site" $zv_port > "$work/zv.log" &
zv_pid=$!

cat > "$work/nginx/nginx.conf" <<CONF
worker_processes auto;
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
nginx -c "$work/nginx/nginx.conf" -g 'daemon off;' &
nginx_pid=$!
for port in $zv_port $nginx_port; do
  for _ in $(seq 100); do
    curl -s -o /dev/null "http://127.0.0.1:$port/b/small/f0.jpg" && break
    sleep 0.1
  done
done

run() { # name port connections [script] path
  local name=$1 port=$2 connections=$3 script=$4 path=$5
  local args=(-t4 -c"$connections" -d"${seconds}s" --latency)
  [ -n "$script" ] && args+=(-s "$script")
  local out
  out=$(wrk "${args[@]}" "http://127.0.0.1:$port$path")
  local rps errors
  rps=$(echo "$out" | awk '/Requests\/sec/ {print $2}')
  local transfer
  transfer=$(echo "$out" | awk '/Transfer\/sec/ {print $2}')
  errors=$(echo "$out" | grep -E "Socket errors|Non-2xx" | tr '\n' ' ' || true)
  printf '%-6s %-8s c=%-4s %10s req/s %10s/s  %s\n' "$name" "$(if [ -n "$script" ]; then echo 4KB; else echo 200MB; fi)" "$connections" "$rps" "$transfer" "${errors:-no errors}"
}

for connections in 50 256; do
  run zv $zv_port $connections "$work/small.lua" /
  run nginx $nginx_port $connections "$work/small.lua" /
  run zv $zv_port $connections "" /b/big.bin
  run nginx $nginx_port $connections "" /b/big.bin
done
echo "zvwebserve peak memory: $(grep VmHWM /proc/$zv_pid/status | awk '{print $2, $3}')"
