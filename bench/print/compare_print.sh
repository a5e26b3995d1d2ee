#!/usr/bin/env bash
# Prints the same 100,000-line text (Japanese and ASCII, a third of the lines
# wrapping) to PDF with `qibtool print` and to PostScript with paps (Pango),
# same font and size and margins, whole processes; reports medians, their
# ratio and peak memory, then the layout stages and WrapLine's measurements.
# usage: compare_print.sh BUILD_DIR [LINES] [RUNS]   (BUILD_DIR: a Release build)
set -euo pipefail
build=${1:?usage: compare_print.sh BUILD_DIR [LINES] [RUNS]}
lines=${2:-100000}
runs=${3:-5}
here=$(cd "$(dirname "$0")" && pwd)
qibtool=$build/bin/qibtool
for tool in "$qibtool" paps hyperfine /usr/bin/time python3; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/gen_print_text.py" "$work/text" "$lines"
export QT_QPA_PLATFORM=offscreen

# The strings printer's defaults for a mail print: ＭＳ ゴシック (IPAGothic) 10 pt,
# margins 20/10/20/15 mm, a header; paps takes points.
qib="$qibtool print $work/text.sjis --pdf $work/qib.pdf"
paps="paps --font='IPAGothic 10' --left-margin=57 --right-margin=28 --top-margin=57 --bottom-margin=43 --header $work/text.utf8 > $work/paps.ps"
hyperfine --warmup 1 --runs "$runs" --export-json "$work/times.json" -n qibtool "$qib 2>/dev/null" -n paps "$paps"
python3 - "$work/times.json" <<'PY'
import json, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
q, p = r["qibtool"]["median"], r["paps"]["median"]
print(f"median qibtool {q:.2f} s, paps {p:.2f} s, qibtool/paps {q / p:.2f}")
PY
/usr/bin/time -f "peak RSS qibtool %M KB" bash -c "$qib 2>/dev/null"
/usr/bin/time -f "peak RSS paps %M KB" bash -c "$paps"
echo "pages: qibtool $(pdfinfo "$work/qib.pdf" 2>/dev/null | awk '/^Pages/ {print $2}'), paps $(grep -c '^showpage' "$work/paps.ps" || true)"
if [ -x "$build/bin/print_phases" ]; then
  "$build/bin/print_phases" "$work/text.sjis" "$work/phases.pdf" 2>/dev/null
fi
