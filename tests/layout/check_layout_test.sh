#!/usr/bin/env bash
# The layout check on a scratch copy of the tree: clean, it passes; with each
# forbidden include injected, it fails and names it.
set -uo pipefail
source_dir=${1:?usage: check_layout_test.sh SOURCE_DIR}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0

copy() {
  rm -rf "$scratch/tree"
  mkdir -p "$scratch/tree/tests"
  cp -r "$source_dir"/{src,include,tools,platform,scripts} "$scratch/tree/"
  cp -r "$source_dir/tests/api" "$scratch/tree/tests/"
}

first() { find "$scratch/tree/$1" -maxdepth 1 -name "$2" | sort | head -n1; }

# expect_failure NAME FILE LINE MESSAGE: LINE appended to FILE makes the check
# fail with MESSAGE in its output.
expect_failure() {
  local name=$1 file=$2 line=$3 message=$4 output
  copy
  file=$(first "$(dirname "$file")" "$(basename "$file")")
  [ -n "$file" ] || { echo "FAIL $name: nothing to inject into"; status=1; return; }
  printf '%s\n' "$line" >>"$file"
  if output=$(bash "$scratch/tree/scripts/check-layout.sh" 2>&1); then
    echo "FAIL $name: the check passed with $line in ${file#"$scratch"/tree/}"
    status=1
  elif [[ "$output" != *"$message"* ]]; then
    echo "FAIL $name: the check failed without saying '$message':"
    echo "$output"
    status=1
  else
    echo "ok   $name"
  fi
}

copy
if output=$(bash "$scratch/tree/scripts/check-layout.sh" 2>&1); then
  echo "ok   clean tree"
else
  echo "FAIL clean tree: $output"
  status=1
fi

stamp_header=$(cd "$source_dir/src" && find stamp -maxdepth 1 -name '*.h' | sort | head -n1)
expect_failure "codec header in the library" "src/stamp/*.cpp" '#include <tiffio.h>' \
  "is not the standard library"
expect_failure "effects reaching into stamp" "src/effects/*.cpp" "#include \"$stamp_header\"" \
  "src/effects does not build on stamp"
expect_failure "font reaching into the OFD model" "platform/font/*.cpp" \
  '#include "ofd/cofd_page_impl.h"' "platform/font does not build on platform/ofd"
expect_failure "renderer reaching the model's XML" "platform/render/*.cpp" \
  '#include "ofd/ofd_xml.h"' "which platform/ofd does not declare for other areas"
expect_failure "device reaching an undeclared font header" "platform/device/*.cpp" \
  '#include "font/font_resolver.h"' "which platform/font does not declare for other areas"
expect_failure "XML in a header the renderer sees" "platform/ofd/ofd_color.h" \
  '#include <pugixml.hpp>' "is declared for other areas and includes a dependency's header"
expect_failure "contract header through a folder" "src/platform/cca_dib.h" \
  '#include "platform/cca_geometry.h"' "a contract header includes through a folder"
exit $status
