# shellcheck shell=sh
# shellcheck disable=SC2154 # $work is the sourcing bench's
# Shared by the shell benches that time ours beside libvips in interleaved rounds (sourced).
# Each round leaves "<wall s> <processor s> <peak KiB> ..." in $work/ours.r<n> and $work/vips.r<n>.

# bench_picture <folder> <width> <height> <scratch folder>: one noisy JPEG (Q 92), made once
# into <folder>/view.jpg.
bench_picture() {
  [ -f "$1/view.jpg" ] && return 0
  mkdir -p "$1"
  vips sines "$4/s.v" "$2" "$3" --hfreq 3 --vfreq 2
  vips linear "$4/s.v" "$4/s8.v" 90 128 --uchar
  vips gaussnoise "$4/n.v" "$2" "$3" --mean 0 --sigma 6
  vips add "$4/s8.v" "$4/n.v" "$4/a.v"
  vips cast "$4/a.v" "$4/a8.v" uchar
  vips bandjoin "$4/a8.v $4/s8.v $4/a8.v" "$4/rgb.v"
  vips jpegsave "$4/rgb.v" "$1/view.tmp" --Q 92
  rm -f "$4"/*.v
  mv "$1/view.tmp" "$1/view.jpg"
}

# bench_rounds <rounds> [mark]: runs the sourcing bench's ours and peer, in turn first, and
# prints each round with its line (the peer's with the mark as a third argument).
bench_rounds() {
  round=1
  while [ "$round" -le "$1" ]; do
    echo "round $round, load average $(cut -d' ' -f1-3 /proc/loadavg)"
    if [ $((round % 2)) -eq 1 ]; then
      ours "$round"
      peer "$round"
    else
      peer "$round"
      ours "$round"
    fi
    line ours "$work/ours.r$round"
    line libvips "$work/vips.r$round" ${2:+"$2"}
    round=$((round + 1))
  done
}

# bench_median <side> <column>: the median of a column over the rounds of a side.
bench_median() {
  for f in "$work/$1".r*; do awk -v c="$2" '{ print $c }' "$f"; done | sort -g |
    awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# bench_summary <rounds> <wall goal> <memory goal>: both sides' medians and their ratios.
bench_summary() {
  ow=$(bench_median ours 1) oc=$(bench_median ours 2) om=$(bench_median ours 3)
  pw=$(bench_median vips 1) pc=$(bench_median vips 2) pm=$(bench_median vips 3)
  echo "medians over $1 rounds, load average now $(cut -d' ' -f1-3 /proc/loadavg):"
  awk -v ow="$ow" -v oc="$oc" -v om="$om" -v pw="$pw" -v pc="$pc" -v pm="$pm" -v wg="$2" -v mg="$3" 'BEGIN {
    printf "  ours     %7.2f s wall, %7.2f s processor, %4.2f cores busy, peak %4.0f MiB\n", ow, oc, oc / ow, om / 1024
    printf "  libvips  %7.2f s wall, %7.2f s processor, %4.2f cores busy, peak %4.0f MiB\n", pw, pc, pc / pw, pm / 1024
    printf "  ratio ours / libvips: wall %.2f%s, processor %.2f, peak memory %.2f%s\n", ow / pw, wg, oc / pc, om / pm, mg }'
}
