#ifndef VARNEL_PLATFORM_OES_OES_OPENSSL_H_
#define VARNEL_PLATFORM_OES_OES_OPENSSL_H_

// The one place of this area that includes OpenSSL: its handles with their
// deleters.

#include <openssl/evp.h>

#include <memory>

namespace oes {

struct OpenSslFree {
  void operator()(EVP_MD* md) const { EVP_MD_free(md); }
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

using EvpMd = std::unique_ptr<EVP_MD, OpenSslFree>;
using EvpMdCtx = std::unique_ptr<EVP_MD_CTX, OpenSslFree>;

}  // namespace oes

#endif  // VARNEL_PLATFORM_OES_OES_OPENSSL_H_
