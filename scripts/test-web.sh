#!/usr/bin/env bash
# The WebAssembly build and its tests: the module's calls in node, then the
# viewer page in headless Chromium, each against the native CLI of build/
# (scripts/test.sh builds it first).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/wasm-env.sh
[ -x build/bin/varnel ] || { echo "test-web: no native build/bin/varnel" >&2; exit 1; }
site=$(bash scripts/wasm-build.sh | tail -n 1)
export VARNEL_SITE=$site
"${VARNEL_NODE[@]}" --test tests/web/core.test.mjs
# playwright-core needs node's fetch; this test runs no emscripten output.
node --test tests/web/browser.test.mjs
