#!/usr/bin/env bash
# Runs a test program's RealClick tests on a virtual X display with a window
# manager, as a user's desktop would show them. Exit 77 (skipped) without
# Xvfb or xdotool.
# usage: under_xvfb.sh TEST_PROGRAM [GTEST_ARGS...]
set -uo pipefail
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "under_xvfb: $tool is not installed" >&2; exit 77; }
done
export QT_QPA_PLATFORM=xcb QIB_REAL_CLICKS=1
exec xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  wm=
  if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & wm=$!; sleep 0.5; fi
  "$@"; rc=$?
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  exit $rc' under_xvfb "$@"
