#ifndef VARNEL_EFFECTS_FILTER_AUTO_T_H_
#define VARNEL_EFFECTS_FILTER_AUTO_T_H_

#include <cstdint>

namespace filter {

// An owning buffer of `size` elements of T, allocated through the policy A;
// `data` is null when empty.
template <class T, class A>
struct auto_t {
  T* data = nullptr;
  int32_t size = 0;

  auto_t() = default;
  auto_t(const auto_t&) = delete;
  auto_t& operator=(const auto_t&) = delete;
  virtual ~auto_t() {
    if (data) A::release(data);
  }

  // Replaces the contents by `count` uninitialised elements. False (and the
  // buffer unchanged) when count is negative or memory is exhausted.
  bool reset(int32_t count) {
    if (count < 0) return false;
    T* block = nullptr;
    if (count > 0) {
      block = static_cast<T*>(A::allocate(sizeof(T) * static_cast<std::size_t>(count)));
      if (!block) return false;
    }
    if (data) A::release(data);
    data = block;
    size = count;
    return true;
  }
};

}  // namespace filter

#endif  // VARNEL_EFFECTS_FILTER_AUTO_T_H_
