/*
 * Gathers the OpenSSL headers and ties OpenSSL's handle types to their free functions, so that a
 * handle held in a SIGN_Owned is released on every return path.
 */
#ifndef VARNEL_PLATFORM_SIGN_SIGN_OPENSSL_H_
#define VARNEL_PLATFORM_SIGN_SIGN_OPENSSL_H_

// The one place OpenSSL is included for verification, with the deleters of
// the handles it uses.

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pkcs7.h>
#include <openssl/ts.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <memory>

// The pointer's type picks the overload, so a handle type without one here does not compile when
// its SIGN_Owned is destroyed.
struct SIGN_OpenSslFree {
  void operator()(X509* p) const { X509_free(p); }
  void operator()(EVP_MD_CTX* p) const { EVP_MD_CTX_free(p); }
  void operator()(EVP_MD* p) const { EVP_MD_free(p); }
  void operator()(BIGNUM* p) const { BN_free(p); }
  void operator()(BN_CTX* p) const { BN_CTX_free(p); }
  void operator()(ECDSA_SIG* p) const { ECDSA_SIG_free(p); }
  void operator()(EC_GROUP* p) const { EC_GROUP_free(p); }
  void operator()(BIO* p) const { BIO_free(p); }
  void operator()(X509_CRL* p) const { X509_CRL_free(p); }
  void operator()(X509_STORE* p) const { X509_STORE_free(p); }
  void operator()(X509_STORE_CTX* p) const { X509_STORE_CTX_free(p); }
  // Frees the certificates along with the stack, so the stack must own a reference to each
  // element.
  void operator()(STACK_OF(X509)* p) const { sk_X509_pop_free(p, X509_free); }
  void operator()(PKCS7* p) const { PKCS7_free(p); }
  void operator()(TS_TST_INFO* p) const { TS_TST_INFO_free(p); }
  void operator()(TS_RESP* p) const { TS_RESP_free(p); }
  void operator()(AUTHORITY_KEYID* p) const { AUTHORITY_KEYID_free(p); }
};

// Sole owner of a handle: pass it on with std::move, and lend it to OpenSSL with get().
template <typename T>
using SIGN_Owned = std::unique_ptr<T, SIGN_OpenSslFree>;

#endif  // VARNEL_PLATFORM_SIGN_SIGN_OPENSSL_H_
