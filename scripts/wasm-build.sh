#!/usr/bin/env bash
# The WebAssembly build: the dependencies (scripts/wasm-deps.sh, cached),
# then the library, the platform and the binding with Debian's emscripten
# into build-wasm/, and the page with its fonts into build-wasm/site/.
# Prints the site folder on its last line.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/wasm-env.sh
deps=$(bash scripts/wasm-deps.sh | tail -n 1)
jobs=${VARNEL_WASM_JOBS:-$(nproc)}
# CMake keeps what it found of the dependencies: other ones, another build.
if [ "$(cat build-wasm/.deps 2>/dev/null)" != "$deps" ]; then
  rm -rf build-wasm
  mkdir -p build-wasm
  echo "$deps" >build-wasm/.deps
fi
emcmake cmake -S . -B build-wasm -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARNEL_WASM_DEPS="$deps" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node);--no-experimental-fetch" -Wno-dev >&2
cmake --build build-wasm -j "$jobs" --target varnel_wasm >&2
site=build-wasm/site
rm -rf "$site"
mkdir -p "$site"
cp web/*.html web/*.js web/*.css web/*.d.ts "$site/"
cp build-wasm/web/varnel_wasm.js build-wasm/web/varnel_wasm.wasm "$site/"
bash scripts/wasm-fonts.sh "$site"
echo "$PWD/$site"
