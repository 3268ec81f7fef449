#include <cstdint>
#include <cstring>

#include "ca_jbig2.h"
#include "image_decoders.h"
#include "jbig2_segments.h"
#include "platform/ca_object.h"

namespace image_decoders {
namespace {

const unsigned char kFileId[8] = {0x97, 0x4A, 0x42, 0x32, 0x0D, 0x0A, 0x1A, 0x0A};

// jbig2dec allocates as the stream asks (a page, symbol and pattern
// dictionaries, their images). The budget bounds all of it at once: the
// largest page the bitmap limits allow at one bit per pixel, twice, and room
// for dictionaries.
constexpr std::size_t kBudget = std::size_t(CA_DIB_MAX_PIXELS / 8) * 2 + (std::size_t(32) << 20);

// Each block carries its size ahead of it, so that frees and reallocations
// keep the count.
struct BudgetAllocator {
  Jbig2Allocator base;  // first: jbig2dec hands back the pointer it was given
  std::size_t used = 0;
};

constexpr std::size_t kHeader = 16;  // keeps blocks aligned as malloc's are

BudgetAllocator* Budget(Jbig2Allocator* allocator) {
  return reinterpret_cast<BudgetAllocator*>(allocator);
}

std::size_t SizeOf(void* block) {
  std::size_t size;
  std::memcpy(&size, static_cast<unsigned char*>(block) - kHeader, sizeof(size));
  return size;
}

void* Alloc(Jbig2Allocator* allocator, std::size_t size) {
  BudgetAllocator* budget = Budget(allocator);
  if (size == 0 || size > kBudget - budget->used) return nullptr;
  auto* block = static_cast<unsigned char*>(CA_AllocMemory(size + kHeader));
  if (!block) return nullptr;
  std::memcpy(block, &size, sizeof(size));
  budget->used += size;
  return block + kHeader;
}

void Free(Jbig2Allocator* allocator, void* p) {
  if (!p) return;
  Budget(allocator)->used -= SizeOf(p);
  CA_FreeMemory(static_cast<unsigned char*>(p) - kHeader);
}

void* Realloc(Jbig2Allocator* allocator, void* p, std::size_t size) {
  if (!p) return Alloc(allocator, size);
  if (size == 0) {
    Free(allocator, p);
    return nullptr;
  }
  BudgetAllocator* budget = Budget(allocator);
  const std::size_t old = SizeOf(p);
  if (size > old && size - old > kBudget - budget->used) return nullptr;
  auto* block = static_cast<unsigned char*>(
      CA_ReallocMemory(static_cast<unsigned char*>(p) - kHeader, size + kHeader));
  if (!block) return nullptr;
  std::memcpy(block, &size, sizeof(size));
  budget->used = budget->used - old + size;
  return block + kHeader;
}

void Silent(void*, const char*, Jbig2Severity, uint32_t) {}

// Frees the context, and the page it handed out, on every path.
class Decoder {
 public:
  explicit Decoder(bool embedded) {
    allocator_.base.alloc = Alloc;
    allocator_.base.free = Free;
    allocator_.base.realloc = Realloc;
    ctx_ = jbig2_ctx_new(&allocator_.base, embedded ? JBIG2_OPTIONS_EMBEDDED : Jbig2Options(0),
                         nullptr, Silent, nullptr);
  }
  ~Decoder() {
    if (page_) jbig2_release_page(ctx_, page_);
    if (ctx_) jbig2_ctx_free(ctx_);
  }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  // The first page of the stream; null when it cannot be decoded.
  Jbig2Image* FirstPage(const unsigned char* data, std::size_t size) {
    if (!ctx_ || jbig2_data_in(ctx_, data, size) < 0) return nullptr;
    page_ = jbig2_page_out(ctx_);
    // Embedded streams often end without an end-of-page segment.
    if (!page_ && jbig2_complete_page(ctx_) >= 0) page_ = jbig2_page_out(ctx_);
    return page_;
  }

 private:
  BudgetAllocator allocator_;
  Jbig2Ctx* ctx_ = nullptr;
  Jbig2Image* page_ = nullptr;
};

}  // namespace

bool IsJbig2File(const unsigned char* data, std::size_t size) {
  return size >= sizeof(kFileId) && std::memcmp(data, kFileId, sizeof(kFileId)) == 0;
}

DibPtr DecodeJbig2(const unsigned char* data, std::size_t size, DecodeBounds& bounds) {
  if (!data || size == 0) return nullptr;
  const bool embedded = !IsJbig2File(data, size);
  if (!Jbig2WithinLimits(data, size, embedded)) return nullptr;
  Decoder decoder(embedded);
  const Jbig2Image* page = decoder.FirstPage(data, size);
  if (!page || !page->data || !bounds.Admit(int64_t(page->width), int64_t(page->height))) {
    return nullptr;
  }
  const int width = int(page->width);
  const int height = int(page->height);
  if (page->stride < (page->width + 7) / 8) return nullptr;
  DibPtr dib(CCA_Dib::Create(width, height, CA_DIB_ARGB32));
  if (!bounds.Allocated(dib)) return nullptr;
  // One bit per pixel, most significant first, 1 black; opaque like the
  // page a scanner saw.
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = page->data + std::size_t(y) * page->stride;
    uint32_t* out = reinterpret_cast<uint32_t*>(dib->GetBuffer() + std::size_t(y) * dib->GetPitch());
    for (int x = 0; x < width; ++x) {
      out[x] = (in[x >> 3] >> (7 - (x & 7))) & 1 ? 0xFF000000u : 0xFFFFFFFFu;
    }
  }
  return dib;
}

}  // namespace image_decoders
