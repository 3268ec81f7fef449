#ifndef VARNEL_PLATFORM_SIGN_SIGN_TRUSTSTORE_IMPL_H_
#define VARNEL_PLATFORM_SIGN_SIGN_TRUSTSTORE_IMPL_H_

#include <mutex>
#include <vector>

#include "platform/ofd_truststore.h"
#include "sign/sign_openssl.h"

struct SIGN_Crl {
  SIGN_Owned<X509_CRL> crl;
  std::vector<unsigned char> der;  // as given: its signature is checked over these bytes
};

struct OFD_TrustStore::Impl {
  std::vector<SIGN_Owned<X509>> anchors;
  std::vector<SIGN_Owned<X509>> intermediates;
  std::vector<SIGN_Crl> crls;
  // OpenSSL fills caches inside the store's certificates while it checks
  // against them, so one check at a time reads them.
  mutable std::mutex checking;
};

// Certificates of one DER item (or several back to back) or of PEM
// blocks, made ready for SM2 checks (SIGN_PrepareCertificate). False when
// there is none; `out` is then unchanged.
bool SIGN_ReadCertificates(const unsigned char* data, std::size_t size,
                           std::vector<SIGN_Owned<X509>>& out);

// Gives an SM2-signed certificate the standard SM2 user ID, which OpenSSL
// needs to check the signature on it.
void SIGN_PrepareCertificate(X509* cert);

#endif  // VARNEL_PLATFORM_SIGN_SIGN_TRUSTSTORE_IMPL_H_
