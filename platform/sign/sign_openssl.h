#ifndef VARNEL_PLATFORM_SIGN_SIGN_OPENSSL_H_
#define VARNEL_PLATFORM_SIGN_SIGN_OPENSSL_H_

// The one place OpenSSL is included for verification, with the deleters of
// the handles it uses.

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>

struct SIGN_OpenSslFree {
  void operator()(X509* p) const { X509_free(p); }
  void operator()(EVP_MD_CTX* p) const { EVP_MD_CTX_free(p); }
  void operator()(EVP_MD* p) const { EVP_MD_free(p); }
  void operator()(BIGNUM* p) const { BN_free(p); }
  void operator()(BN_CTX* p) const { BN_CTX_free(p); }
  void operator()(ECDSA_SIG* p) const { ECDSA_SIG_free(p); }
  void operator()(EC_GROUP* p) const { EC_GROUP_free(p); }
  void operator()(BIO* p) const { BIO_free(p); }
};

template <typename T>
using SIGN_Owned = std::unique_ptr<T, SIGN_OpenSslFree>;

#endif  // VARNEL_PLATFORM_SIGN_SIGN_OPENSSL_H_
