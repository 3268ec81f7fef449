# Sourced by the WebAssembly scripts. Debian's emcc runs its JavaScript tools
# with the first node on PATH, which finds Debian's acorn only through
# NODE_PATH; what this emscripten emits needs node's own fetch turned off.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
VARNEL_NODE=(node --no-experimental-fetch)
command -v emcc >/dev/null || { echo "emcc not found: run scripts/install-deps.sh" >&2; exit 1; }
