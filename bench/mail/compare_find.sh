#!/usr/bin/env bash
# Whole-process comparison of the body search with the start-up scan, on the
# generated mail folders of 10,000 and 100,000 mails (about 4 KB each):
#   qibtool list DIR                    the scan, sorted, every row printed
#   qibtool find TEXT DIR               the list fields only (no match)
#   qibtool find TEXT DIR --body        every mail read once and its body searched (no match)
#   qibtool find 鯨 DIR --body          the same with a Japanese text (no match)
#   qibtool find の DIR --body          nearly every mail matches, found in its fields or body
# The commands take turns in each run; the ratios to list are the medians of
# the runs' own ratios. The target is body/list <= 1.2.
# usage: bench/mail/compare_find.sh [BUILD_DIR] [RUNS]   (after `make bench`)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build/bench}
runs=${2:-5}
bin=$(cd "$build/bin" && pwd)

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
# Wall seconds of one run of a command.
time_once() { { /usr/bin/time -f %e bash -c "$1" 2>&1 > /dev/null || true; } | tail -1; }  # find exits 1 on no match

for n in 10000 100000; do
  dir=/tmp/qib-bench-mails-$n
  if [ "$(find "$dir" -name '*.qib' 2>/dev/null | wc -l)" -ne "$n" ]; then
    echo "generating $n mails in $dir ..."
    rm -rf "$dir"
    python3 "$here/gen_mail_folder.py" "$n" "$dir"
  fi
  cmds=("$bin/qibtool list $dir" "$bin/qibtool find zzzzqq $dir" "$bin/qibtool find zzzzqq $dir --body"
        "$bin/qibtool find 鯨 $dir --body" "$bin/qibtool find の $dir --body")
  names=("qibtool list" "qibtool find (fields)" "qibtool find --body (no match)" "qibtool find --body 鯨 (no match)"
         "qibtool find --body の (matches)")
  for c in "${cmds[@]}"; do bash -c "$c" > /dev/null 2>&1 || true; done  # warm-up
  # The commands take turns within each run, so that the machine's other
  # load falls on all of them alike; each run gives its own ratios to list.
  declare -A times=()
  ratios=()
  for r in $(seq "$runs"); do
    row=()
    for i in "${!cmds[@]}"; do
      t=$(time_once "${cmds[$i]}")
      times[$i]+="$t "
      row+=("$t")
    done
    ratios+=("$(awk -v l="${row[0]}" -v b="${row[2]}" -v k="${row[3]}" -v m="${row[4]}" 'BEGIN {printf "%.3f %.3f %.3f", b/l, k/l, m/l}')")
  done
  echo
  echo "== $n mails ($(du -sm "$dir" | cut -f1) MB), median of $runs runs taken in turn"
  for i in "${!cmds[@]}"; do
    printf '%-36s %8s s\n' "${names[$i]}" "$(tr ' ' '\n' <<< "${times[$i]}" | grep . | median)"
  done
  col() { printf '%s\n' "${ratios[@]}" | awk -v c="$1" '{print $c}' | median; }
  printf 'median ratio to list: body %.2f   body 鯨 %.2f   matches %.2f   (target: body <= 1.2)\n' \
    "$(col 1)" "$(col 2)" "$(col 3)"
  unset times
done
