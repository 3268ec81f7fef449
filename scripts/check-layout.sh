#!/usr/bin/env bash
# Keeps the layers fenced: who may include what, and what libvarnel exports.
# Usage: check-layout.sh [BUILD_DIR]   (the export check needs a build)
set -uo pipefail
cd "$(dirname "$0")/.."
status=0
fail() { echo "layout: $*" >&2; status=1; }

# Headers of the backing libraries stay inside platform/.
deps='ft2build\.h|freetype/|fontconfig/|cairo|png\.h|spng\.h|jpeglib\.h|gif_lib\.h|tiff|jbig2|zip\.h|zlib\.h|libdeflate|pugixml|openssl/|pybind11|Python\.h'
if grep -rnE "#include\s*[<\"]($deps)" src include tools wasm 2>/dev/null; then
  fail "a dependency header is included outside platform/"
fi

# The library (src/, include/) is standard C++ over the contract: any other
# system header is a dependency in disguise.
std_headers=' algorithm any array atomic bitset cassert cctype cerrno cfloat charconv chrono
  cinttypes climits clocale cmath codecvt complex condition_variable csetjmp csignal cstdarg
  cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque exception
  execution filesystem forward_list fstream functional future initializer_list iomanip ios
  iosfwd iostream istream iterator limits list locale map memory memory_resource mutex new
  numeric optional ostream queue random ratio regex scoped_allocator set shared_mutex sstream
  stack stdexcept streambuf string string_view system_error thread tuple type_traits typeindex
  typeinfo unordered_map unordered_set utility valarray variant vector
  immintrin.h emmintrin.h xmmintrin.h pmmintrin.h tmmintrin.h smmintrin.h nmmintrin.h cpuid.h '
std_list=" $(echo $std_headers) "
while IFS= read -r line; do
  header=$(sed -E 's/.*#include\s*<([^>]+)>.*/\1/' <<<"$line")
  [[ "$std_list" == *" $header "* ]] ||
    fail "${line%%:*} includes <$header>, which is not the standard library"
done < <(grep -rnE '#include\s*<' src include 2>/dev/null)

# src/<area> includes itself, the public header, the contract and the areas
# it builds on, nothing else.
declare -A src_uses=(
  [stamp]="varnel platform"
  [effects]="platform"
  [sealsource]="varnel platform frontend"
  [frontend]="varnel platform stamp effects sealsource"
  [platform]=""
)
while IFS= read -r line; do
  file=${line%%:*}
  inc=$(sed -E 's/.*#include\s*"([^"]+)".*/\1/' <<<"$line")
  area=${file#src/}
  area=${area%%/*}
  [[ "$file" == include/* ]] && area=varnel
  [ -e "$(dirname "$file")/$inc" ] && continue
  target=${inc%%/*}
  [[ "$inc" == */* ]] || { fail "$file includes \"$inc\""; continue; }
  [ "$target" = "$area" ] && continue
  if [ "$area" = varnel ]; then
    [ "$target" = platform ] || fail "$file includes \"$inc\": the public headers see the contract only"
  elif [ -z "${src_uses[$area]+set}" ]; then
    fail "$file: src/$area is not in check-layout.sh's table of what each area uses"
  elif [[ " ${src_uses[$area]} " != *" $target "* ]]; then
    fail "$file includes \"$inc\": src/$area does not build on $target"
  fi
done < <(grep -rnE '#include\s*"' src include 2>/dev/null)

# What each platform area declares for the others: the headers after PUBLIC
# in its varnel_area_headers (its whole folder when it lists none). An area
# that links <target>_internals in its CMakeLists sees the whole folder, in
# plain view.
declare -A declared=()
for listing in platform/*/CMakeLists.txt; do
  owner=$(basename "$(dirname "$listing")")
  call=$(tr '\n' ' ' <"$listing" | grep -oE 'varnel_area_headers\([^)]*\)' | head -n1)
  if [[ "$call" == *" PUBLIC "* ]]; then
    headers=${call#* PUBLIC }
    declared[$owner]=" $(echo ${headers%)}) "
  fi
done

# A declared header stands on declared headers alone: none of its own area's
# others, and no dependency's (pugixml, FreeType, ...), reach other areas
# through it.
for owner in "${!declared[@]}"; do
  for header in ${declared[$owner]}; do
    path=platform/$owner/$header
    [ -f "$path" ] || { fail "platform/$owner declares $header, which is not there"; continue; }
    while IFS= read -r inc; do
      [[ "$inc" == "$owner/"* ]] || continue
      [[ "${declared[$owner]}" == *" ${inc#*/} "* ]] ||
        fail "$path includes \"$inc\", which platform/$owner does not declare for other areas"
    done < <(sed -nE 's/^#include\s*"([^"]+)".*/\1/p' "$path")
    if grep -nE "#include\s*[<\"]($deps)" "$path" >/dev/null; then
      fail "$path is declared for other areas and includes a dependency's header"
    fi
  done
done

# Each platform area sees the contract, its own headers and those of the
# areas it builds on (as in its CMake target), nothing else.
declare -A platform_uses=(
  [base]="" [imaging]="" [font]="base" [device]="font" [ofd]="base font" [render]="base ofd"
  [ses]="" [oes]="ses" [sign]="base ofd ses" [invoice]="" [host]="ses varnel"
)
while IFS= read -r line; do
  file=${line%%:*}
  inc=$(sed -E 's/.*#include\s*"([^"]+)".*/\1/' <<<"$line")
  area=${file#platform/}
  area=${area%%/*}
  [[ "$inc" == */* ]] || continue
  target=${inc%%/*}
  [ "$target" = platform ] || [ "$target" = "$area" ] && continue
  [ -e "$(dirname "$file")/$inc" ] && continue
  if [ -z "${platform_uses[$area]+set}" ]; then
    fail "$file: platform/$area is not in check-layout.sh's table of what each area uses"
  elif [[ " ${platform_uses[$area]} " != *" $target "* ]]; then
    fail "$file includes \"$inc\": platform/$area does not build on platform/$target"
  elif [ -n "${declared[$target]+set}" ] && [[ "${declared[$target]}" != *" ${inc#*/} "* ]] &&
       ! grep -q "varnel_${target}_internals" "platform/$area/CMakeLists.txt" 2>/dev/null; then
    fail "$file includes \"$inc\", which platform/$target does not declare for other areas"
  fi
done < <(grep -rnE '#include\s*"' platform --include=*.h --include=*.cpp --include=*.inc 2>/dev/null)

# The CLI and the browser binding see only the public headers with the host
# layer, and the contract's types: the pipeline below them is the host layer's.
while IFS= read -r line; do
  file=${line%%:*}
  inc=$(sed -E 's/.*#include\s*"([^"]+)".*/\1/' <<<"$line")
  case "$inc" in
    varnel/*|platform/*) ;;
    *) [ -e "$(dirname "$file")/$inc" ] || fail "$file includes \"$inc\"" ;;
  esac
done < <(grep -rnE '#include\s*"' tools wasm 2>/dev/null)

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
