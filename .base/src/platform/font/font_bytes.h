#ifndef VARNEL_PLATFORM_FONT_FONT_BYTES_H_
#define VARNEL_PLATFORM_FONT_FONT_BYTES_H_

#include <cstddef>
#include <memory>

#include "platform/ca_object.h"

// A private copy of a font file held in memory. Shared between the context's
// registration and every face opened from it, so that a face stays valid
// whatever is released first.
class FontBytes : public CCA_Object {
 public:
  // Null for null or empty data, or when memory is exhausted.
  static std::shared_ptr<const FontBytes> Copy(const unsigned char* data, std::size_t size);
  ~FontBytes();
  FontBytes(const FontBytes&) = delete;
  FontBytes& operator=(const FontBytes&) = delete;

  const unsigned char* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  FontBytes(unsigned char* data, std::size_t size) : data_(data), size_(size) {}
  unsigned char* data_;  // CA_AllocMemory block, owned
  std::size_t size_;
};

#endif  // VARNEL_PLATFORM_FONT_FONT_BYTES_H_
