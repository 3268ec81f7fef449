/*
 * Declares a stream reader over a caller's memory block, which it points to and does not copy. The
 * block must stay valid for the reader's whole life.
 */
#ifndef VARNEL_PLATFORM_BASE_CA_MEMORYSTREAMREADER_H_
#define VARNEL_PLATFORM_BASE_CA_MEMORYSTREAMREADER_H_

#include <cstddef>

#include "platform/ca_object.h"
#include "platform/ica_streamreader.h"

// The memory reader behind ICA_StreamReader::CreateMemoryStreamReader.
class CA_MemoryStreamReader final : public ICA_StreamReader, public CCA_Object {
 public:
  CA_MemoryStreamReader(const unsigned char* data, std::size_t size, bool owns);

  void Release() override;
  std::size_t GetSize() override { return size_; }
  std::size_t GetPosition() override { return position_; }
  bool SetPosition(std::size_t position) override;
  std::size_t ReadBlock(void* buffer, std::size_t size) override;
  const unsigned char* GetContent() override { return size_ ? data_ : nullptr; }

 private:
  // Private, so the reader cannot live on the stack or be deleted from outside; Release is the way
  // to end it.
  ~CA_MemoryStreamReader() override;

  const unsigned char* data_;
  std::size_t size_;
  std::size_t position_ = 0;
  // When true, the block is freed with CA_FreeMemory, so it must come from CA_AllocMemory or
  // CA_ReallocMemory.
  bool owns_;
};

#endif  // VARNEL_PLATFORM_BASE_CA_MEMORYSTREAMREADER_H_
