#!/usr/bin/env bash
# Starts the viewer on the sample mails that the build placed beside it.
set -euo pipefail
bin=$1
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin/qibv"
fi
echo "No display: here is what the viewer's list would show (qibtool list)."
echo "On a desktop, run $bin/qibv (or: xvfb-run -a $bin/qibv)."
"$bin/qibtool" list "$bin"
