#!/bin/sh
# The libvips side of the export benchmark, in one process (vipsviews, built where libvips is
# installed): every JPEG of a folder to its full tile pyramid (tiles) or to one 960-pixel JPEG
# (plain) or PNG (png) view, as bench_export.sh's project has `rundivo -x` write them.
# Usage: vips_views.sh <build dir> <tiles|plain|png> <views folder> <output folder> [threads] [-j K] [-q Q]
# Prints "wall <ms> cpu <ms>".
set -eu
build=$1
mode=$2
views=$3
out=$4
threads=${5:-$(nproc)}
[ $# -ge 5 ] && shift 5 || shift $#
mkdir -p "$out"
exec "$build/bench/rundivo/output/vipsviews" "$mode" "$views" "$out" 960 "$threads" "$@"
