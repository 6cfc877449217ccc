#!/bin/sh
# `rundivo -x` on the sample project at 24 megapixels a view, end to end, beside the same
# libvips pipeline (the full pictures' tile levels) on the same images.
# Usage: bench_batch.sh <build dir> [rows 3]   (36 columns; the sample generator's limit)
# Times the full run and the unchanged re-run; peak memory is each run's maximum resident set.
set -eu
build=$(cd "$1" && pwd)
rows=${2:-3}
root=$(cd "$(dirname "$0")/../../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
mkdir -p "$work/project" "$work/vips" "$work/xdg"

"$build/sample/rundivo-samplegen" --size 6000x4000 --rows "$rows" "$work/project/images"
# The sample project, cut down to the rows rendered.
python3 - "$root/sample/project/sample.rdvx" "$work/project/sample.rdvx" "$rows" <<'PY'
import re, sys
src, dst, rows = sys.argv[1], sys.argv[2], int(sys.argv[3])
xml = open(src).read()
xml = re.sub(r"\s*<image>\s*<filename>images/sample_(\d)_\d+\.jpg</filename>.*?</image>",
             lambda m: m.group(0) if int(m.group(1)) < rows else "", xml, flags=re.S)
xml = re.sub(r"<rows>\d+</rows>", "<rows>%d</rows>" % rows, xml)
xml = re.sub(r"<startrow>\d+</startrow>", "<startrow>0</startrow>", xml)
open(dst, "w").write(xml)
PY
echo "views: $((36 * rows)) of 6000x4000, $(nproc) cores"

run() {
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/xdg" XDG_DATA_HOME="$work/xdg/data" \
    XDG_CONFIG_HOME="$work/xdg/config" XDG_CACHE_HOME="$work/xdg/cache" \
    /usr/bin/time -o "$work/$1.time" -f "$1: %e s, peak %M KiB" \
    "$build/rundivo/src/main/rundivo" -x "$work/project/sample.rdvx" >/dev/null 2>"$work/$1.log")
  cat "$work/$1.time"
}
run "rundivo -x, full run"
run "rundivo -x, unchanged re-run"

/usr/bin/time -o "$work/vips.time" -f "libvips: %e s, peak %M KiB" \
  "$root/bench/rundivo/output/vips_views.sh" "$build" tiles "$work/project/images" "$work/vips" "$(nproc)" -j 2 -q 85
cat "$work/vips.time"
