/*
 * Copies font data into a shared, read-only block that is freed when its last holder lets go.
 */
#include "font/font_bytes.h"

#include <cstring>
#include <new>

std::shared_ptr<const FontBytes> FontBytes::Copy(const unsigned char* data, std::size_t size) {
  if (!data || size == 0) return nullptr;
  auto* block = static_cast<unsigned char*>(CA_AllocMemory(size));
  if (!block) return nullptr;
  std::memcpy(block, data, size);
  FontBytes* bytes = new (std::nothrow) FontBytes(block, size);
  if (!bytes) {
    // No object owns the block yet, so it has to be freed by hand.
    CA_FreeMemory(block);
    return nullptr;
  }
  return std::shared_ptr<const FontBytes>(bytes);
}

FontBytes::~FontBytes() { CA_FreeMemory(data_); }
