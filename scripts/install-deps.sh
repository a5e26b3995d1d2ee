#!/usr/bin/env bash
# Installs the Debian packages a make target needs, skipping those present.
# usage: install-deps.sh run|test|bench|fuzz|package
set -euo pipefail

base=(cmake ninja-build g++ make pkg-config qt6-base-dev libcups2-dev libgmime-3.0-dev libxml2-dev liburing-dev qt6-translations-l10n libqt6svg6 libgl-dev fonts-ipafont-gothic fonts-ipafont-mincho fonts-noto-color-emoji fonts-wqy-microhei)
# What the checks of an installed tree run (tests/install).
install_check=(desktop-file-utils libxml2-utils shared-mime-info man-db groff-base binutils)
case "${1:-run}" in
  run)   pkgs=("${base[@]}") ;;
  test)  pkgs=("${base[@]}" libgtest-dev libgmock-dev cups printer-driver-cups-pdf poppler-utils xvfb xauth xdotool openbox "${install_check[@]}") ;;
  package) pkgs=("${base[@]}" dpkg-dev file "${install_check[@]}") ;;
  bench) pkgs=("${base[@]}" libbenchmark-dev nkf python3 hyperfine time paps poppler-utils cups printer-driver-cups-pdf strace xvfb xauth libx11-dev libxdamage-dev) ;;
  fuzz)  pkgs=(cmake ninja-build clang libclang-rt-14-dev pkg-config qt6-base-dev libcups2-dev libgmime-3.0-dev libxml2-dev liburing-dev libgl-dev) ;;
  *) echo "usage: $0 run|test|bench|fuzz|package" >&2; exit 2 ;;
esac

missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "missing packages: ${missing[*]} (run as root, or install them)" >&2
  exit 1
fi
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
