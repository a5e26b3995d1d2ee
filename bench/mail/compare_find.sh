#!/usr/bin/env bash
# Whole-process comparison of the body search with the start-up scan, on the
# generated mail folders of 10,000 and 100,000 mails (about 4 KB each):
#   qibtool list DIR                    the scan, sorted, every row printed
#   qibtool find TEXT DIR               the list fields only (no match)
#   qibtool find TEXT DIR --body        every mail read once and its body searched (no match)
#   qibtool find 鯨 DIR --body          the same with a Japanese text (no match)
#   qibtool find の DIR --body          nearly every mail matches, found in its fields or body
# The target is body/list <= 1.2.
# usage: bench/mail/compare_find.sh [BUILD_DIR] [RUNS]   (after `make bench`)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build/bench}
runs=${2:-5}
bin=$(cd "$build/bin" && pwd)

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
# Median wall seconds of a command over $runs runs (after one warm-up).
time_cmd() {
  bash -c "$1" > /dev/null 2>&1 || true
  for _ in $(seq "$runs"); do
    { /usr/bin/time -f %e bash -c "$1" 2>&1 > /dev/null || true; } | tail -1  # find exits 1 on no match
  done | median
}

for n in 10000 100000; do
  dir=/tmp/qib-bench-mails-$n
  if [ "$(find "$dir" -name '*.qib' 2>/dev/null | wc -l)" -ne "$n" ]; then
    echo "generating $n mails in $dir ..."
    rm -rf "$dir"
    python3 "$here/gen_mail_folder.py" "$n" "$dir"
  fi
  t_list=$(time_cmd "$bin/qibtool list $dir")
  t_fields=$(time_cmd "$bin/qibtool find zzzzqq $dir")
  t_body=$(time_cmd "$bin/qibtool find zzzzqq $dir --body")
  t_kanji=$(time_cmd "$bin/qibtool find 鯨 $dir --body")
  t_many=$(time_cmd "$bin/qibtool find の $dir --body")
  echo
  echo "== $n mails ($(du -sm "$dir" | cut -f1) MB), median of $runs runs"
  printf '%-34s %8s s\n' "qibtool list" "$t_list" "qibtool find (fields)" "$t_fields" \
    "qibtool find --body (no match)" "$t_body" "qibtool find --body 鯨 (no match)" "$t_kanji" \
    "qibtool find --body (matches)" "$t_many"
  awk -v l="$t_list" -v b="$t_body" -v k="$t_kanji" -v m="$t_many" \
    'BEGIN {printf "ratio body/list %.2f   kanji/list %.2f   matches/list %.2f   (target body/list <= 1.2)\n", b/l, k/l, m/l}'
done
