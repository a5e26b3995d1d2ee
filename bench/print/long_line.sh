#!/usr/bin/env bash
# Prints one line of SIZE megabytes (Japanese and ASCII words mixed, the
# benchmark text's lines joined with blanks) to PDF with `qibtool print`, and
# reports the time, the peak memory and the pages. Wrapping cost grows with
# the line's length only: 5 MB should take a few seconds.
# usage: long_line.sh BUILD_DIR [SIZE_MB...]   (BUILD_DIR: a Release build)
set -euo pipefail
build=${1:?usage: long_line.sh BUILD_DIR [SIZE_MB...]}
shift
[ $# -gt 0 ] && sizes=("$@") || sizes=(1 5)
here=$(cd "$(dirname "$0")" && pwd)
qibtool=$build/bin/qibtool
for tool in "$qibtool" /usr/bin/time python3; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/gen_print_text.py" "$work/text" 60000 >/dev/null
export QT_QPA_PLATFORM=offscreen
for mb in "${sizes[@]}"; do
  python3 - "$work/text.sjis" "$work/line$mb.txt" "$mb" <<'PY'
import sys
lines = open(sys.argv[1], "rb").read().split(b"\n")
want = int(float(sys.argv[3]) * 1024 * 1024)
out = bytearray()
i = 0
while len(out) < want:
    out += lines[i % len(lines)].rstrip(b"\r") + b" "
    i += 1
# Cut on a character boundary: drop a trailing lead byte.
out = bytes(out[:want])
j, n = 0, len(out)
while j < n:
    b = out[j]
    j += 2 if (0x81 <= b <= 0x9F or 0xE0 <= b <= 0xFC) else 1
if j > n:
    out = out[:-1]
open(sys.argv[2], "wb").write(out + b"\r\n")
PY
  /usr/bin/time -f "%e s, peak RSS %M KB" -o "$work/time" \
    "$qibtool" print "$work/line$mb.txt" --pdf "$work/line$mb.pdf" 2>"$work/err" || { cat "$work/err" >&2; exit 1; }
  pages=$(pdfinfo "$work/line$mb.pdf" 2>/dev/null | awk '/^Pages/ {print $2}')
  echo "one line of $mb MB: $(cat "$work/time"), ${pages:-?} pages"
done
