/*
 * Verifies an SM2 signature through OpenSSL. Verify takes the public key from the certificate, has
 * CanonicalSignature rewrite the signature as strict DER, and runs a one-shot SM3 digest
 * verification. A failure at any of these steps comes back as plain false.
 */
#include "sm2_check.h"

#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <vector>

namespace sm2check {

namespace {

struct Free {
  void operator()(X509* p) const { X509_free(p); }
  void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
  void operator()(EVP_MD_CTX* p) const { EVP_MD_CTX_free(p); }
  void operator()(ECDSA_SIG* p) const { ECDSA_SIG_free(p); }
};

// r and s as unsigned numbers, re-encoded as proper DER.
std::vector<unsigned char> CanonicalSignature(ses::Bytes signature) {
  ses::Bytes r, s;
  if (signature.size == 64) {
    r = ses::Bytes{signature.data, 32};
    s = ses::Bytes{signature.data + 32, 32};
  } else {
    ses::DerElement sequence, re, se;
    ses::DerError error;
    if (!ses::DerReadSingle(signature, sequence, error)) return {};
    ses::DerReader parts = ses::DerReader::Children(sequence);
    // Reading magnitudes keeps an integer whose first byte is, say, 0x9A from counting as
    // negative; the encoder below puts the missing 00 in front.
    if (!parts.Next(re) || !parts.Next(se) || !ses::DerToUnsignedMagnitude(re, r) ||
        !ses::DerToUnsignedMagnitude(se, s)) {
      return {};
    }
  }
  std::unique_ptr<ECDSA_SIG, Free> sig(ECDSA_SIG_new());
  BIGNUM* rn = BN_bin2bn(r.data, static_cast<int>(r.size), nullptr);
  BIGNUM* sn = BN_bin2bn(s.data, static_cast<int>(s.size), nullptr);
  // From here sig owns both numbers, so they are not freed separately.
  ECDSA_SIG_set0(sig.get(), rn, sn);
  // The null call only measures; the second writes and advances p, hence the copy of the pointer.
  int size = i2d_ECDSA_SIG(sig.get(), nullptr);
  std::vector<unsigned char> out(size > 0 ? size : 0);
  unsigned char* p = out.data();
  i2d_ECDSA_SIG(sig.get(), &p);
  return out;
}

}  // namespace

bool Verify(ses::Bytes certificate, ses::Bytes message, ses::Bytes signature) {
  const unsigned char* p = certificate.data;
  std::unique_ptr<X509, Free> cert(d2i_X509(nullptr, &p, static_cast<long>(certificate.size)));
  if (!cert) return false;
  std::unique_ptr<EVP_PKEY, Free> key(X509_get_pubkey(cert.get()));
  if (!key) return false;
  std::vector<unsigned char> der = CanonicalSignature(signature);
  if (der.empty()) return false;
  std::unique_ptr<EVP_MD_CTX, Free> ctx(EVP_MD_CTX_new());
  EVP_PKEY_CTX* pctx = nullptr;
  if (EVP_DigestVerifyInit_ex(ctx.get(), &pctx, "SM3", nullptr, nullptr, key.get(), nullptr) != 1) {
    return false;
  }
  static const char kId[] = "1234567812345678";
  // SM2 hashes the ID ahead of the message, so it is set before verifying. Subtracting 1 drops the
  // terminating NUL and leaves 16 bytes.
  if (EVP_PKEY_CTX_set1_id(pctx, kId, sizeof kId - 1) != 1) return false;
  return EVP_DigestVerify(ctx.get(), der.data(), der.size(), message.data, message.size) == 1;
}

}  // namespace sm2check
