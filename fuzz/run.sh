#!/usr/bin/env bash
# Builds the fuzz targets with `make fuzz` and runs each for SECONDS (default
# 60) on a scratch copy of its seed corpus, so the grown corpus never lands in
# the tree. Names after SECONDS run only those targets.
# usage: fuzz/run.sh [SECONDS [TARGET...]]
# Exits non-zero when a target crashes; the input is kept in build/fuzz/artifacts.
set -euo pipefail

seconds=${1:-60}
shift || true
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
make fuzz

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

bin=build/fuzz/bin
artifacts=build/fuzz/artifacts
mkdir -p "$artifacts"
work=$(mktemp -d "${TMPDIR:-/tmp}/qib-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT

# UBSan only reports by default; a report must count as a crash.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ASAN_OPTIONS=detect_leaks=1

failed=()
for t in "${targets[@]}"; do
  mkdir -p "$work/$t"
  cp fuzz/corpus/"$t"/* "$work/$t"/
  echo "== $t: ${seconds}s"
  if "$bin/$t" "$work/$t" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
      -print_final_stats=1 -artifact_prefix="$artifacts/$t-" >"$work/$t.log" 2>&1; then
    grep -E '^#[0-9]+.*(DONE|cov:)' "$work/$t.log" | tail -1
    grep -E 'stat::number_of_executed_units' "$work/$t.log" || true
  else
    tail -60 "$work/$t.log"
    failed+=("$t")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "crashed: ${failed[*]} (inputs in $artifacts)" >&2
  exit 1
fi
echo "no crashes"
