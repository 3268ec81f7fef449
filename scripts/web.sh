#!/usr/bin/env bash
# Builds the web viewer (scripts/wasm-build.sh) and serves it on
# 127.0.0.1 only; PORT picks the port (default 8000).
set -euo pipefail
cd "$(dirname "$0")/.."
site=$(bash scripts/wasm-build.sh | tail -n 1)
port=${PORT:-8000}
echo "varnel viewer: http://127.0.0.1:$port/index.html (open a file, or ?file=URL&dpi=N)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
