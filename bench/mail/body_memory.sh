#!/usr/bin/env bash
# Peak memory of a mail's body: `qibtool show` and the window showing it at
# start-up, on mails that are mostly line breaks and on a large ordinary mail,
# against the budget of 3 x the file's size + 50 MB.
# usage: bench/mail/body_memory.sh [BUILD_DIR] [MB]   (after `make bench`; MB: size of each mail, default 50)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build/bench}
mb=${2:-50}
bin=$(cd "$build/bin" && pwd)
work=/tmp/qib-body-memory-$mb
export QT_QPA_PLATFORM=offscreen

make_mail() {  # NAME KIND
  local dir=$work/$1
  [ -f "$dir/m.qib" ] && return
  mkdir -p "$dir"
  python3 - "$dir/m.qib" "$2" "$mb" <<'PY'
import sys
path, kind, mb = sys.argv[1], sys.argv[2], int(sys.argv[3])
size = mb * 1024 * 1024
head = b"From: \"Big\" <big@example.jp>\r\nSubject: big\r\nDate: 1 Jan 2003 00:00:00 +0900\r\n\r\n"
with open(path, "wb") as f:
    f.write(head)
    if kind == "crlf":
        f.write(b"\r\n" * ((size - len(head)) // 2))
    elif kind == "lf":
        f.write(b"\n" * (size - len(head)))
    else:
        line = b"\x1b$B$3$l$O$F$9$H$G$9!#F|K\\8l$NJ8>O$G$9!#\x1b(B plain ASCII words follow here.\r\n"
        f.write(line * ((size - len(head)) // len(line)))
PY
}

printf '%-34s %10s %12s %12s\n' "mail ($mb MB)" "budget MB" "show MB" "window MB"
for kind in crlf lf text; do
  make_mail "$kind" "$kind"
  file=$work/$kind/m.qib
  size_mb=$(( $(stat -c %s "$file") / 1048576 ))
  budget=$(( 3 * size_mb + 50 ))
  /usr/bin/time -o "$work/show.kb" -f %M "$bin/qibtool" show "$file" > /dev/null
  /usr/bin/time -o "$work/window.kb" -f %M "$bin/window_startup_bench" "$work/$kind" > /dev/null 2>&1
  show=$(tail -1 "$work/show.kb")
  win=$(tail -1 "$work/window.kb")
  printf '%-34s %10s %12s %12s\n' "$kind" "$budget" "$(( show / 1024 ))" "$(( win / 1024 ))"
done
