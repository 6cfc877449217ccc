#!/bin/sh
# Two runs of the sample generator must give the same bytes, and the view code must read back.
set -eu
gen=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$gen" --size 320x240 --columns 4 --rows 2 "$work/a"
"$gen" --size 320x240 --columns 4 --rows 2 "$work/b"
[ "$(ls "$work/a" | wc -l)" -eq 8 ] || { echo "expected 8 images"; exit 1; }
for f in "$work"/a/*; do cmp "$f" "$work/b/$(basename "$f")"; done
# Column 3, row 1: red 20 + 6 * 3 = 38, green 40 + 70 * 1 = 110, blue 200 (within JPEG's error).
djpeg -pnm "$work/a/sample_1_03.jpg" | python3 -c '
import sys
data = sys.stdin.buffer.read()
parts = data.split(maxsplit=4)
w, h = int(parts[1]), int(parts[2])
pix = parts[4]
x, y = 5, h - 5
r, g, b = pix[3 * (y * w + x): 3 * (y * w + x) + 3]
ok = abs(r - 38) <= 3 and abs(g - 110) <= 3 and abs(b - 200) <= 3
print("view code", r, g, b, "ok" if ok else "WRONG")
sys.exit(0 if ok else 1)'
