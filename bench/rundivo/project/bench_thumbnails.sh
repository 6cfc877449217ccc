#!/bin/sh
# A project's thumbnails (compare_pipeline thumbnails) against vipsthumbnail -s 256 on the
# same files: ours in one process, vipsthumbnail (which does one file at a time) as many
# processes at once as ours uses cores, each with its share of the files. The peer's peak memory
# is that of its largest process.
# Usage: bench_thumbnails.sh <build dir> [pictures 2000] [rounds 3] [width 6000] [height 4000]
# The pictures are one noisy JPEG (Q 92) linked under as many names, made once and kept in
# $BENCH_VIEWS (/tmp/rundivo-bench-views-<width>x<height>, shared with bench_export.sh).
# Both use the processors this process may use (run it under taskset to pin cores); rounds
# are interleaved, the order of the sides swapped every round. Prints per round each side's
# wall and processor time, cores busy and peak memory, then the medians and ratios.
set -eu
build=$(cd "$1" && pwd)
count=${2:-2000}
rounds=${3:-3}
w=${4:-6000}
h=${5:-4000}
here=$(cd "$(dirname "$0")" && pwd)
views=${BENCH_VIEWS:-/tmp/rundivo-bench-views-${w}x${h}}
work=$(mktemp -d "${TMPDIR:-/tmp}/bench_thumbnails.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

# shellcheck source=../../support/bench_rounds.sh
. "$here/../../support/bench_rounds.sh"
bench_picture "$views" "$w" "$h" "$work"
mkdir -p "$work/pictures" "$work/vips" "$work/xdg"
i=0
while [ "$i" -lt "$count" ]; do
  name=$(printf 'p%05d.jpg' "$i")
  ln "$views/view.jpg" "$work/pictures/$name" 2>/dev/null || cp "$views/view.jpg" "$work/pictures/$name"
  i=$((i + 1))
done
cores=$(nproc)
echo "thumbnails of $count pictures of ${w}x${h}, $cores cores; vipsthumbnail as $cores processes at once"

# One side: "<wall s> <processor s> <peak KiB>" into $work/<side>.r<round>.
ours() {
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen HOME="$work/xdg" XDG_CONFIG_HOME="$work/xdg/config" \
    XDG_CACHE_HOME="$work/xdg/cache" XDG_DATA_HOME="$work/xdg/data" /usr/bin/time -o "$work/time" -f "%e %U %S %M" \
    "$build/bench/rundivo/project/compare_pipeline" thumbnails "$work/pictures" >"$work/ours.log" 2>&1 || {
    cat "$work/ours.log" >&2
    exit 1
  }
  awk '{ print $1, $2 + $3, $4 }' "$work/time" >"$work/ours.r$1"
}
peer() {
  rm -f "$work/vips"/*
  (cd "$work/pictures" && ls ./*.jpg | /usr/bin/time -o "$work/time" -f "%e %U %S %M" \
    xargs -P "$cores" -n "$(((count + cores - 1) / cores))" vipsthumbnail -s 256 -o "$work/vips/%s.jpg")
  awk '{ print $1, $2 + $3, $4 }' "$work/time" >"$work/vips.r$1"
}
line() {
  awk -v who="$1" '{ printf "  %-8s %7.2f s wall, %7.2f s processor, %4.2f cores busy, peak %4.0f MiB\n",
      who ":", $1, $2, $2 / ($1 > 0 ? $1 : 1), $3 / 1024 }' "$2"
}
bench_rounds "$rounds"

bench_summary "$rounds" " (goal at most 1.1)" ""
