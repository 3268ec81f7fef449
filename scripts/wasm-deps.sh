#!/usr/bin/env bash
# Builds the libraries that the WebAssembly build links, from Debian's own
# source packages (apt-get source; scripts/install-deps.sh adds the source
# entry of the same archive) with Debian's emscripten, into a prefix cached
# outside the clone and keyed by the packages' versions, the compiler's and
# this script's: a machine builds them once. Prints the prefix on its last
# line. VARNEL_WASM_CACHE moves the cache (default ~/.cache/varnel-wasm).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wasm-env.sh"

packages=(zlib libpng1.6 libjpeg-turbo giflib tiff jbig2dec libdeflate freetype pixman cairo libzip pugixml
          openssl)
jobs=${VARNEL_WASM_JOBS:-$(nproc)}
cache=${VARNEL_WASM_CACHE:-$HOME/.cache/varnel-wasm}
mkdir -p "$cache"

dsc_of() {  # the .dsc file name apt would fetch: it carries the version
  apt-get source --print-uris "$1" 2>/dev/null | awk '$2 ~ /\.dsc$/ {print $2; exit}'
}
versions=""
declare -A dsc_files
for p in "${packages[@]}"; do
  dsc=$(dsc_of "$p")
  dsc_files[$p]=$dsc
  [ -n "$dsc" ] || { echo "wasm-deps: no source package $p (is the deb-src entry there? run scripts/install-deps.sh)" >&2; exit 1; }
  versions+="$dsc "
done
# Bump when a build step below changes what it makes.
recipe=3
key=$( { echo "$versions"; emcc --version | head -1; echo "recipe $recipe"; } | sha256sum | cut -c1-16)
prefix=$cache/$key
if [ -f "$prefix/.complete" ]; then echo "$prefix"; exit 0; fi

# One builder at a time per key; a second one waits and then finds it done.
exec 9>"$cache/$key.lock"
flock 9
if [ -f "$prefix/.complete" ]; then echo "$prefix"; exit 0; fi

# An interrupted build resumes: each step that finished left a stamp.
work=$cache/$key.work
mkdir -p "$work" "$prefix/lib/pkgconfig" "$prefix/include"
cd "$work"
for p in "${packages[@]}"; do
  [ -e "$work/.fetched-$p" ] && continue
  if ! apt-get source -qq "$p" >"$work/apt-$p.log" 2>&1; then
    # The archive may lack a Debian diff (seen for pixman's .diff.gz): then
    # the package's own orig tarball, checked against the .dsc, unpatched.
    dsc=${dsc_files[$p]}
    orig=$(awk '/^Checksums-Sha256:/ {f=1; next} /^[^ ]/ {f=0} f && $3 ~ /\.orig\.tar\./ {print $1 "  " $3}' "$dsc" | head -1)
    [ -n "$orig" ] || { cat "$work/apt-$p.log" >&2; exit 1; }
    echo "$orig" | sha256sum -c --quiet >&2 || exit 1
    tar xf "${orig##* }"
    echo "wasm-deps: $p: Debian diff unavailable, built from the orig tarball of $dsc" >&2
  fi
  touch "$work/.fetched-$p"
done
src() { find "$work" -maxdepth 1 -type d -name "$1-*" | head -1; }

export CFLAGS="-O2 -ffp-contract=off"
export CXXFLAGS="-O2 -ffp-contract=off"
export EM_PKG_CONFIG_PATH=$prefix/lib/pkgconfig
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig
cmake_dep() {  # DIR ARGS...: a CMake project, static, into the prefix
  local dir=$1; shift
  emcmake cmake -S "$dir" -B "$dir/wasm-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node);--no-experimental-fetch" \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a" "$@" >&2
  cmake --build "$dir/wasm-build" -j "$jobs" ${VARNEL_TARGET:+--target "$VARNEL_TARGET"} >&2
  [ -n "${VARNEL_NO_INSTALL:-}" ] || cmake --install "$dir/wasm-build" >&2
}
step() {  # NAME: false when the step is done already
  [ -n "${stepping:-}" ] && touch "$work/.built-$stepping"
  stepping=$1
  [ -e "$work/.built-$1" ] && return 1
  echo "wasm-deps: building $1" >&2
}

if step zlib; then
(cd "$(src zlib)" && emconfigure ./configure --static --prefix="$prefix" >&2 &&
 emmake make -j "$jobs" libz.a >&2 && emmake make install >&2)

fi
if step libpng; then
cmake_dep "$(src libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DSKIP_INSTALL_PROGRAMS=ON

fi
if step libjpeg-turbo; then  # the library alone: its tools would each be linked for wasm
dir=$(src libjpeg-turbo)
VARNEL_TARGET=jpeg-static VARNEL_NO_INSTALL=1 cmake_dep "$dir" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
  -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
cp "$dir/wasm-build/libjpeg.a" "$prefix/lib/"
cp "$dir/wasm-build/jconfig.h" "$dir/jpeglib.h" "$dir/jmorecfg.h" "$dir/jerror.h" "$prefix/include/"

fi
if step giflib; then  # its Makefile builds a shared library too; the archive alone is wanted
(cd "$(src giflib)" &&
 for f in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray quantize; do
   emcc $CFLAGS -c "$f.c" -o "$f.o"
 done && emar rcs "$prefix/lib/libgif.a" ./*.o && cp gif_lib.h "$prefix/include/")

fi
if step tiff; then
cmake_dep "$(src tiff)" -Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF -Dtiff-docs=OFF \
  -Dcxx=OFF -Djbig=OFF -Dlzma=OFF -Dzstd=OFF -Dwebp=OFF -Dlerc=OFF -Dlibdeflate=OFF -Dpixarlog=ON \
  -Djpeg=ON -DJPEG_INCLUDE_DIR="$prefix/include" -DJPEG_LIBRARY="$prefix/lib/libjpeg.a" \
  -DCMAKE_INSTALL_LIBDIR=lib

fi
if step jbig2dec; then  # the library's sources as its Makefile.unix lists them
(cd "$(src jbig2dec)" &&
 for f in jbig2_arith jbig2_arith_int jbig2_arith_iaid jbig2_huffman jbig2_hufftab jbig2_segment \
          jbig2_page jbig2_symbol_dict jbig2_text jbig2_halftone jbig2_generic jbig2_refinement \
          jbig2_mmr jbig2_image jbig2; do
   emcc $CFLAGS -c "$f.c" -o "$f.o"
 done && emar rcs "$prefix/lib/libjbig2dec.a" jbig2*.o && cp jbig2.h "$prefix/include/")
version=$(basename "$(src jbig2dec)"); version=${version#jbig2dec-}
cat >"$prefix/lib/pkgconfig/jbig2dec.pc" <<EOF
prefix=$prefix
Name: jbig2dec
Description: JBIG2 decoder library
Version: $version
Libs: -L\${prefix}/lib -ljbig2dec
Cflags: -I\${prefix}/include
EOF

fi
if step libdeflate; then  # its Makefile's static library
dir=$(src libdeflate)
(cd "$dir" && emmake make -j "$jobs" CC=emcc AR=emar "CFLAGS=$CFLAGS" libdeflate.a >&2 &&
 cp libdeflate.a "$prefix/lib/" && cp libdeflate.h "$prefix/include/")
version=$(basename "$dir"); version=${version#libdeflate-}
cat >"$prefix/lib/pkgconfig/libdeflate.pc" <<PC
prefix=$prefix
Name: libdeflate
Description: Fast implementation of DEFLATE, zlib, and gzip
Version: $version
Libs: -L\${prefix}/lib -ldeflate
Cflags: -I\${prefix}/include
PC
fi
if step freetype; then
cmake_dep "$(src freetype)" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON -DCMAKE_INSTALL_LIBDIR=lib

fi
if step pixman; then
(cd "$(src pixman)" && emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$prefix" --disable-shared --enable-static \
   --disable-openmp --disable-loongson-mmi --disable-mmx --disable-sse2 --disable-ssse3 --disable-vmx \
   --disable-arm-simd --disable-arm-neon --disable-arm-a64-neon --disable-arm-iwmmxt --disable-mips-dspr2 \
   --disable-gtk --disable-libpng --disable-timers >&2 &&
 emmake make -j "$jobs" -C pixman >&2 && emmake make -C pixman install >&2 && emmake make install-pkgconfigDATA >&2)

fi
if step cairo; then  # image, PDF and SVG surfaces, FreeType fonts without fontconfig
# Its config.sub predates wasm: Debian's own builds refresh it from
# autotools-dev the same way (dh_update_autotools_config).
dir=$(src cairo)
cp /usr/share/misc/config.sub /usr/share/misc/config.guess "$dir/build/"
# WebAssembly traps on a call through a pointer of another function type,
# which cairo's curve flattening makes (harmless natively).
patch -d "$dir" -p1 --forward -s <"$here/wasm-patches/cairo-spline-callbacks.patch" >&2
# Debian's patches touch Makefile.am and configure.ac for its shared build
# (perf tools, exported symbols, maintainer mode), nothing the static
# library needs: the generated files are kept rather than remade.
(cd "$dir" && find . -type f -exec touch -d '2000-01-01' {} + &&
 touch aclocal.m4 configure config.h.in && find . -name Makefile.in -exec touch {} +)
# wasm is little-endian; the configure check cannot tell from a wasm object.
# One thread: the build has no threads, so no mutexes either.
(cd "$dir" && ax_cv_c_float_words_bigendian=no CFLAGS="$CFLAGS -DCAIRO_NO_MUTEX=1" \
   CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$prefix" \
   --disable-shared --enable-static \
   --disable-xlib --disable-xlib-xrender --disable-xcb --disable-xlib-xcb --disable-xcb-shm \
   --disable-qt --disable-quartz --disable-win32 --disable-os2 --disable-beos --disable-drm \
   --disable-gl --disable-glesv2 --disable-glesv3 --disable-cogl --disable-directfb --disable-vg \
   --disable-egl --disable-glx --disable-wgl --disable-script --enable-ft --disable-fc \
   --disable-ps --enable-pdf --enable-svg --disable-tee --disable-xml --disable-interpreter \
   --disable-gobject --disable-trace --disable-valgrind --disable-symbol-lookup --disable-pthread \
   --enable-png >&2)
(cd "$dir/src" && emmake make -j "$jobs" libcairo.la >&2 &&
 emmake make install-libLTLIBRARIES install-cairoincludeHEADERS install-nodist_cairoincludeHEADERS >&2)
(cd "$dir/src" && emmake make install-pkgconfigDATA >&2)

fi
if step libzip; then
cmake_dep "$(src libzip)" -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_GNUTLS=OFF \
  -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_WINDOWS_CRYPTO=OFF \
  -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF -DCMAKE_INSTALL_LIBDIR=lib

fi
if step pugixml; then
cmake_dep "$(src pugixml)" -DPUGIXML_BUILD_TESTS=OFF -DCMAKE_INSTALL_LIBDIR=lib

fi
if step openssl; then  # libcrypto alone: digests and signature checks
(cd "$(src openssl)" && emconfigure ./Configure linux-generic32 --prefix="$prefix" --libdir=lib \
   no-shared no-asm no-threads no-tests no-engine no-dso no-sock no-afalgeng no-async no-ui-console \
   no-secure-memory no-stdio-dummy 2>/dev/null >&2 ||
 emconfigure ./Configure linux-generic32 --prefix="$prefix" --libdir=lib \
   no-shared no-asm no-threads no-tests no-engine no-dso no-sock no-afalgeng no-async no-ui-console \
   no-secure-memory >&2) 
(cd "$(src openssl)" && sed -i 's/^CROSS_COMPILE=.*/CROSS_COMPILE=/' Makefile &&
 emmake make -j "$jobs" build_generated >&2 && emmake make -j "$jobs" libcrypto.a >&2 &&
 cp libcrypto.a "$prefix/lib/" && mkdir -p "$prefix/include/openssl" &&
 cp include/openssl/*.h "$prefix/include/openssl/")

fi
echo "wasm-deps: built into $prefix" >&2
rm -rf "$work"
echo "$versions" >"$prefix/VERSIONS"
touch "$prefix/.complete"
echo "$prefix"
