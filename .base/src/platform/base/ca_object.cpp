/*
 * Wraps malloc, realloc and free with a count of live blocks and a switch that makes allocations
 * fail on demand. The operators of CCA_Object go through the same functions, so objects are
 * counted and can be made to fail as well. A block from here must go back through CA_FreeMemory,
 * or the count drifts.
 */
#include "platform/ca_object.h"

#include <atomic>
#include <cstdlib>

namespace {

std::atomic<long> g_live_blocks{0};
// Negative: never fail. Otherwise the number of allocations still allowed.
std::atomic<long> g_fail_after{-1};

// True when the test hook lets one more allocation succeed.
bool TakeAllowance() {
  long left = g_fail_after.load(std::memory_order_relaxed);
  // A failed exchange reloads left, so threads racing for the last allowance cannot both get it.
  // After a count of 2, two requests pass and later ones fail until the hook is set again.
  while (left >= 0) {
    if (left == 0) return false;
    if (g_fail_after.compare_exchange_weak(left, left - 1, std::memory_order_relaxed)) return true;
  }
  return true;
}

// malloc(0) may return null; a zero-size request still gets a unique block.
std::size_t AtLeastOne(std::size_t size) { return size == 0 ? 1 : size; }

}  // namespace

void* CA_AllocMemory(std::size_t size) {
  if (!TakeAllowance()) return nullptr;
  void* block = std::malloc(AtLeastOne(size));
  if (block) g_live_blocks.fetch_add(1, std::memory_order_relaxed);
  return block;
}

// The live count stays as it is because one block replaces another. On failure the old block is
// still valid and still the caller's.
void* CA_ReallocMemory(void* block, std::size_t size) {
  if (!block) return CA_AllocMemory(size);
  if (!TakeAllowance()) return nullptr;
  return std::realloc(block, AtLeastOne(size));
}

void CA_FreeMemory(void* block) {
  if (!block) return;
  g_live_blocks.fetch_sub(1, std::memory_order_relaxed);
  std::free(block);
}

long CA_GetLiveAllocationCount() { return g_live_blocks.load(std::memory_order_relaxed); }

void CA_SetAllocationFailAfter(long count) {
  g_fail_after.store(count < 0 ? -1 : count, std::memory_order_relaxed);
}

void* CCA_Object::operator new(std::size_t size) {
  void* block = CA_AllocMemory(size);
  if (!block) throw std::bad_alloc();
  return block;
}

void* CCA_Object::operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return CA_AllocMemory(size);
}

void* CCA_Object::operator new[](std::size_t size) {
  void* block = CA_AllocMemory(size);
  if (!block) throw std::bad_alloc();
  return block;
}

void CCA_Object::operator delete(void* block) noexcept { CA_FreeMemory(block); }

// Called by the language when a constructor throws inside a nothrow new, so the block is not lost.
void CCA_Object::operator delete(void* block, const std::nothrow_t&) noexcept {
  CA_FreeMemory(block);
}

void CCA_Object::operator delete[](void* block) noexcept { CA_FreeMemory(block); }
