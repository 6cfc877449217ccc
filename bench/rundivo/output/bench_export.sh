#!/bin/sh
# The whole export of an object project against a libvips pipeline on the same views.
# Usage: bench_export.sh <build dir> [columns 36] [rows 3] [width 6000] [height 4000]
# Makes one synthetic JPEG view (libvips), links it under every grid position, then times
#   ours:    zvexportbench, 1600-pixel views cut into tile levels, full run and unchanged re-run;
#   libvips: per view "vips thumbnail" to 1600 pixels and "vips dzsave" (510-pixel tiles, overlap 1, Q 90).
# Peak memory is the maximum resident set size of each whole run (GNU time).
set -eu
build=$(cd "$1" && pwd)
cols=${2:-36}
rows=${3:-3}
w=${4:-6000}
h=${5:-4000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
mkdir -p "$work/views" "$work/vips"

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
echo "views: $((cols * rows)) of ${w}x${h}, $(nproc) cores"

/usr/bin/time -o "$work/ours.time" -f "ours: %e s in all, peak %M KiB" \
  "$build/bench/rundivo/output/zvexportbench" "$work/views" "$cols" "$rows" "$work/ours" \
  2>"$work/ours.log" >"$work/ours.out"
sed 's/^/ours: /; s/$/ ms/' "$work/ours.out"
cat "$work/ours.time"

/usr/bin/time -o "$work/vips.time" -f "libvips: %e s in all, peak %M KiB" \
  "$(dirname "$0")/vips_views.sh" "$work/views" "$work/vips"
cat "$work/vips.time"
