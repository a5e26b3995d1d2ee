#!/usr/bin/env bash
# Checks an installed tree as a user's machine would see it: the programs run
# from where they were installed (qibtool finds qibtool-print in libexec), and
# the desktop entry, file type, icon and manual pages pass their validators.
# usage: check_installed.sh PREFIXDIR SAMPLES REFERENCE_QIBTOOL [BUILD_DIR]
#   PREFIXDIR          DESTDIR and prefix together, e.g. /tmp/x/usr
#   SAMPLES            the sample mails (the source tree's samples/)
#   REFERENCE_QIBTOOL  the build tree's qibtool, whose list output must match
#   BUILD_DIR          when given, no installed file, programs included, may name it
#                      (without it only the non-program files are searched: a
#                      sanitized debug build names its generated sources)
# Folders below PREFIXDIR: QIB_BINDIR, QIB_LIBEXECDIR, QIB_DATADIR, QIB_MANDIR,
# QIB_DOCDIR (defaults: bin, libexec/qibv, share, share/man, share/doc/qibv).
set -uo pipefail

if [ $# -lt 3 ]; then
  echo "usage: $0 PREFIXDIR SAMPLES REFERENCE_QIBTOOL [BUILD_DIR]" >&2
  exit 2
fi
root=$1 samples=$2 reference=$3 build=${4:-}
bindir=$root/${QIB_BINDIR:-bin}
libexecdir=$root/${QIB_LIBEXECDIR:-libexec/qibv}
datadir=$root/${QIB_DATADIR:-share}
mandir=$root/${QIB_MANDIR:-share/man}
docdir=$root/${QIB_DOCDIR:-share/doc/qibv}

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

work=$(mktemp -d /tmp/qib-install-check.XXXXXX)
trap 'rm -rf "$work"' EXIT

# --- what is installed, and where
desktop=$datadir/applications/qibv.desktop
icon=$datadir/icons/hicolor/scalable/apps/qibv.svg
mimexml=$datadir/mime/packages/qibv.xml
programs=("$bindir/qibv" "$bindir/qibtool" "$libexecdir/qibtool-print")
for f in "${programs[@]}"; do
  [ -x "$f" ] && [ -f "$f" ] || fail "program missing: $f"
done
for f in "$desktop" "$icon" "$mimexml" "$mandir/man1/qibtool.1" "$mandir/man1/qibv.1" "$docdir/qibv.txt"; do
  [ -s "$f" ] || fail "file missing: $f"
done
[ -e "$bindir/qibtool-print" ] && fail "qibtool-print lies in $bindir, so the libexec lookup goes untested"
mails=$(find "$root" -iname '*.qib' | head -3)
[ -z "$mails" ] || fail "sample mails were installed: $mails"
[ "$failures" -eq 0 ] && pass "installed files"

# --- the programs run where they are
if ! "$reference" list "$samples" >"$work/list.want" 2>&1; then
  fail "the build tree's qibtool list failed: $(head -3 "$work/list.want")"
elif ! "$bindir/qibtool" list "$samples" >"$work/list.got" 2>&1; then
  fail "installed qibtool list failed: $(head -3 "$work/list.got")"
elif ! cmp -s "$work/list.want" "$work/list.got"; then
  fail "installed qibtool list differs from the build tree's: $(diff "$work/list.want" "$work/list.got" | head -5)"
else
  pass "installed qibtool list ($(wc -l <"$work/list.got") rows)"
fi

if "$bindir/qibtool" print "$samples/01_meeting.qib" --pdf "$work/out.pdf" >"$work/print.log" 2>&1 &&
   [ "$(head -c 5 "$work/out.pdf" 2>/dev/null)" = "%PDF-" ]; then
  pass "installed qibtool print --pdf (qibtool-print found in libexec)"
else
  fail "installed qibtool print --pdf: $(head -5 "$work/print.log")"
fi
# Alone, without its libexec folder, qibtool must say so rather than find a copy elsewhere.
mkdir -p "$work/alone"
cp "$bindir/qibtool" "$work/alone/"
"$work/alone/qibtool" print "$samples/01_meeting.qib" --pdf "$work/alone.pdf" >"$work/alone.log" 2>&1
rc=$?
if [ "$rc" -eq 1 ] && grep -q "could not be started" "$work/alone.log" && [ ! -e "$work/alone.pdf" ]; then
  pass "a qibtool without qibtool-print reports it"
else
  fail "a qibtool without qibtool-print: rc=$rc $(head -3 "$work/alone.log")"
fi

# qibv answers --help and --version on standard output, before it needs a display.
if env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=none "$bindir/qibv" --help >"$work/qibv.help" 2>"$work/qibv.err" &&
   grep -q '^usage: qibv ' "$work/qibv.help" && [ ! -s "$work/qibv.err" ] &&
   version=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=none "$bindir/qibv" --version 2>&1) &&
   [[ $version =~ ^qibv\ [0-9]+(\.[0-9]+)*$ ]]; then
  pass "qibv --help and --version ($version)"
else
  fail "qibv --help / --version: $(head -3 "$work/qibv.help" "$work/qibv.err") ${version:-}"
fi

before=$failures
for f in "${programs[@]}"; do
  [ -f "$f" ] || continue
  if readelf -d "$f" | grep -Eq 'RPATH|RUNPATH'; then
    fail "$f carries a run path: $(readelf -d "$f" | grep -E 'RPATH|RUNPATH')"
  fi
  if ldd "$f" | grep -q 'not found'; then
    fail "$f misses libraries: $(ldd "$f" | grep 'not found')"
  fi
done
[ "$failures" -eq "$before" ] && pass "programs carry no run path and find their libraries"

if [ -n "$build" ]; then
  named=$(grep -rlF -- "$build" "$root" | head -5)
else
  named=$(find "$root" -type f ! -path "$bindir/*" ! -path "$libexecdir/*" -exec grep -lF -- "/build/" {} + | head -5)
fi
[ -z "$named" ] && pass "nothing installed names the build tree" || fail "files name the build tree: $named"

# --- desktop entry, file type, icon
if out=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$out" ]; then
  pass "desktop-file-validate"
else
  fail "desktop-file-validate: $out"
fi
grep -qx 'Exec=qibv %f' "$desktop" || fail "desktop entry: Exec is not 'qibv %f'"
icon_name=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$datadir/icons/hicolor/scalable/apps/$icon_name.svg" ] || fail "desktop entry: icon '$icon_name' is not installed"
mime_type=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$mimexml")
grep -q "^MimeType=.*$mime_type;" "$desktop" || fail "desktop entry does not open '$mime_type'"

if out=$(xmllint --noout "$mimexml" "$icon" 2>&1); then
  pass "xmllint on the type and the icon"
else
  fail "xmllint: $out"
fi

# The type, built into a private database next to the system's own types.
mkdir -p "$work/mime/packages"
cp "$mimexml" "$work/mime/packages/"
[ -f /usr/share/mime/packages/freedesktop.org.xml ] && cp /usr/share/mime/packages/freedesktop.org.xml "$work/mime/packages/"
if ! out=$(XDG_DATA_DIRS="$work:/usr/share" update-mime-database "$work/mime" 2>&1) || [ -n "$out" ]; then
  fail "update-mime-database: $out"
elif ! grep -qx "[0-9]*:$mime_type:\*\.qib" "$work/mime/globs2" ||
     grep -q "^[0-9]*:$mime_type:.*:cs" "$work/mime/globs2"; then
  fail "no case-insensitive glob *.qib for $mime_type: $(grep -i qib "$work/mime/globs2")"
elif ! grep -qx "$mime_type message/rfc822" "$work/mime/subclasses"; then
  fail "$mime_type is no subclass of message/rfc822"
else
  pass "update-mime-database: $mime_type, *.qib in any case, a message/rfc822"
fi

# --- manual pages: parse without a warning; every command of --help is described
for page in qibtool qibv; do
  if LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$mandir/man1/$page.1" >"$work/$page.txt" 2>"$work/$page.err" &&
     [ ! -s "$work/$page.err" ] && [ -s "$work/$page.txt" ]; then
    pass "man --warnings -l $page.1"
  else
    fail "man $page.1: $(head -5 "$work/$page.err")"
  fi
done
# Wide, so that each synopsis line holds a whole command.
LC_ALL=C.UTF-8 MANWIDTH=1000 man -l "$mandir/man1/qibtool.1" >"$work/qibtool.wide" 2>/dev/null
"$bindir/qibtool" --help | grep '^  [a-z]' >"$work/help.txt"
[ -s "$work/help.txt" ] || fail "qibtool --help lists no command"
before=$failures
while read -r c usage; do
  grep -Eq "^ {7}$c( |$)" "$work/qibtool.txt" || fail "qibtool.1 does not describe '$c'"
  for option in $(grep -oE -- '--[a-z][a-z-]*' <<<"$usage"); do
    grep -q -- "^ *qibtool $c .*$option" "$work/qibtool.wide" || fail "qibtool.1 lacks '$c ... $option'"
  done
done <"$work/help.txt"
[ "$failures" -eq "$before" ] && pass "qibtool.1 describes every command and option of qibtool --help"
before=$failures
for option in $(grep -oE -- '--[a-z][a-z-]*' "$work/qibv.help" | sort -u); do
  grep -q -- "$option" "$work/qibv.txt" || fail "qibv.1 lacks '$option'"
done
[ "$failures" -eq "$before" ] && pass "qibv.1 describes every option of qibv --help"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed on $root"
  exit 1
fi
echo "installed tree $root: all checks passed"
