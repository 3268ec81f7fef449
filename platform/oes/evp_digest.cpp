/*
 * Wraps an OpenSSL message digest: Start fetches the algorithm and prepares a context, Update
 * feeds it, and Finish writes the raw digest bytes and blocks further use.
 */
#include "evp_digest.h"

#include "oes_openssl.h"

namespace oes {

struct EvpDigest::Impl {
  EvpMd md;
  EvpMdCtx ctx;
  bool finished = false;
};

EvpDigest::EvpDigest(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
EvpDigest::~EvpDigest() = default;

std::unique_ptr<EvpDigest> EvpDigest::Start(const char* algorithm) {
  auto impl = std::make_unique<Impl>();
  impl->md.reset(EVP_MD_fetch(nullptr, algorithm, nullptr));
  impl->ctx.reset(EVP_MD_CTX_new());
  if (!impl->md || !impl->ctx ||
      EVP_DigestInit_ex2(impl->ctx.get(), impl->md.get(), nullptr) != 1) {
    return nullptr;
  }
  return std::unique_ptr<EvpDigest>(new EvpDigest(std::move(impl)));
}

bool EvpDigest::Update(const void* data, std::size_t size) {
  if (impl_->finished) return false;
  // An empty chunk succeeds without reaching OpenSSL, so its data pointer does not matter.
  return size == 0 || EVP_DigestUpdate(impl_->ctx.get(), data, size) == 1;
}

bool EvpDigest::Finish(std::string& digest) {
  if (impl_->finished) return false;
  // Set before finalising, so a failed attempt also spends the object and cannot be repeated on
  // the same context.
  impl_->finished = true;
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_DigestFinal_ex(impl_->ctx.get(), out, &size) != 1) return false;
  digest.assign(reinterpret_cast<const char*>(out), size);
  return true;
}

}  // namespace oes
