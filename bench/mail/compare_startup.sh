#!/usr/bin/env bash
# The window's start as the user sees it, side by side in one run, on an X
# display (Xvfb of its own when DISPLAY is not set):
#   sample mails:     the Qt window with one line of Japanese (minimal_window --text, the floor
#                     of any window with text; the ratios are to it) against qibv, the empty
#                     window, and Qt drawing the content of the viewer's first frame (--like)
#   N mails:          qibtool list against qibv and the floor read on 1 and on every core,
#                     and on every core in batches (io_uring)
#   --cold (root):    the same N with the page cache emptied before every run,
#                     the floor also with 4 x cores and 32 readers
# usage: bench/mail/compare_startup.sh [BUILD_DIR] [RUNS] [SIZES] [--cold]
# SIZES defaults to 100000 (folders as compare_scan.sh makes them).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build/bench}
runs=${2:-7}
sizes=${3:-100000}
cold=${4:-}
bin=$(cd "$build/bin" && pwd)
samples=$(cd "$here/../../samples" && pwd)
cores=$(nproc)

if [ -z "${DISPLAY:-}" ]; then
  export DISPLAY=:77
  Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp > /dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb' EXIT
  sleep 1
fi
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
tv="$bin/time_to_visible"

# The same content as the viewer's first frame, drawn by Qt alone: the rows
# as qibtool lists them and the first mail's body.
like=$(mktemp -d)
"$bin/qibtool" list "$samples" > "$like/rows.txt"
first=$("$bin/qibtool" list "$samples" --long | head -n 1 | cut -f 1)
"$bin/qibtool" show "$samples/$first" > "$like/body.txt"

echo "== the sample mails: to the window painted, median of $runs"
"$tv" "$runs" window "$bin/minimal_window" --text :: window "$bin/qibv" "$samples" :: window "$bin/minimal_window" \
  :: window "$bin/minimal_window" --like "$like/rows.txt" "$like/body.txt"
rm -rf "$like"

for n in $sizes; do
  dir=/tmp/qib-bench-mails-$n
  [ "$(find "$dir" -maxdepth 1 -name '*.qib' | wc -l)" -eq "$n" ] || bash "$here/compare_scan.sh" "$build" 1 "$n" > /dev/null
  echo
  echo "== $n mails in memory: qibtool list, the window painted, the floor; median of $runs"
  "$tv" "$runs" exit "$bin/qibtool" list "$dir" :: window "$bin/qibv" "$dir" \
    :: exit "$bin/scan_floor" "$dir" :: exit "$bin/scan_floor" "$dir" --threads "$cores" \
    :: exit "$bin/scan_floor" "$dir" --threads "$cores" --uring 1
  if [ "$cold" = --cold ]; then
    echo
    echo "== $n mails from the disk (page cache emptied before each run); median of $runs"
    "$tv" --before 'sync; echo 3 > /proc/sys/vm/drop_caches' "$runs" exit "$bin/qibtool" list "$dir" \
      :: window "$bin/qibv" "$dir" :: exit "$bin/scan_floor" "$dir" \
      :: exit "$bin/scan_floor" "$dir" --threads "$cores" :: exit "$bin/scan_floor" "$dir" --threads $((4 * cores)) \
      :: exit "$bin/scan_floor" "$dir" --threads 32 :: exit "$bin/scan_floor" "$dir" --threads 32 --order inode \
      :: exit "$bin/scan_floor" "$dir" --threads 32 --uring 1
  fi
done
