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
  # Tests of convert: poppler draws and reads our PDF, qpdf checks it, librsvg
  # draws our SVG.
  poppler-utils qpdf librsvg2-bin
  # Man pages of the CLI, made from its --help; groff shows them as man would.
  help2man groff-base
  # The Python package, its tests and the batch example.
  python3-dev pybind11-dev python3-pybind11 python3-numpy python3-pytest python3-setuptools python3-venv python3-pip
  # The API reference of the installed headers.
  doxygen
  python3-dask python3-distributed
  fonts-wqy-zenhei fonts-arphic-ukai fonts-arphic-uming fonts-dejavu-core
  # The WebAssembly build (scripts/wasm-deps.sh builds its libraries from
  # Debian's source packages) and its tests in a headless browser.
  emscripten dpkg-dev autotools-dev fontconfig chromium
)
# Node (and npm) may come from elsewhere than Debian; Debian's only when none is there.
command -v npm >/dev/null || packages+=(nodejs npm)

# The source entry of the archive the machine already uses, for apt-get
# source: the same suites and snapshot as its binary packages.
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
src_list=/etc/apt/sources.list.d/varnel-deb-src.sources
need_update=0
if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && grep -q 'debian' "$f" && sed 's/^Types: deb$/Types: deb-src/' "$f"
  done | $SUDO tee "$src_list" >/dev/null
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*debian.*\)/deb-src \1/p' /etc/apt/sources.list | $SUDO tee -a "$src_list.list" >/dev/null
    [ -s "$src_list.list" ] && $SUDO mv "$src_list.list" /etc/apt/sources.list.d/varnel-deb-src.list ||
      $SUDO rm -f "$src_list.list"
  fi
  need_update=1
fi

# playwright-core drives Debian's chromium in the browser tests; it lives in
# a cache outside the clone, never downloads a browser of its own.
install_playwright() {
  local dir=${VARNEL_NODE_CACHE:-$HOME/.cache/varnel-node}
  [ -f "$dir/node_modules/playwright-core/package.json" ] && return 0
  mkdir -p "$dir"
  (cd "$dir" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --no-audit --no-fund --silent \
     playwright-core@1 >/dev/null)
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -ne 0 ] || [ $need_update = 1 ]; then
  $SUDO apt-get update -qq
fi
if [ ${#missing[@]} -ne 0 ]; then
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
install_playwright
