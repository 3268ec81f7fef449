# One signed document's pages on several threads, beside a pure-compute control.
varnel_add_bench(varnel_bench_threads
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/threads_bench.cpp
  LIBS varnel_host Threads::Threads)
