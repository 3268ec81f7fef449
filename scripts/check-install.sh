#!/usr/bin/env bash
# Installs a build into a scratch prefix and uses it as a host would: every
# installed header compiles alone with only -I<prefix>/include, every shared
# library has a versioned SONAME, examples/consumer builds with CMake
# (find_package) and with a plain pkg-config line and runs, and the README's
# library snippet compiles and runs as printed, and so does every C++ block
# of the host guide; the man pages and the bash completion are there.
# Usage: check-install.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: check-install.sh BUILD_DIR}
cxx=${CXX:-g++}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
status=0
fail() { echo "install: $*" >&2; status=1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
pc=$(find "$prefix" -name varnel.pc | head -n1)
[ -n "$pc" ] || { echo "install: no varnel.pc installed" >&2; exit 1; }
libdir=$(dirname "$(dirname "$pc")")

while IFS= read -r header; do
  "$cxx" -std=c++17 -Wall -Wextra -pedantic -Werror -fsyntax-only -x c++ \
         -I"$prefix/include" "$header" 2>"$work/header.log" ||
    { fail "${header#"$prefix"/} does not compile alone"; cat "$work/header.log" >&2; }
done < <(find "$prefix/include" -name '*.h' | sort)

for lib in "$libdir"/lib*.so; do
  soname=$(readelf -d "$lib" | sed -nE 's/.*\(SONAME\).*\[(.*)\]/\1/p')
  [[ "$soname" =~ ^lib[a-z_]+\.so\.[0-9]+$ ]] || fail "${lib##*/} has SONAME '${soname}'"
done

for page in "$prefix"/share/man/man1/varnel.1 "$prefix"/share/man/man1/varnel-seal.1 \
            "$prefix"/share/bash-completion/completions/varnel; do
  [ -s "$page" ] || fail "${page#"$prefix"/} is not installed"
done

seal=examples/seal.png
cmake -S examples/consumer -B "$work/cmake" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/cmake" >/dev/null
"$work/cmake/seal_stamp" "$seal" "$work/cmake.png" >/dev/null || fail "the CMake consumer fails"

export PKG_CONFIG_PATH="$libdir/pkgconfig"
export LD_LIBRARY_PATH="$libdir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
# shellcheck disable=SC2046  # pkg-config's words are meant to split
"$cxx" -std=c++17 examples/consumer/main.cpp $(pkg-config --cflags --libs varnel) \
       -o "$work/pc_consumer" || fail "the pkg-config consumer does not build"
[ -x "$work/pc_consumer" ] && { "$work/pc_consumer" "$seal" "$work/pc.png" >/dev/null ||
                                fail "the pkg-config consumer fails"; }

# The page host: page 1 with its seals and every signature's state, over the
# host layer, linked through the one documented target and through pkg-config.
doc=tests/fixtures/sign/tampered-page.ofd
cmake -S examples/page_host -B "$work/page_host" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/page_host" >/dev/null || fail "the CMake page host does not build"
# shellcheck disable=SC2046
"$cxx" -std=c++17 -Wall -Wextra -Werror examples/page_host/main.cpp \
       $(pkg-config --cflags --libs varnel) -o "$work/pc_page_host" ||
  fail "the pkg-config page host does not build"
for host in "$work/page_host/page_host" "$work/pc_page_host"; do
  [ -x "$host" ] || continue
  if ! "$host" "$doc" "$work/page.png" >"$work/page_host.out" 2>&1; then
    fail "${host##*/} fails: $(cat "$work/page_host.out")"
  elif ! grep -qx 'signature .*: modified' "$work/page_host.out" ||
       [ "$(head -c 4 "$work/page.png" | od -An -c | tr -d ' ')" != "211PNG" ]; then
    fail "${host##*/} says: $(cat "$work/page_host.out")"
  fi
  rm -f "$work/page.png"
done

for file in share/doc/varnel/api/index.html share/doc/varnel/hosts.md include/varnel/version.h \
            include/varnel/host.h include/varnel/platform/ca_glyphoutline.h; do
  [ -s "$prefix/$file" ] || fail "$file is not installed"
done

# The first C++ block of the README, exactly as printed.
awk '/^```cpp$/ {on = 1; next} on && /^```$/ {exit} on' README.md >"$work/snippet.cpp"
if [ ! -s "$work/snippet.cpp" ]; then
  fail "README.md has no C++ snippet"
else
  # shellcheck disable=SC2046
  "$cxx" -std=c++17 -Wall -Wextra "$work/snippet.cpp" $(pkg-config --cflags --libs varnel) \
         -o "$work/snippet" || fail "the README snippet does not build"
  [ -x "$work/snippet" ] && { "$work/snippet" "$seal" >/dev/null ||
                              fail "the README snippet fails"; }
fi

# Every C++ block of the installed host guide compiles as printed.
awk -v dir="$work" '/^```cpp$/ {n++; on = 1; next} on && /^```$/ {on = 0; next}
                    on {print > (dir "/guide-" n ".cpp")}' "$prefix/share/doc/varnel/hosts.md"
for snippet in "$work"/guide-*.cpp; do
  [ -e "$snippet" ] || { fail "hosts.md has no C++ block"; break; }
  "$cxx" -std=c++17 -Wall -Wextra -fsyntax-only -I"$prefix/include" "$snippet" \
         2>"$work/guide.log" ||
    { fail "block ${snippet##*guide-} of hosts.md does not compile"; cat "$work/guide.log" >&2; }
done

[ $status -eq 0 ] && echo "install: ok"
exit $status
