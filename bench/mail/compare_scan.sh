#!/usr/bin/env bash
# Whole-process comparison on generated mail folders of 10,000 and 100,000
# mails (about 4 KB each):
#   qibtool list DIR             the start-up scan, sorted, rows printed
#   scan_floor DIR               the floor: list once, open, read whole, close every file
#   scan_floor DIR --first 2048  the same reading only each file's first 2 KB
#   scan_floor DIR --threads N   the whole files split over N readers, N = the cores
#   window_startup_bench DIR     the window's start-up (offscreen, timed alone), then its re-sorts
#   scan_split DIR               the scan's time, step by step
# usage: bench/mail/compare_scan.sh [BUILD_DIR] [RUNS] [SIZES]   (after `make bench`)
# SIZES defaults to "10000 100000"; 1000000 is made of ten hard links to each
# mail of the 100,000 folder (same bytes, a tenth of the disk).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build/bench}
runs=${2:-5}
bin=$(cd "$build/bin" && pwd)
export QT_QPA_PLATFORM=offscreen

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
# Median wall seconds of a command over $runs runs (after one warm-up).
time_cmd() {
  bash -c "$1" > /dev/null 2>&1
  for _ in $(seq "$runs"); do
    /usr/bin/time -f %e bash -c "$1" 2>&1 > /dev/null | tail -1
  done | median
}
peak_kb() { /usr/bin/time -f %M bash -c "exec $1" 2>&1 > /dev/null | tail -1; }

count() { find "$1" -name '*.qib' 2>/dev/null | wc -l; }
ensure_folder() {  # N: /tmp/qib-bench-mails-N holds N mails afterwards
  local n=$1 dir=/tmp/qib-bench-mails-$1
  [ "$(count "$dir")" -eq "$n" ] && return
  rm -rf "$dir"
  if [ "$n" -eq 1000000 ]; then
    ensure_folder 100000
    echo "linking $n mails in $dir ..."
    python3 -c '
import os, sys
src, dst = sys.argv[1], sys.argv[2]
os.makedirs(dst)
for k in range(10):
    for name in sorted(os.listdir(src)):
        os.link(os.path.join(src, name), os.path.join(dst, "c%d_%s" % (k, name)))' /tmp/qib-bench-mails-100000 "$dir"
  else
    echo "generating $n mails in $dir ..."
    python3 "$here/gen_mail_folder.py" "$n" "$dir"
  fi
}

for n in ${3:-10000 100000}; do
  dir=/tmp/qib-bench-mails-$n
  ensure_folder "$n"
  list="$bin/qibtool list $dir"
  floor="$bin/scan_floor $dir"
  floor2k="$bin/scan_floor $dir --first 2048"
  floorN="$bin/scan_floor $dir --threads $(nproc)"
  window="$bin/window_startup_bench $dir --startup-only"
  t_list=$(time_cmd "$list")
  t_floor=$(time_cmd "$floor")
  t_floor2k=$(time_cmd "$floor2k")
  t_floorN=$(time_cmd "$floorN")
  t_win=$(time_cmd "$window")
  echo
  echo "== $n mails ($(du -sm "$dir" | cut -f1) MB), median of $runs runs"
  printf '%-28s %8s s   peak %6s MB\n' "qibtool list" "$t_list" "$(( $(peak_kb "$list") / 1024 ))"
  printf '%-28s %8s s\n' "floor (whole files)" "$t_floor"
  printf '%-28s %8s s\n' "floor (first 2 KB)" "$t_floor2k"
  printf '%-28s %8s s\n' "floor ($(nproc) readers)" "$t_floorN"
  printf '%-28s %8s s   peak %6s MB\n' "window start-up (process)" "$t_win" "$(( $(peak_kb "$window") / 1024 ))"
  awk -v a="$t_list" -v b="$t_floor" -v c="$t_win" -v d="$t_floorN" \
    'BEGIN {printf "ratio list/floor %.2f   list/floor on every core %.2f   window/list %.2f\n", a/b, a/d, c/a}'
  "$bin/window_startup_bench" "$dir" 2>/dev/null
  "$bin/scan_split" "$dir"
done
