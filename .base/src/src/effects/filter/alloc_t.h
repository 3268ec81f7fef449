#ifndef VARNEL_EFFECTS_FILTER_ALLOC_T_H_
#define VARNEL_EFFECTS_FILTER_ALLOC_T_H_

#include <cstddef>
#include <cstdlib>

namespace filter {

// Allocation policy of the filter buffers: the runtime's malloc and free.
struct alloc_t {
  // Null when memory is exhausted.
  static void* allocate(std::size_t bytes) { return std::malloc(bytes); }
  // Accepts null.
  static void release(void* block) { std::free(block); }
};

}  // namespace filter

#endif  // VARNEL_EFFECTS_FILTER_ALLOC_T_H_
