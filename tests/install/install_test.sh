#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR, as `make install` would into
# /usr, and checks the installed tree.
# usage: install_test.sh CMAKE BUILD_DIR SOURCE_DIR BUILT_QIBTOOL
set -euo pipefail
cmake=$1 build=$2 source=$3 qibtool=$4
dest=$(mktemp -d /tmp/qib-destdir.XXXXXX)
trap 'rm -rf "$dest"' EXIT
DESTDIR=$dest "$cmake" --install "$build" --prefix /usr >"$dest.log" 2>&1 || { cat "$dest.log"; rm -f "$dest.log"; exit 1; }
rm -f "$dest.log"
bash "$source/tests/install/check_installed.sh" "$dest/usr" "$source/samples" "$qibtool"
