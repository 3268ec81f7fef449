# Raster decoding (PNG, JPEG, GIF, BMP, TIFF); seeds in corpus/decode/.
varnel_add_fuzzer(varnel_fuzz_decode
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/decode_fuzzer.cpp
  LIBS varnel_imaging)
