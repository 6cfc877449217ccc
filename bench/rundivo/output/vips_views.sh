#!/bin/sh
# The libvips side of the export benchmarks: every JPEG of a folder to a 1600-pixel view
# ("vips thumbnail"), then cut into tile levels ("vips dzsave", 510-pixel tiles, overlap 1,
# Q 90), one view after another. Usage: vips_views.sh <views folder> <output folder>
set -eu
mkdir -p "$2"
for f in "$1"/*.jpg; do
  n=$(basename "$f" .jpg)
  vips thumbnail "$f" "$2/$n.v" 1600
  vips dzsave "$2/$n.v" "$2/$n" --tile-size 510 --overlap 1 --suffix ".jpg[Q=90]"
  rm -f "$2/$n.v"
done
