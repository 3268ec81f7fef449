#!/usr/bin/env bash
# Builds varnel and runs every test: a g++ build with its tests, the layout
# checks and an install used as a host would, then a clang build with
# AddressSanitizer and UndefinedBehaviorSanitizer, a clang build with
# ThreadSanitizer, a short run of each fuzz target, and the WebAssembly
# build with its node and browser tests. The g++ pass builds and tests the Python
# package too. Set VARNEL_QUICK=1 for the g++ pass only.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

# A build/ configured by hand with another compiler would make CMake throw
# its cache away mid-configure, and with it every option below but the
# compiler: start that folder afresh instead.
if [ -f build/CMakeCache.txt ] &&
   [ "$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' build/CMakeCache.txt)" != "$(command -v g++)" ]; then
  echo "test: build/ was configured with another compiler; configuring it afresh"
  rm -rf build/CMakeCache.txt build/CMakeFiles
fi
# Every option is named, so that whatever configured build/ before leaves
# nothing behind.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNEL_PYTHON=ON \
      -DVARNEL_BUILD_TESTS=ON -DVARNEL_BUILD_BENCH=ON -DVARNEL_BUILD_TOOLS=ON \
      -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure --no-tests=error -j "$jobs" --timeout 600)
bash scripts/check-layout.sh build
bash scripts/check-install.sh build
echo "test: the g++ pass passed"

[ "${VARNEL_QUICK:-0}" = 1 ] && exit 0

# The README's two commands, demo then test, in a scratch clone; the Python
# package installed with pip into a venv.
bash scripts/check-scripts.sh
bash scripts/check-pip.sh

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVARNEL_SANITIZE=ON \
      -DVARNEL_BUILD_BENCH=OFF -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang
cmake --build build-asan -j "$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest --output-on-failure -j "$jobs" --timeout 900)

# ThreadSanitizer: the stress test of one document on many threads among the
# rest. Suppressions cover only system libraries built without it.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNEL_TSAN=ON \
      -DVARNEL_BUILD_BENCH=OFF -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang
cmake --build build-tsan -j "$jobs"
(cd build-tsan && TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/../tests/support/tsan.supp" \
   ctest --output-on-failure -j "$jobs" --timeout 900)

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNEL_FUZZ=ON \
      -DVARNEL_BUILD_TESTS=OFF -DVARNEL_BUILD_BENCH=OFF -DVARNEL_BUILD_TOOLS=OFF \
      -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang
cmake --build build-fuzz -j "$jobs"
for fuzzer in build-fuzz/bin/varnel_fuzz_*; do
  [ -x "$fuzzer" ] || continue
  name=${fuzzer##*/varnel_fuzz_}
  corpus=$(mktemp -d)
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$corpus/"
  echo "fuzz: $name"
  log="$corpus.log"
  "$fuzzer" -max_total_time="${VARNEL_FUZZ_SECONDS:-20}" -rss_limit_mb=4096 -timeout=20 "$corpus" \
      > "$log" 2>&1 || { tail -n 30 "$log"; rm -rf "$corpus" "$log"; exit 1; }
  tail -n 3 "$log"
  # "Done 123456 runs in 20 second(s)": executions per target, for comparison.
  awk -v name="$name" '/^Done [0-9]+ runs in [0-9]+ second/ {
    printf "fuzz: %s: %d executions in %d s (%d per second)\n", name, $2, $5, $2 / ($5 > 0 ? $5 : 1)
  }' "$log"
  rm -rf "$corpus" "$log"
done
# The WebAssembly build (its dependencies cached outside the clone) and its
# tests: the module in node, the viewer page in headless Chromium, both
# against the g++ CLI built first.
bash scripts/test-web.sh

echo "all checks passed"
