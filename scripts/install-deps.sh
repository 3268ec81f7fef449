#!/usr/bin/env bash
# Installs every Debian package that building, testing and running varnel needs.
# Idempotent and non-interactive; run as root (or through sudo).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libfreetype-dev libfontconfig-dev libcairo2-dev
  libpng-dev libjpeg62-turbo-dev libgif-dev libtiff-dev libjbig2dec0-dev
  libzip-dev zlib1g-dev libdeflate-dev libpugixml-dev libssl-dev
  # Every PNG the tests write is checked with it too.
  pngcheck
  # Only for the blur benchmark's comparison; the build does without it.
  libvips-dev
  python3 python3-fonttools
  # Man pages of the CLI, made from its --help.
  help2man
  # The Python package, its tests and the batch example.
  python3-dev pybind11-dev python3-pybind11 python3-numpy python3-pytest
  python3-dask python3-distributed
  fonts-wqy-zenhei fonts-arphic-ukai fonts-arphic-uming fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
