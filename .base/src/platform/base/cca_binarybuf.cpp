/*
 * Grows a byte buffer in one block from the CA_ allocator. Appending is the way bytes get in,
 * copies included, while moves and Detach hand the block over and leave the source empty.
 */
#include "platform/cca_binarybuf.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "platform/ca_object.h"

CCA_BinaryBuf::CCA_BinaryBuf(const CCA_BinaryBuf& other) {
  if (!AppendBuf(other.data_, other.size_)) throw std::bad_alloc();
}

CCA_BinaryBuf::CCA_BinaryBuf(CCA_BinaryBuf&& other) noexcept
    : data_(other.data_), size_(other.size_), capacity_(other.capacity_) {
  other.data_ = nullptr;
  other.size_ = 0;
  other.capacity_ = 0;
}

CCA_BinaryBuf& CCA_BinaryBuf::operator=(const CCA_BinaryBuf& other) {
  if (this != &other) {
    // The copy is made first, so if it throws, this buffer keeps its old bytes.
    CCA_BinaryBuf copy(other);
    *this = static_cast<CCA_BinaryBuf&&>(copy);
  }
  return *this;
}

CCA_BinaryBuf& CCA_BinaryBuf::operator=(CCA_BinaryBuf&& other) noexcept {
  if (this != &other) {
    CA_FreeMemory(data_);
    data_ = other.data_;
    size_ = other.size_;
    capacity_ = other.capacity_;
    other.data_ = nullptr;
    other.size_ = 0;
    other.capacity_ = 0;
  }
  return *this;
}

CCA_BinaryBuf::~CCA_BinaryBuf() { CA_FreeMemory(data_); }

// Returns false on null data, a size overflow or lack of memory, and the existing contents survive
// each of these.
bool CCA_BinaryBuf::AppendBuf(const void* data, std::size_t size) {
  if (size == 0) return true;
  if (!data) return false;
  if (size > SIZE_MAX - size_) return false;
  // Appending part of our own bytes: the block may move below.
  const unsigned char* from = static_cast<const unsigned char*>(data);
  bool own = data_ && from >= data_ && from < data_ + size_;
  std::size_t own_offset = own ? std::size_t(from - data_) : 0;
  std::size_t needed = size_ + size;
  if (needed > capacity_) {
    // Doubles so that many small appends stay cheap, with a floor of 64: a full 64-byte buffer
    // taking 10 more grows to 128.
    std::size_t grown = capacity_ < SIZE_MAX / 2 ? capacity_ * 2 : SIZE_MAX;
    if (grown < needed) grown = needed;
    if (grown < 64) grown = 64;
    void* block = CA_ReallocMemory(data_, grown);
    // When the generous size is refused, the exact size is tried before giving up.
    if (!block && grown > needed) {
      grown = needed;
      block = CA_ReallocMemory(data_, grown);
    }
    if (!block) return false;
    data_ = static_cast<unsigned char*>(block);
    capacity_ = grown;
  }
  if (own) from = data_ + own_offset;
  std::memcpy(data_ + size_, from, size);
  size_ = needed;
  return true;
}

void CCA_BinaryBuf::Clear() {
  CA_FreeMemory(data_);
  data_ = nullptr;
  size_ = 0;
  capacity_ = 0;
}

// The caller takes the block and must free it with CA_FreeMemory. The size is lost here, so read
// it beforehand.
unsigned char* CCA_BinaryBuf::Detach() {
  unsigned char* data = data_;
  data_ = nullptr;
  size_ = 0;
  capacity_ = 0;
  return data;
}
