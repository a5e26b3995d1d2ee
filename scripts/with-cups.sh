#!/usr/bin/env bash
# Runs COMMAND with a CUPS scheduler that has a CUPS-PDF queue named PDF whose
# output goes to a fresh folder, exported as QIB_CUPS_PDF_OUT. Starts cupsd if
# none is running and stops the one it started when COMMAND ends, also when it
# fails. Without root or without CUPS the command runs as it is (the printer
# test then skips itself).
# usage: with-cups.sh COMMAND [ARGS...]
set -uo pipefail

if [ $# -eq 0 ]; then
  echo "usage: $0 COMMAND [ARGS...]" >&2
  exit 2
fi

if [ "$(id -u)" -ne 0 ] || ! command -v cupsd >/dev/null || ! command -v lpadmin >/dev/null; then
  echo "with-cups: no CUPS set-up (needs root, cups and printer-driver-cups-pdf); running without a printer" >&2
  exec "$@"
fi

conf=/etc/cups/cups-pdf.conf
out=$(mktemp -d /tmp/qib-cups-pdf.XXXXXX)
chmod 1777 "$out"
cupsd_pid=
saved_conf=

cleanup() {
  if [ -n "$saved_conf" ]; then cp "$saved_conf" "$conf"; rm -f "$saved_conf"; fi
  if [ -n "$cupsd_pid" ]; then
    kill "$cupsd_pid" 2>/dev/null
    wait "$cupsd_pid" 2>/dev/null
  fi
  rm -rf "$out"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# lpstat -r exits 0 even when the scheduler is down: read what it prints.
running() { lpstat -r 2>/dev/null | grep -q 'is running'; }

if ! running; then
  cupsd -f &
  cupsd_pid=$!
  for _ in $(seq 1 100); do running && break; sleep 0.1; done
  if ! running; then
    echo "with-cups: cupsd did not start" >&2
    exit 1
  fi
fi

if [ -f "$conf" ]; then
  saved_conf=$(mktemp /tmp/qib-cups-pdf-conf.XXXXXX)
  cp "$conf" "$saved_conf"
  sed -i "s|^#\?Out .*|Out $out|" "$conf"
fi
if ! lpstat -p PDF >/dev/null 2>&1; then
  lpadmin -p PDF -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd || echo "with-cups: could not add the PDF queue" >&2
fi

export QIB_CUPS_PDF_OUT="$out"
"$@"
