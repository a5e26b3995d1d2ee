#!/usr/bin/env bash
# The same job to a CUPS queue and to a PDF file: `qibtool print --printer Q`
# against `qibtool print --pdf`, whole processes in turn (A B A B ...), with
# their medians and the median of the pairs' ratios. A run ends when qibtool
# returns: the job is then in the scheduler's hands. The queue is a stopped
# twin of the CUPS-PDF queue (same driver), so it keeps the jobs without
# printing them and no Ghostscript of an earlier run competes for the
# processors; it is removed afterwards. With strace, also the scheduler
# requests one job makes.
# usage (root, a scheduler with the PDF queue around it):
#   bash scripts/with-cups.sh bash bench/print/compare_queue.sh BUILD_DIR [LINES] [RUNS]
set -euo pipefail
build=${1:?usage: compare_queue.sh BUILD_DIR [LINES] [RUNS]}
lines=${2:-20000}
runs=${3:-5}
here=$(cd "$(dirname "$0")" && pwd)
qibtool=$(cd "$build" && pwd)/bin/qibtool
for tool in "$qibtool" lpadmin cupsdisable cancel python3; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done
queue=QibBench$$
work=$(mktemp -d)
cleanup() {
  cancel -a -x "$queue" 2>/dev/null || true
  lpadmin -x "$queue" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
lpadmin -p "$queue" -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd
cupsdisable "$queue"  # stopped, still accepting
python3 "$here/gen_print_text.py" "$work/text" "$lines" >/dev/null
export QT_QPA_PLATFORM=offscreen

python3 - "$qibtool" "$work" "$queue" "$runs" <<'PY'
import statistics, subprocess, sys, time
qibtool, work, queue, runs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
queue_cmd = [qibtool, "print", f"{work}/text.sjis", "--printer", queue]
pdf_cmd = [qibtool, "print", f"{work}/text.sjis", "--pdf", f"{work}/out.pdf"]
def run(cmd):
    start = time.perf_counter()
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start
run(queue_cmd); run(pdf_cmd)  # warm-up
q, p = [], []
for _ in range(runs):
    q.append(run(queue_cmd))
    p.append(run(pdf_cmd))
ratios = [a / b for a, b in zip(q, p)]
print(f"{runs} runs each, wall seconds until qibtool returns")
print(f"  --printer (queue): median {statistics.median(q):.2f} s  (min {min(q):.2f}, max {max(q):.2f})")
print(f"  --pdf (file):      median {statistics.median(p):.2f} s  (min {min(p):.2f}, max {max(p):.2f})")
print(f"  queue / pdf:       median {statistics.median(ratios):.2f}  (min {min(ratios):.2f}, max {max(ratios):.2f}); target <= 1.30")
PY
echo "pages: $(pdfinfo "$work/out.pdf" 2>/dev/null | awk '/^Pages/ {print $2}')"
if command -v strace >/dev/null; then
  # Each listing of the queues is a scheduler request and, on a desktop, a
  # network browse for printers (through the system bus).
  strace -f -e trace=connect,sendto -o "$work/calls" "$qibtool" print "$work/text.sjis" --printer "$queue" >/dev/null 2>&1
  echo "one queue job: $(grep -c 'sendto(' "$work/calls" || true) messages sent, $(grep -c 'system_bus_socket' "$work/calls" || true) system bus connections tried"
fi
