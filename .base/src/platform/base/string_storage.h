#ifndef VARNEL_PLATFORM_BASE_STRING_STORAGE_H_
#define VARNEL_PLATFORM_BASE_STRING_STORAGE_H_

#include <cstdint>
#include <cstring>
#include <new>

#include "platform/ca_object.h"

// Zero-terminated unit arrays in the platform allocation, shared by the two
// string classes. Failures throw std::bad_alloc, as string copies have no
// other way to report them.
namespace base_internal {

template <class Unit>
Unit* AllocUnits(int64_t count) {
  if (count < 0 || count >= INT32_MAX) throw std::bad_alloc();
  void* block = CA_AllocMemory(std::size_t(count + 1) * sizeof(Unit));
  if (!block) throw std::bad_alloc();
  return static_cast<Unit*>(block);
}

template <class Unit>
Unit* CopyUnits(const Unit* text, int length) {
  Unit* data = AllocUnits<Unit>(length);
  std::memcpy(data, text, std::size_t(length) * sizeof(Unit));
  data[length] = 0;
  return data;
}

// Returns the new block holding old + extra; `old` is released. On failure
// `old` is untouched.
template <class Unit>
Unit* AppendUnits(Unit* old, int old_length, const Unit* extra, int extra_length) {
  Unit* data = AllocUnits<Unit>(int64_t(old_length) + extra_length);
  if (old_length) std::memcpy(data, old, std::size_t(old_length) * sizeof(Unit));
  std::memcpy(data + old_length, extra, std::size_t(extra_length) * sizeof(Unit));
  data[old_length + extra_length] = 0;
  CA_FreeMemory(old);
  return data;
}

// Moves the other string's units into (data, length), releasing the old ones.
template <class Unit>
void TakeUnits(Unit*& data, int& length, Unit*& other_data, int& other_length) noexcept {
  if (&data == &other_data) return;
  CA_FreeMemory(data);
  data = other_data;
  length = other_length;
  other_data = nullptr;
  other_length = 0;
}

// -1, 0 or 1: unit by unit through `key`, then the shorter first.
template <class Unit, class Key>
int CompareUnits(const Unit* a, int a_length, const Unit* b, int b_length, Key key) {
  int common = a_length < b_length ? a_length : b_length;
  for (int i = 0; i < common; ++i) {
    int x = key(a[i]), y = key(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a_length == b_length ? 0 : (a_length < b_length ? -1 : 1);
}

}  // namespace base_internal

#endif  // VARNEL_PLATFORM_BASE_STRING_STORAGE_H_
