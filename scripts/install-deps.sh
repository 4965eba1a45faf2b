#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when any is missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl1-mesa-dev
  libsqlite3-dev libcurl4-openssl-dev zlib1g-dev
  qt6-svg-dev libemf2svg-dev libwmf-dev libfontconfig-dev fonts-urw-base35
  libminizip-dev libfreexl-dev
  libwps-dev librevenge-dev mdbtools-dev libxml2-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth locales fonts-liberation unzip
  python3 python3-pyftpdlib poppler-utils
  libgsf-1-dev
  pxlib-dev
  libshp-dev
  libreadstat-dev
  libseccomp-dev
  e2fsprogs
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The number tests also run under a German locale (decimal comma), which must exist for them.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "warning: could not generate de_DE.UTF-8; the German-locale test will be skipped"
fi
