# Rendering OFD pages through the progressive renderer, writing them as PNG
# (against the earlier libpng writer and libpng's defaults), and `varnel page`
# as a whole process.
varnel_add_bench(varnel_bench_ofd
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ofd_bench.cpp
  LIBS varnel_host varnel_headers varnel_ofd varnel_render varnel_device varnel_imaging
       varnel_font varnel_base PNG::PNG ZLIB::ZLIB)
if(TARGET varnel_cli)
  target_compile_definitions(varnel_bench_ofd PRIVATE VARNEL_CLI="$<TARGET_FILE:varnel_cli>")
  add_dependencies(varnel_bench_ofd varnel_cli)
endif()
