#!/usr/bin/env bash
# Builds the varnel CLI and turns the shipped sample seal into a finished
# picture with round stamp text: out/seal-round.png.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNEL_BUILD_TESTS=OFF -DVARNEL_BUILD_BENCH=OFF
cmake --build build -j "$(nproc)" --target varnel_cli
mkdir -p out
build/bin/varnel seal examples/seal-round.ofd -o out/seal-round.png \
  --text "VARNEL SEAL SAMPLE 2026" --font "DejaVu Sans" --font-size 36 --layout round \
  --halign center --valign top --color '#FFC00000'
build/bin/varnel info out/seal-round.png
echo "wrote out/seal-round.png"
