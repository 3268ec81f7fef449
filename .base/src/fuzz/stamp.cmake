# Stamp text with arbitrary parameters, on a device and over a seal
# annotation, with the test fonts. Seeds in corpus/stamp/, written by
# make_stamp_seeds.py.
varnel_add_fuzzer(varnel_fuzz_stamp
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/stamp_fuzzer.cpp
  LIBS varnel varnel_ofd varnel_device varnel_font varnel_base)
target_compile_definitions(varnel_fuzz_stamp
  PRIVATE VARNEL_FONT_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures/fonts")
