#!/bin/sh
# The libvips side of the export benchmark, in one process as ours is (vipsviews, built where
# libvips is installed): every JPEG of a folder to a 1600-pixel view, cut into the export's tile
# levels (tiles: 510-pixel tiles, overlap 1, Q 90, down to the level that fits one tile) or saved
# as one JPEG (plain, Q 90), with as many libvips workers as ours has threads.
# Usage: vips_views.sh <build dir> <tiles|plain> <views folder> <output folder> [threads] [-j K]
# Prints "wall <ms> cpu <ms>".
set -eu
build=$1
mode=$2
views=$3
out=$4
threads=${5:-$(nproc)}
[ $# -ge 5 ] && shift 5 || shift $#
mkdir -p "$out"
exec "$build/bench/rundivo/output/vipsviews" "$mode" "$views" "$out" 1600 "$threads" "$@"
