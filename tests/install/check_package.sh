#!/usr/bin/env bash
# Checks the Debian package that `make package` built: its control fields,
# that it holds every installed file, and, unpacked, the same checks as an
# installed tree (tests/install/check_installed.sh).
# usage: check_package.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR SOURCE_DIR" >&2
  exit 2
fi
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd)

debs=("$build"/qibv_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "FAIL: expected one qibv_*.deb in $build, found: ${debs[*]}"
  exit 1
fi
deb=${debs[0]}
version=$(sed -n 's/^project(QibViewer VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

info=$(dpkg-deb --info "$deb")
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = qibv ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: '$(field Version)', the project's is '$version'"
[ "$(field Section)" = mail ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ "$(field Description | wc -l)" -ge 2 ] || fail "Description has no long text"
depends=$(field Depends)
depend_names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//')
# Fonts and translations by name; libc, Qt and GMime (the attachments) only if shlibdeps ran.
for dep in fonts-ipafont-gothic fonts-ipafont-mincho fonts-noto-color-emoji fonts-wqy-microhei qt6-translations-l10n libcups2 libc6 \
           libqt6widgets6 libqt6printsupport6 libstdc++6 libxml2 \
           libgmime-3.0-0; do
  grep -qxF -- "$dep" <<<"$depend_names" || fail "Depends lacks $dep: $depends"
done

contents=$(dpkg-deb --contents "$deb" | awk '{print $NF}')
for path in ./usr/bin/qibv ./usr/bin/qibtool ./usr/libexec/qibv/qibtool-print ./usr/share/applications/qibv.desktop \
            ./usr/share/icons/hicolor/scalable/apps/qibv.svg ./usr/share/mime/packages/qibv.xml \
            ./usr/share/man/man1/qibtool.1 ./usr/share/man/man1/qibv.1 ./usr/share/doc/qibv/qibv.txt; do
  grep -qxF -- "$path" <<<"$contents" || fail "package lacks $path"
done
owners=$(dpkg-deb --contents "$deb" | awk '$2 != "root/root"' | head -3)
[ -z "$owners" ] || fail "files not owned by root: $owners"

unpacked=$(mktemp -d /tmp/qib-deb.XXXXXX)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
bash "$source/tests/install/check_installed.sh" "$unpacked/usr" "$source/samples" "$build/bin/qibtool" "$build" ||
  failures=$((failures + 1))

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed on $deb"
  exit 1
fi
echo "ok: $deb"
echo "$info" | sed -n 's/^ \(Package\|Version\|Architecture\|Installed-Size\|Depends\|Section\):/  \1:/p'
