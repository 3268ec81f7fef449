#!/usr/bin/env bash
# Builds the varnel CLI and turns the shipped sample seal into a finished
# picture with round stamp text: out/seal-round.png.
# It builds in build-demo/, its own folder: build/ belongs to scripts/test.sh,
# whose options and compiler a demo configure would otherwise overturn.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-demo -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNEL_BUILD_TESTS=OFF -DVARNEL_BUILD_BENCH=OFF
cmake --build build-demo -j "$(nproc)" --target varnel_cli
mkdir -p out
# The sample's ring spans radii 214-229 of the 472-pixel picture and its
# own lettering ends at about 193: a 20-pixel em with the ellipse drawn in by
# 25 pixels puts the baselines at radius 198 and the capitals' tops at 212,
# between the two.
build-demo/bin/varnel seal examples/seal-round.ofd -o out/seal-round.png \
  --text "VARNEL ELECTRONIC SEAL · SAMPLE 2026 · " --font "DejaVu Sans" --font-size 20 \
  --bold --layout round --halign center --valign top --offset 25,25 --color '#FF1F3A93'
build-demo/bin/varnel info out/seal-round.png
echo "wrote out/seal-round.png"
