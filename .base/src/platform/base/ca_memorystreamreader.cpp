/*
 * Serves reads from one block of memory through a position that stays between 0 and the size.
 * SetPosition refuses anything beyond that and ReadBlock clips to what is left, which is why the
 * subtraction there cannot wrap. Release ends the object's life and, if it owns the block, the
 * block's too.
 */
#include "ca_memorystreamreader.h"

#include <cstring>
#include <new>

CA_MemoryStreamReader::CA_MemoryStreamReader(const unsigned char* data, std::size_t size,
                                             bool owns)
    : data_(data), size_(data ? size : 0), owns_(owns) {}

CA_MemoryStreamReader::~CA_MemoryStreamReader() {
  if (owns_) CA_FreeMemory(const_cast<unsigned char*>(data_));
}

void CA_MemoryStreamReader::Release() { delete this; }

bool CA_MemoryStreamReader::SetPosition(std::size_t position) {
  if (position > size_) return false;
  position_ = position;
  return true;
}

// With 10 bytes and position 8, a request for 5 copies 2 and returns 2; the next one returns 0. A
// null buffer does not move the position.
std::size_t CA_MemoryStreamReader::ReadBlock(void* buffer, std::size_t size) {
  std::size_t left = size_ - position_;
  std::size_t count = size < left ? size : left;
  if (count == 0 || !buffer) return 0;
  std::memcpy(buffer, data_ + position_, count);
  position_ += count;
  return count;
}

// Returns null when the object cannot be allocated, in which case data has not been freed, even
// with takeOver set.
ICA_StreamReader* ICA_StreamReader::CreateMemoryStreamReader(const unsigned char* data,
                                                             std::size_t size, int takeOver) {
  return new (std::nothrow) CA_MemoryStreamReader(data, size, takeOver != 0);
}
