# The DER reader and the SES model (seals, signed values, signedData) with
# the reference plug-in's picture requests; seeds in corpus/ses/.
varnel_add_fuzzer(varnel_fuzz_ses
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ses_fuzzer.cpp
  LIBS varnel_oes varnel_ses)
