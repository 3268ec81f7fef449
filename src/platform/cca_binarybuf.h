#ifndef VARNEL_PLATFORM_CCA_BINARYBUF_H_
#define VARNEL_PLATFORM_CCA_BINARYBUF_H_

#include <cstddef>

#include "ca_export.h"

// Growable bytes in the platform allocation.
class CA_EXPORT CCA_BinaryBuf {
 public:
  CCA_BinaryBuf() = default;
  CCA_BinaryBuf(const CCA_BinaryBuf& other);
  CCA_BinaryBuf(CCA_BinaryBuf&& other) noexcept;
  CCA_BinaryBuf& operator=(const CCA_BinaryBuf& other);
  CCA_BinaryBuf& operator=(CCA_BinaryBuf&& other) noexcept;
  ~CCA_BinaryBuf();

  // Appends `size` bytes (null data with size 0 is fine). False when memory
  // is exhausted; the buffer is then unchanged.
  bool AppendBuf(const void* data, std::size_t size);
  void Clear();

  // Null when empty.
  const unsigned char* GetBuffer() const { return data_; }
  unsigned char* GetBuffer() { return data_; }
  std::size_t GetSize() const { return size_; }

  // Hands the bytes (a CA_AllocMemory block, or null) to the caller.
  unsigned char* Detach();

 private:
  unsigned char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

#endif  // VARNEL_PLATFORM_CCA_BINARYBUF_H_
