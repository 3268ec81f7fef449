# The WebAssembly build (scripts/wasm-build.sh, with Debian's emscripten):
# the same library and platform over the same dependencies, built for wasm
# by scripts/wasm-deps.sh into the prefix VARNEL_WASM_DEPS. The native build
# never includes this file.
if(NOT VARNEL_WASM_DEPS OR NOT EXISTS ${VARNEL_WASM_DEPS}/.complete)
  message(FATAL_ERROR "VARNEL_WASM_DEPS must name a prefix built by scripts/wasm-deps.sh")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${VARNEL_WASM_DEPS})
set(ENV{PKG_CONFIG_LIBDIR} ${VARNEL_WASM_DEPS}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
# Natively the dependencies' headers sit in the system folder every target
# sees; the prefix is that folder here.
include_directories(SYSTEM ${VARNEL_WASM_DEPS}/include)
set(OPENSSL_ROOT_DIR ${VARNEL_WASM_DEPS})
set(OPENSSL_USE_STATIC_LIBS TRUE)

# The library reports running out of memory as a failure, which needs
# exceptions that can be caught.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Only the library, the platform and the binding: tests, tools and the
# Python package are native.
foreach(option VARNEL_BUILD_TESTS VARNEL_BUILD_BENCH VARNEL_BUILD_TOOLS VARNEL_PYTHON
               VARNEL_FUZZ VARNEL_SANITIZE VARNEL_TSAN)
  set(${option} OFF CACHE BOOL "" FORCE)
endforeach()

# What static linking of the platform needs beyond each library's own
# pkg-config answer (their private dependencies).
add_library(varnel_wasm_deps INTERFACE)
foreach(lib cairo pixman-1 freetype png16 tiff jpeg gif jbig2dec deflate zip pugixml crypto z)
  target_link_libraries(varnel_wasm_deps INTERFACE ${VARNEL_WASM_DEPS}/lib/lib${lib}.a)
endforeach()
