#!/usr/bin/env bash
# Runs the README's two commands in their printed order, scripts/demo.sh then
# VARNEL_QUICK=1 scripts/test.sh, in a scratch clone of the committed tree,
# and fails unless the test run was whole: the intended build type, the
# Python package built and its tests run, every test passed and none of the
# g++ pass's checks left out.
# Usage: check-scripts.sh [SCRATCH_DIR]   (default: build-scripts/ here, so
# that ccache's base folder covers the clone)
set -euo pipefail
cd "$(dirname "$0")/.."
scratch=${1:-$PWD/build-scripts}
rm -rf "$scratch"
mkdir -p "$scratch"
git clone -q --no-hardlinks "$PWD" "$scratch/varnel"
# The public samples sit beside a checkout; the clone gets the same view.
[ -e ../shared ] && ln -s "$(readlink -f ../shared)" "$scratch/shared"
status=0
fail() { echo "scripts: $*" >&2; status=1; }

log=$scratch/run.log
(cd "$scratch/varnel" && bash scripts/demo.sh && VARNEL_QUICK=1 bash scripts/test.sh) >"$log" 2>&1 ||
  { tail -n 40 "$log" >&2; fail "demo then test failed"; exit 1; }

cache=$scratch/varnel/build/CMakeCache.txt
grep -qx 'CMAKE_BUILD_TYPE:STRING=RelWithDebInfo' "$cache" || fail "the test build is not RelWithDebInfo"
grep -qx 'VARNEL_PYTHON:BOOL=ON' "$cache" || fail "the test build has no Python package"
[ -s "$scratch/varnel/out/seal-round.png" ] || fail "the demo wrote no out/seal-round.png"
grep -qE 'Test +#[0-9]+: python_tests .* Passed' "$log" || fail "the Python tests did not run"
grep -q '100% tests passed' "$log" || fail "not every test passed"
grep -qE 'tests? (were|was) not run|\*\*\*Skipped|Not Run' "$log" && fail "tests were left out"
for mark in 'layout: ok' 'install: ok' 'test: the g++ pass passed'; do
  grep -qxF "$mark" "$log" || fail "the run has no '$mark'"
done
[ $status -eq 0 ] && { echo "scripts: ok"; rm -rf "$scratch"; }
exit $status
