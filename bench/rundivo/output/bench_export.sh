#!/bin/sh
# `rundivo -x` on a generated object project against one libvips process doing the same work.
# Usage: bench_export.sh <build dir> [tiles|plain|png] [rounds 3] [columns 36] [rows 3] [width 6000]
#                        [height 4000] [views at once on the libvips side, a list: 1,2,4,... up to the cores]
# The pictures (one noisy JPEG, Q 92, linked under every grid position) are made once and kept
# in $BENCH_VIEWS (/tmp/rundivo-bench-views-<width>x<height>).
#   ours:    `rundivo -x` of a project of those views, quality 90:
#            tiles: the full picture's tile pyramid (510-pixel tiles, overlap 1, levels halved
#                   down to one tile), 129 tiles a view for 6000 x 4000;
#            plain: one 960-pixel JPEG a view;
#            png:   one 960-pixel PNG a view (the format a new output gets), zlib level 6, every
#                   row filter tried.
#   libvips: vipsviews, the same files with the same sizes, quality and chroma (PNG: the same
#            zlib level and filters), each pipeline
#            with as many workers as there are cores; run with each count of views at once of
#            the list, the fastest of them counting (its best on this machine).
# Both run as many threads as this process may use (run it under taskset to pin cores), each
# round in fresh output folders on the same disk, the order of the sides swapped every round.
# Prints per round each side's wall and processor time, cores busy (processor / wall), peak
# memory (maximum resident set, GNU time) and the pictures written with their bytes (the page's
# preview.jpg aside), then the medians and ratios.
set -eu
build=$(cd "$1" && pwd)
mode=${2:-tiles}
rounds=${3:-3}
cols=${4:-36}
rows=${5:-3}
w=${6:-6000}
h=${7:-4000}
here=$(cd "$(dirname "$0")" && pwd)
threads=$(nproc)
counts=1
k=2
while [ "$k" -lt "$threads" ]; do
  counts="$counts,$k"
  k=$((k * 2))
done
[ "$threads" -gt 1 ] && counts="$counts,$threads"
atOnce=${8:-$counts}
views=${BENCH_VIEWS:-/tmp/rundivo-bench-views-${w}x${h}}
work=$(mktemp -d "${TMPDIR:-/tmp}/bench_export.XXXXXX")
[ -n "${BENCH_KEEP:-}" ] || trap 'rm -rf "$work"' EXIT INT TERM

# shellcheck source=../../support/bench_rounds.sh
. "$here/../../support/bench_rounds.sh"
bench_picture "$views" "$w" "$h" "$work"
mkdir -p "$work/views" "$work/xdg"
images=""
r=0
while [ "$r" -lt "$rows" ]; do
  c=0
  while [ "$c" -lt "$cols" ]; do
    ln "$views/view.jpg" "$work/views/c${c}_r${r}.jpg" 2>/dev/null || cp "$views/view.jpg" "$work/views/c${c}_r${r}.jpg"
    images="$images<image><filename>views/c${c}_r${r}.jpg</filename><orderid>$c,$r,0,0</orderid></image>"
    c=$((c + 1))
  done
  r=$((r + 1))
done
format=1
ext=jpg
if [ "$mode" = tiles ]; then
  output="<leveltileenabled>1</leveltileenabled>"
else
  output="<leveltileenabled>0</leveltileenabled><tilewidthauto>0</tilewidthauto><tilewidth>960</tilewidth>"
  [ "$mode" = png ] && format=0 ext=png
fi
cat >"$work/object.rdvx" <<XML
<?xml version="1.0" encoding="utf-8"?>
<rundivoconfig version="4.0"><object><input><images>$images</images><columns>$cols</columns><rows>$rows</rows></input>
<output><htmlcss><filename>ours/object.xml</filename>$output<quality>90</quality><imageformat>$format</imageformat>
<html><filename>ours/index.html</filename><enabled>1</enabled></html></htmlcss></output><basepath/></object></rundivoconfig>
XML
echo "$mode: $((cols * rows)) views of ${w}x${h}, $threads cores, libvips with $atOnce views at once"

# The count and total bytes of the pictures under a folder.
pictures() {
  find "$1" -name "*.$ext" ! -path "$work/ours/preview.jpg" -printf '%s\n' | awk '{ n++; b += $1 } END { print n + 0, b + 0 }'
}

# One side: "<wall s> <processor s> <peak KiB> <files> <bytes>" into $work/<side>.r<round>.
ours() {
  rm -rf "$work/ours"
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen HOME="$work/xdg" \
    XDG_DATA_HOME="$work/xdg/data" XDG_CONFIG_HOME="$work/xdg/config" XDG_CACHE_HOME="$work/xdg/cache" \
    /usr/bin/time -o "$work/time" -f "%e %U %S %M" \
    "$build/rundivo/src/main/rundivo" -x "$work/object.rdvx" >"$work/ours.log" 2>&1) || {
    cat "$work/ours.log" >&2
    exit 1
  }
  files=$(pictures "$work/ours")
  awk -v f="$files" '{ print $1, $2 + $3, $4, f }' "$work/time" >"$work/ours.r$1"
}
peer() {
  best=""
  for k in $(echo "$atOnce" | tr ',' ' '); do
    rm -rf "$work/vips"
    /usr/bin/time -o "$work/time" -f "%e %U %S %M" \
      "$here/vips_views.sh" "$build" "$mode" "$work/views" "$work/vips" "$threads" -j "$k" -q 90 >/dev/null
    files=$(pictures "$work/vips")
    awk -v f="$files" -v k="$k" '{ print $1, $2 + $3, $4, f, k }' "$work/time" >"$work/vips.k$k"
    if [ -z "$best" ] || awk -v a="$(cut -d' ' -f1 "$work/vips.k$k")" -v b="$(cut -d' ' -f1 "$best")" \
      'BEGIN { exit !(a < b) }'; then
      cp "$work/vips.k$k" "$work/vips.best"
      best="$work/vips.best"
    fi
  done
  cp "$work/vips.best" "$work/vips.r$1"
}
line() {
  awk -v who="$1" '{ printf "  %-8s %7.2f s wall, %7.2f s processor, %4.2f cores busy, peak %4.0f MiB, %d files, %.2f MB\n",
      who ":", $1, $2, $2 / ($1 > 0 ? $1 : 1), $3 / 1024, $4, $5 / 1e6 }' "$2"
  [ -n "${3:-}" ] && awk '{ printf "           (fastest with %d views at once)\n", $6 }' "$2"
  return 0
}
bench_rounds "$rounds" k

wallGoal=0.8
[ "$mode" = png ] && wallGoal=0.9
bench_summary "$rounds" " (goal at most $wallGoal)" " (goal at most 1.2)"
awk -v o="$(bench_median ours 5)" -v p="$(bench_median vips 5)" \
  'BEGIN { printf "  pictures written: ours %.2f MB, libvips %.2f MB, ratio %.3f\n", o / 1e6, p / 1e6, o / p }'
