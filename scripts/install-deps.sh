#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when some are missing.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev
  libqpdf-dev qpdf
  nettle-dev
  libmupdf-dev libmujs-dev libgumbo-dev libopenjp2-7-dev libjbig2dec0-dev
  libgraphicsmagick++1-dev graphicsmagick
  libzint-dev
  libfreetype-dev libfontconfig-dev libharfbuzz-dev
  libjpeg-dev
  libgtest-dev
  poppler-utils mupdf-tools libimage-exiftool-perl zbar-tools
  fonts-dejavu-core fonts-urw-base35 fonts-wqy-microhei
  xvfb
  bindfs fuse3
  locales
)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "${missing[@]}"
fi
