#!/bin/sh
# The whole export of an object project against libvips doing the same work in one process.
# Usage: bench_export.sh <build dir> [tiles|plain] [columns 36] [rows 3] [width 6000] [height 4000] [rounds 1]
# Makes one synthetic JPEG view (libvips), links it under every grid position, then times
#   ours:    zvexportbench, 1600-pixel views cut into tile levels or written as one JPEG each,
#            full run and unchanged re-run;
#   libvips: vips_views.sh, the same views, tile counts, quality and thread count, as many views
#            at once as ours renders (one per thread).
# Both get as many threads as this process may use (run it under taskset to pin cores). Prints
# each side's wall and processor time (all threads), the cores each kept busy, and the ratios
# ours / libvips of the wall and of the processor times (aim: wall at most 0.8); peak memory is
# the maximum resident set size (GNU time). With several rounds the sides alternate, each round
# in fresh output folders, and every round prints its own lines.
set -eu
build=$(cd "$1" && pwd)
mode=${2:-tiles}
cols=${3:-36}
rows=${4:-3}
w=${5:-6000}
h=${6:-4000}
rounds=${7:-1}
here=$(cd "$(dirname "$0")" && pwd)
threads=$(nproc)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
mkdir -p "$work/views"

vips sines "$work/s.v" "$w" "$h" --hfreq 3 --vfreq 2
vips linear "$work/s.v" "$work/s8.v" 90 128 --uchar
vips gaussnoise "$work/n.v" "$w" "$h" --mean 0 --sigma 6
vips add "$work/s8.v" "$work/n.v" "$work/a.v"
vips cast "$work/a.v" "$work/a8.v" uchar
vips bandjoin "$work/a8.v $work/s8.v $work/a8.v" "$work/rgb.v"
vips jpegsave "$work/rgb.v" "$work/view.jpg" --Q 92
rm -f "$work"/*.v
r=0
while [ "$r" -lt "$rows" ]; do
  c=0
  while [ "$c" -lt "$cols" ]; do
    ln "$work/view.jpg" "$work/views/c${c}_r${r}.jpg"
    c=$((c + 1))
  done
  r=$((r + 1))
done
echo "$mode: $((cols * rows)) views of ${w}x${h}, $threads threads on each side"

# "<name> wall <ms> cpu <ms>" lines: seconds, cores busy (processor / wall time).
show() {
  awk -v who="$1" -v peak="$2" '{ printf "%-17s %7.2f s wall, %7.2f s processor, %4.2f cores busy%s\n",
      who ($1 == "wall" ? "" : " " $1) ":", $(NF - 2) / 1000, $NF / 1000, $NF / ($(NF - 2) > 0 ? $(NF - 2) : 1),
      (NR == 1 && peak != "" ? ", peak " peak " KiB" : "") }'
}
round=1
while [ "$round" -le "$rounds" ]; do
  rm -rf "$work/ours" "$work/vips"
  [ "$rounds" -gt 1 ] && echo "round $round, load average $(cut -d' ' -f1-3 /proc/loadavg)"
  /usr/bin/time -o "$work/ours.time" -f "%M" \
    "$build/bench/rundivo/output/zvexportbench" "$mode" "$work/views" "$cols" "$rows" "$work/ours" "$threads" \
    2>"$work/ours.log" >"$work/ours.out"
  /usr/bin/time -o "$work/vips.time" -f "%M" \
    "$here/vips_views.sh" "$build" "$mode" "$work/views" "$work/vips" "$threads" -j "$threads" >"$work/vips.out"
  show ours "$(tail -n 1 "$work/ours.time")" <"$work/ours.out"
  show libvips "$(tail -n 1 "$work/vips.time")" <"$work/vips.out"
  ours=$(awk '$1 == "full" { print $3 }' "$work/ours.out")
  peer=$(awk '{ print $2 }' "$work/vips.out")
  oursCpu=$(awk '$1 == "full" { print $5 }' "$work/ours.out")
  peerCpu=$(awk '{ print $4 }' "$work/vips.out")
  awk -v a="$ours" -v b="$peer" -v c="$oursCpu" -v d="$peerCpu" \
    'BEGIN { printf "ratio ours / libvips (full run): wall %.2f (aim at most 0.8), processor %.2f\n", a / b, c / d }'
  round=$((round + 1))
done
