#ifndef VARNEL_PLATFORM_CA_OBJECT_H_
#define VARNEL_PLATFORM_CA_OBJECT_H_

#include <cstddef>
#include <new>

#include "ca_export.h"

// Every platform object is allocated through these operators, so that the
// platform (and its tests) see each allocation and release.
class CA_EXPORT CCA_Object {
 public:
  // Throws std::bad_alloc when memory is exhausted.
  static void* operator new(std::size_t size);
  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
  static void* operator new[](std::size_t size);
  // All accept null.
  static void operator delete(void* block) noexcept;
  static void operator delete(void* block, const std::nothrow_t&) noexcept;
  static void operator delete[](void* block) noexcept;
};

// Raw blocks of the platform allocation. Alloc and Realloc return null on
// failure (Realloc then leaves the old block untouched); Free accepts null.
CA_EXPORT void* CA_AllocMemory(std::size_t size);
CA_EXPORT void* CA_ReallocMemory(void* block, std::size_t size);
CA_EXPORT void CA_FreeMemory(void* block);

// Live blocks of the platform allocation (objects and raw blocks together).
// Tests use it to find leaks.
CA_EXPORT long CA_GetLiveAllocationCount();

// Test hook: after `count` more successful allocations every further one
// fails, until called again with a negative count (the default: never fail).
CA_EXPORT void CA_SetAllocationFailAfter(long count);

#endif  // VARNEL_PLATFORM_CA_OBJECT_H_
