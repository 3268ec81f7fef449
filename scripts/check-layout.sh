#!/usr/bin/env bash
# Keeps the layers fenced: who may include what, and what libvarnel exports.
# Usage: check-layout.sh [BUILD_DIR]   (the export check needs a build)
set -uo pipefail
cd "$(dirname "$0")/.."
status=0
fail() { echo "layout: $*" >&2; status=1; }

# Headers of the backing libraries stay inside platform/.
deps='ft2build\.h|freetype/|fontconfig/|cairo|png\.h|jpeglib\.h|gif_lib\.h|zip\.h|zlib\.h|pugixml|openssl/'
if grep -rnE "#include\s*[<\"]($deps)" src include tools 2>/dev/null; then
  fail "a dependency header is included outside platform/"
fi

# src/<area> includes only the public header, the contract, and src/ areas.
while IFS= read -r line; do
  file=${line%%:*}
  inc=$(sed -E 's/.*#include\s*"([^"]+)".*/\1/' <<<"$line")
  case "$inc" in
    varnel/*|platform/*|stamp/*|effects/*|sealsource/*|frontend/*) ;;
    *) [ -e "$(dirname "$file")/$inc" ] || fail "$file includes \"$inc\"" ;;
  esac
done < <(grep -rnE '#include\s*"' src include 2>/dev/null)

# The CLI sees only the public header and the platform's host-facing headers
# (the contract, and the SES model's include/ folder).
while IFS= read -r line; do
  file=${line%%:*}
  inc=$(sed -E 's/.*#include\s*"([^"]+)".*/\1/' <<<"$line")
  case "$inc" in
    varnel/*|platform/*|ses/*) ;;
    *) [ -e "$(dirname "$file")/$inc" ] || fail "$file includes \"$inc\"" ;;
  esac
done < <(grep -rnE '#include\s*"' tools 2>/dev/null)

# Installed, the contract lies under varnel/platform/: its headers reach each
# other by plain name, never through a folder.
if grep -nE '#include\s*"[^"]*/' src/platform/*.h 2>/dev/null; then
  fail "a contract header includes through a folder (write #include \"name.h\")"
fi

# tests/api sees only the public header and host-facing platform headers.
if grep -rnE '#include\s*"(stamp|effects|sealsource|frontend)/' tests/api 2>/dev/null; then
  fail "tests/api reaches library internals"
fi

# libvarnel exports nothing outside namespace varnel.
build=${1:-}
if [ -n "$build" ]; then
  lib=$(ls "$build"/lib/libvarnel.so 2>/dev/null | head -n1)
  if [ -z "$lib" ]; then
    fail "no libvarnel.so in $build/lib"
  else
    stray=$(nm -D --defined-only "$lib" | awk '{print $3}' | c++filt |
            grep -vE '^(varnel::|typeinfo (name )?for varnel::|vtable for varnel::|VTT for varnel::|_init$|_fini$|_edata$|_end$|__bss_start$)' || true)
    if [ -n "$stray" ]; then
      fail "libvarnel exports symbols outside namespace varnel:"
      printf '%s\n' "$stray" | head -n 20 >&2
    fi
  fi
fi
[ $status -eq 0 ] && echo "layout: ok"
exit $status
