#ifndef VARNEL_PLATFORM_OES_EVP_DIGEST_H_
#define VARNEL_PLATFORM_OES_EVP_DIGEST_H_

#include <cstddef>
#include <memory>
#include <string>

namespace oes {

// One digest in progress. Not safe for concurrent use: callers serialise.
class EvpDigest {
 public:
  // A digest of the named algorithm ("SM3", "SHA256", ...); null when the
  // digest library has none or runs out of memory.
  static std::unique_ptr<EvpDigest> Start(const char* algorithm);
  ~EvpDigest();
  EvpDigest(const EvpDigest&) = delete;
  EvpDigest& operator=(const EvpDigest&) = delete;

  bool Update(const void* data, std::size_t size);
  // The digest; the object is spent afterwards.
  bool Finish(std::string& digest);

 private:
  struct Impl;
  explicit EvpDigest(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace oes

#endif  // VARNEL_PLATFORM_OES_EVP_DIGEST_H_
