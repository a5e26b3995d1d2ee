#!/usr/bin/env bash
# Whole-process comparison of `qibtool decode` with iconv, nkf and coreutils
# base64 on one large generated Japanese mail-shaped file.
#
# usage: bench/compare_decoders.sh [--size-mb N] [--runs N] [--dir DIR] [--qibtool PATH]
#   --size-mb  size of the ISO-2022-JP file (default 50)
#   --runs     timed runs per command (default 5, after one warm-up run)
#   --dir      where the inputs and outputs go (default ${TMPDIR:-/tmp}/qib-decoder-compare)
#   --qibtool  the binary to measure (default build/bench/bin/qibtool, made by `make bench`)
#
# Every command reads its input file on stdin. The timed runs write to
# /dev/null; one extra run per command under /usr/bin/time writes the output
# to a file, gives the exit code and peak RSS, and the outputs are compared.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
qibtool=$here/../build/bench/bin/qibtool
size_mb=50
runs=5
dir=${TMPDIR:-/tmp}/qib-decoder-compare

while [ $# -gt 0 ]; do
  case "$1" in
    --size-mb) size_mb=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --dir) dir=$2; shift 2 ;;
    --qibtool) qibtool=$2; shift 2 ;;
    *) sed -n '2,13p' "$0" >&2; exit 2 ;;
  esac
done

die() { echo "compare_decoders: $*" >&2; exit 1; }
[ -x "$qibtool" ] || die "no qibtool at $qibtool (run make bench)"
qibtool=$(cd "$(dirname "$qibtool")" && pwd)/$(basename "$qibtool")
for tool in python3 iconv nkf base64 cmp; do
  command -v "$tool" >/dev/null || die "$tool is missing (bash scripts/install-deps.sh bench)"
done
[ -x /usr/bin/time ] || die "/usr/bin/time is missing (package time)"
have_hyperfine=0
command -v hyperfine >/dev/null && have_hyperfine=1

mkdir -p "$dir"
# Regenerate only when the size or the generator changed.
stamp="$size_mb $(cksum <"$here/gen_japanese_text.py")"
if [ "$(cat "$dir/stamp" 2>/dev/null)" != "$stamp" ]; then
  echo "generating ${size_mb} MB of ISO-2022-JP text in $dir ..."
  python3 "$here/gen_japanese_text.py" --size-mb "$size_mb" --out-dir "$dir" --forms jis,euc,utf8,sjis,b64
  echo "$stamp" >"$dir/stamp"
fi

size_of() { stat -c %s "$1"; }
median() { sort -g | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

# Times each command of one group; prints per command the median wall time
# and the CPU time (user + system) in seconds.
time_group() {
  local input=$1; shift
  if [ $have_hyperfine -eq 1 ]; then
    local json=$dir/hyperfine.json shell_cmds=() c
    for c in "$@"; do shell_cmds+=("$c <'$input' >/dev/null"); done
    hyperfine --runs "$runs" --warmup 1 --style none --export-json "$json" "${shell_cmds[@]}" \
      >/dev/null 2>"$dir/hyperfine.err" || { cat "$dir/hyperfine.err" >&2; exit 1; }
    # CPU time is hyperfine's mean over the runs.
    python3 -c 'import json,sys
for r in json.load(open(sys.argv[1]))["results"]: print(r["median"], r["user"] + r["system"])' "$json"
  else
    local c i
    for c in "$@"; do
      read -ra argv <<<"$c"
      "${argv[@]}" <"$input" >/dev/null  # warm-up
      for ((i = 0; i < runs; i++)); do
        /usr/bin/time -f '%e %U %S' -o "$dir/time.txt" "${argv[@]}" <"$input" >/dev/null
        cat "$dir/time.txt"
      done >"$dir/times.txt"
      echo "$(awk '{print $1}' "$dir/times.txt" | median) $(awk '{print $2 + $3}' "$dir/times.txt" | median)"
    done
  fi
}

# One run to a file: sets run_rc and run_rss_kb.
run_once() {
  local input=$1 output=$2 cmd=$3 argv
  read -ra argv <<<"$cmd"
  run_rc=0
  /usr/bin/time -f %M -o "$dir/rss.txt" "${argv[@]}" <"$input" >"$output" 2>"$output.err" || run_rc=$?
  run_rss_kb=$(tail -n 1 "$dir/rss.txt")
}

table=()
verdicts=()
mismatch=0

# group NAME INPUT EXPECTED CMD... : the first command is qibtool, the last is
# the reference the speed ratios are taken against. EXPECTED is the file every
# output must equal byte for byte, or - for no check.
group() {
  local name=$1 input=$2 expected=$3; shift 3
  local cmds=("$@") n=$# i
  local mb
  mb=$(awk -v b="$(size_of "$input")" 'BEGIN {printf "%.1f", b / 1e6}')
  echo "== $name: $(basename "$input"), $mb MB"
  local rcs=() rss=() checks=()
  for ((i = 0; i < n; i++)); do
    local out=$dir/out.$name.$i
    run_once "$input" "$out" "${cmds[$i]}"
    rcs+=("$run_rc")
    rss+=("$run_rss_kb")
    if [ "$run_rc" -ne 0 ]; then
      checks+=("EXIT $run_rc")
      mismatch=1
      echo "   ${cmds[$i]} exited with $run_rc: $(head -c 200 "$out.err")"
    elif [ "$expected" = - ]; then
      checks+=("-")
    elif cmp -s "$out" "$expected"; then
      checks+=("same")
    else
      checks+=("DIFFERS")
      mismatch=1
      echo "   ${cmds[$i]}: output differs from $(basename "$expected"): $(cmp "$out" "$expected" 2>&1 | head -n 1)"
    fi
  done
  local times medians=() cpus=() line
  mapfile -t times < <(time_group "$input" "${cmds[@]}")
  [ ${#times[@]} -eq "$n" ] || die "timing the $name group failed"
  for line in "${times[@]}"; do
    medians+=("${line% *}")
    cpus+=("${line#* }")
  done
  local ref=${medians[$((n - 1))]} refCpu=${cpus[$((n - 1))]}
  for ((i = 0; i < n; i++)); do
    local label=${cmds[$i]/#$qibtool/qibtool}
    local row
    row=$(awk -v g="$name" -v c="$label" -v t="${medians[$i]}" -v r="$ref" -v u="${cpus[$i]}" -v ru="$refCpu" \
      -v b="$(size_of "$input")" -v m="${rss[$i]}" -v k="${checks[$i]}" \
      'BEGIN {t = t > 0 ? t : 1e-3; u = u > 0 ? u : 1e-3  # /usr/bin/time counts in 10 ms steps
        printf "%-7s %-34s %8.3f %7.1f %7.2fx %7.3f %7.2fx %7.1f  %s", g, c, t, b / 1e6 / t, r / t, u, ru / u, m / 1024, k}')
    table+=("$row")
  done
  local speedup
  speedup=$(awk -v t="${medians[0]}" -v r="$ref" 'BEGIN {printf "%.2f", r / (t > 0 ? t : 1e-3)}')
  local target=2
  [ "$name" = base64 ] && target=1
  local verdict=missed
  awk -v s="$speedup" -v t=$target 'BEGIN {exit !(s >= t)}' && verdict=met
  verdicts+=("$(printf '%-7s qibtool %sx %s (target >= %sx): %s' "$name" "$speedup" "${label:-}" "$target" "$verdict")")
}

jis=$dir/japanese.jis
group jis "$jis" "$dir/japanese.sjis" "$qibtool decode jis --sjis" "nkf -s" "iconv -f ISO-2022-JP -t CP932"
group euc "$dir/japanese.euc" "$dir/japanese.sjis" "$qibtool decode euc --sjis" "nkf -E -s" "iconv -f EUC-JP -t CP932"
group utf8 "$dir/japanese.utf8" "$dir/japanese.sjis" "$qibtool decode utf8 --sjis" "nkf -W -s" "iconv -f UTF-8 -t CP932"
group base64 "$dir/japanese.b64" - "$qibtool decode base64 --sjis" "$qibtool decode base64" "base64 -d"
# base64 -d must give back the ISO-2022-JP file, or the comparison is void.
cmp -s "$dir/out.base64.2" "$jis" || { echo "base64 -d did not restore japanese.jis"; mismatch=1; }

echo
echo "runs: $runs per command ($([ $have_hyperfine -eq 1 ] && echo "hyperfine, 1 warm-up" || echo "/usr/bin/time loop, 1 warm-up")), output to /dev/null"
echo "speed = the group's last command's time / this command's time (wall: median; CPU: user + system)"
echo "peak RSS from /usr/bin/time; MB = 10^6 bytes of input"
echo "check: output compared byte for byte with japanese.sjis (the expected CP932 text)"
printf '%-7s %-34s %8s %7s %8s %7s %8s %7s  %s\n' group command "wall s" "MB/s" speed "CPU s" "speed" "RSS MB" check
printf '%s\n' "${table[@]}"
echo
printf '%s\n' "${verdicts[@]}"

# The fixed cost in every qibtool median above.
t0=$(date +%s%N)
for _ in $(seq 20); do "$qibtool" decode jis </dev/null >/dev/null; done
t1=$(date +%s%N)
echo
awk -v ns=$((t1 - t0)) 'BEGIN {printf "qibtool start-up (empty input, mean of 20): %.1f ms\n", ns / 20 / 1e6}'
exit $mismatch
