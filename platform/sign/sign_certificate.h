#ifndef VARNEL_PLATFORM_SIGN_SIGN_CERTIFICATE_H_
#define VARNEL_PLATFORM_SIGN_SIGN_CERTIFICATE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ses/der.h"
#include "sign/sign_openssl.h"

// An X.509 certificate read from DER, with the SM2 operations verification
// needs on its key. Nothing is checked against a trust anchor: the
// certificate only lends its key and its names.
class SIGN_Certificate {
 public:
  // Null when the bytes are no certificate (trailing bytes are refused).
  static std::unique_ptr<SIGN_Certificate> Parse(ses::Bytes der);

  // RFC 2253 names ("CN=varnel signer,O=varnel test,C=CN"), UTF-8 kept.
  std::string Subject() const;
  std::string Issuer() const;
  // The serial number in upper-case hexadecimal.
  std::string Serial() const;
  // "2025-01-01T00:00:00Z"; "" when unreadable.
  std::string NotBefore() const;
  std::string NotAfter() const;
  // Seconds since 1970 (UTC); false when the time is unreadable.
  bool NotBeforeSeconds(std::int64_t& seconds) const;
  bool NotAfterSeconds(std::int64_t& seconds) const;

  // Whether the certificate's issuer Name and serial INTEGER are these DER
  // elements, as a PKCS#7 signerInfo names its signer.
  bool IsIssuerAndSerial(ses::Bytes issuer, ses::Bytes serial) const;

  // Whether the key is an SM2 key (the only kind verified here).
  bool HasSm2Key() const;
  // Z = SM3(ENTL || ID || a || b || xG || yG || xA || yA) with the standard
  // ID 1234567812345678; false when the key is not SM2.
  bool Sm2Z(std::vector<unsigned char>& z) const;
  // SM2 with SM3 and the standard ID over `data`. `signature` is DER
  // SEQUENCE {r, s} (r and s read as unsigned magnitudes, since real files
  // store them with the top bit set and no leading zero) or 64 raw bytes
  // r || s.
  bool VerifySm2(const unsigned char* data, std::size_t size, ses::Bytes signature) const;

 private:
  explicit SIGN_Certificate(X509* cert) : cert_(cert) {}
  SIGN_Owned<X509> cert_;
};

// RFC 2253 text of a name, UTF-8 kept; "" when unreadable.
std::string SIGN_NameText(const X509_NAME* name);
// "2025-01-01T00:00:00Z" ("" when unreadable), and seconds since 1970.
std::string SIGN_TimeText(const ASN1_TIME* time);
bool SIGN_TimeSeconds(const ASN1_TIME* time, std::int64_t& seconds);
std::string SIGN_SecondsText(std::int64_t seconds);

// The SM2 user ID of every signature met in OFD documents.
extern const char kSignSm2Id[];

// SM2 with SM3 over `data` with `key` and the user ID `id` (null: none, as
// some certificate authorities sign). `signature` as for VerifySm2.
bool SIGN_VerifySm2Key(EVP_PKEY* key, const unsigned char* data, std::size_t size,
                       ses::Bytes signature, const char* id);

#endif  // VARNEL_PLATFORM_SIGN_SIGN_CERTIFICATE_H_
