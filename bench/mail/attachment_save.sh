#!/usr/bin/env bash
# Saving a large attachment against the floor of decoding it: a mail with
# one base64 part of SIZE_MB MB of random bytes (76 symbols a line), then
#   base64 -d PART > OUT                                the part alone, decoded by coreutils
#   qibtool attachments MAIL --save DIR                  listing (the part decoded once to size it) and saving
# each the median of RUNS wall times after a warm-up, with peak memory, the
# ratio qibtool/base64, and a check that the saved bytes are the original.
# usage: bench/mail/attachment_save.sh [BUILD_DIR] [SIZE_MB] [RUNS]   (after `make bench`)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build/bench}
size_mb=${2:-100}
runs=${3:-5}
qibtool=$(cd "$build/bin" && pwd)/qibtool
work=$(mktemp -d "${TMPDIR:-/tmp}/qib-attach-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
time_cmd() {  # median wall seconds; the output folder is emptied before each run
  for i in $(seq 0 "$runs"); do
    rm -rf "$work/out" && mkdir "$work/out"
    t=$(/usr/bin/time -f %e bash -c "$1" 2>&1 >/dev/null | tail -1)
    [ "$i" -gt 0 ] && echo "$t"
  done | median
}
peak_kb() { rm -rf "$work/out" && mkdir "$work/out" && /usr/bin/time -f %M bash -c "exec $1" 2>&1 >/dev/null | tail -1; }

head -c "$((size_mb * 1024 * 1024))" /dev/urandom >"$work/original.bin"
base64 -w 76 "$work/original.bin" >"$work/part.b64"
{
  printf 'From: bench@example.jp\r\nSubject: big\r\nMIME-Version: 1.0\r\n'
  printf 'Content-Type: multipart/mixed; boundary="b"\r\n\r\n--b\r\nContent-Type: text/plain\r\n\r\nbody\r\n'
  printf -- '--b\r\nContent-Type: application/octet-stream; name="big.bin"\r\nContent-Transfer-Encoding: base64\r\n\r\n'
  cat "$work/part.b64"
  printf -- '--b--\r\n'
} >"$work/mail.qib"
echo "mail: $(du -m "$work/mail.qib" | cut -f1) MB, attachment $size_mb MB; $runs runs each (median)"

b64=$(time_cmd "base64 -d '$work/part.b64' > '$work/out/big.bin'")
b64_kb=$(peak_kb "base64 -d '$work/part.b64' > '$work/out/big.bin'")
save=$(time_cmd "'$qibtool' attachments '$work/mail.qib' --save '$work/out'")
save_kb=$(peak_kb "'$qibtool' attachments '$work/mail.qib' --save '$work/out'")
cmp -s "$work/original.bin" "$work/out/big.bin" || { echo "FAIL: the saved attachment differs"; exit 1; }

printf '%-44s %8s %10s\n' command seconds peak_MB
printf '%-44s %8s %10s\n' "base64 -d PART > OUT" "$b64" "$((b64_kb / 1024))"
printf '%-44s %8s %10s\n' "qibtool attachments MAIL --save DIR" "$save" "$((save_kb / 1024))"
awk -v a="$save" -v b="$b64" 'BEGIN { printf "ratio qibtool / base64 -d: %.2f (the bound is 2)\n", a / b }'
