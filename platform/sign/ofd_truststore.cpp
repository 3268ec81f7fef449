/*
 * Collects the certificates and revocation lists that signers are judged against. The bytes of a
 * file go through ReadItems, which takes them as PEM or as a run of DER items and hands over what
 * it found, or nothing on failure. Certificates then pass SIGN_PrepareCertificate, which sets the
 * SM2 ID where it is needed, before they join the anchors or the intermediates; revocation lists
 * are stored together with their encoding. The store lives in an Impl that OFD_TrustStore owns,
 * and repeated calls add to what is there.
 */
#include "platform/ofd_truststore.h"

#include <openssl/err.h>
#include <openssl/pem.h>

#include <cstring>

#include "sign/sign_certificate.h"
#include "sign/sign_truststore_impl.h"

namespace {

// 64 MiB is 67108864 bytes, which fits the int that BIO_new_mem_buf takes.
constexpr std::size_t kMaxFile = std::size_t(64) << 20;

bool LooksLikePem(const unsigned char* data, std::size_t size) {
  static const char kBegin[] = "-----BEGIN ";
  const char* text = reinterpret_cast<const char*>(data);
  // The 11 characters before the closing NUL are compared, and the marker may stand after other
  // text. Adding on the left keeps a size below 11 from wrapping around, as size - 11 would.
  for (std::size_t i = 0; i + sizeof kBegin - 1 <= size; ++i) {
    if (std::memcmp(text + i, kBegin, sizeof kBegin - 1) == 0) return true;
  }
  return false;
}

template <typename T, typename ReadPem, typename ReadDer>
bool ReadItems(const unsigned char* data, std::size_t size, std::vector<T>& out, ReadPem readPem,
               ReadDer readDer) {
  if (!data || size == 0 || size > kMaxFile) return false;
  // Items gather here first, so a file that fails half way leaves out as it was.
  std::vector<T> found;
  if (LooksLikePem(data, size)) {
    SIGN_Owned<BIO> bio(BIO_new_mem_buf(data, static_cast<int>(size)));
    while (bio) {
      T item = readPem(bio.get());
      if (!item) break;
      found.push_back(std::move(item));
    }
    ERR_clear_error();  // the end of the blocks reads as an error
  } else {
    const unsigned char* at = data;
    const unsigned char* end = data + size;
    while (at < end) {
      const unsigned char* before = at;
      T item = readDer(&at, static_cast<long>(end - at));
      // readDer moves at past the item it read. A certificate followed by one stray newline thus
      // fails as a whole, and the test against before ends a loop that makes no headway.
      if (!item || at <= before) {
        ERR_clear_error();
        return false;  // bytes that are not all items: not this kind of file
      }
      found.push_back(std::move(item));
    }
  }
  if (found.empty()) return false;
  for (T& item : found) out.push_back(std::move(item));
  return true;
}

bool AddCertificates(const unsigned char* data, std::size_t size,
                     std::vector<SIGN_Owned<X509>>& out, std::string& error) {
  if (SIGN_ReadCertificates(data, size, out)) return true;
  error = "no certificate in it (PEM or DER)";
  return false;
}

}  // namespace

void SIGN_PrepareCertificate(X509* cert) {
  // OpenSSL needs the ID to verify an SM2 signature on a certificate, so it is attached to those
  // signed with SM2 and SM3; others are left alone.
  if (!cert || X509_get_signature_nid(cert) != NID_SM2_with_SM3) return;
  ASN1_OCTET_STRING* id = ASN1_OCTET_STRING_new();
  if (!id) return;
  if (ASN1_OCTET_STRING_set(id, reinterpret_cast<const unsigned char*>(kSignSm2Id),
                            static_cast<int>(std::strlen(kSignSm2Id))) != 1) {
    ASN1_OCTET_STRING_free(id);
    return;
  }
  // The certificate owns id from here on, so it is not freed.
  X509_set0_distinguishing_id(cert, id);
}

bool SIGN_ReadCertificates(const unsigned char* data, std::size_t size,
                           std::vector<SIGN_Owned<X509>>& out) {
  std::vector<SIGN_Owned<X509>> found;
  const bool any = ReadItems(
      data, size, found,
      [](BIO* bio) { return SIGN_Owned<X509>(PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)); },
      [](const unsigned char** at, long size) {
        return SIGN_Owned<X509>(d2i_X509(nullptr, at, size));
      });
  if (!any) return false;
  for (SIGN_Owned<X509>& cert : found) {
    SIGN_PrepareCertificate(cert.get());
    out.push_back(std::move(cert));
  }
  return true;
}

OFD_TrustStore::OFD_TrustStore() : impl_(new Impl) {}

OFD_TrustStore::~OFD_TrustStore() { delete impl_; }

bool OFD_TrustStore::AddAnchors(const unsigned char* data, std::size_t size, std::string& error) {
  return AddCertificates(data, size, impl_->anchors, error);
}

bool OFD_TrustStore::AddIntermediates(const unsigned char* data, std::size_t size,
                                      std::string& error) {
  return AddCertificates(data, size, impl_->intermediates, error);
}

bool OFD_TrustStore::AddCrls(const unsigned char* data, std::size_t size, std::string& error) {
  std::vector<SIGN_Owned<X509_CRL>> found;
  const bool any = ReadItems(
      data, size, found,
      [](BIO* bio) {
        return SIGN_Owned<X509_CRL>(PEM_read_bio_X509_CRL(bio, nullptr, nullptr, nullptr));
      },
      [](const unsigned char** at, long size) {
        return SIGN_Owned<X509_CRL>(d2i_X509_CRL(nullptr, at, size));
      });
  if (!any) {
    error = "no revocation list in it (PEM or DER)";
    return false;
  }
  for (SIGN_Owned<X509_CRL>& crl : found) {
    SIGN_Crl entry;
    // A parsed list keeps its encoding, so this gives back the bytes signed.
    const int length = i2d_X509_CRL(crl.get(), nullptr);
    if (length > 0) {
      entry.der.resize(static_cast<std::size_t>(length));
      unsigned char* at = entry.der.data();
      i2d_X509_CRL(crl.get(), &at);
    }
    // The encoding is taken before this move, since crl is null afterwards.
    entry.crl = std::move(crl);
    impl_->crls.push_back(std::move(entry));
  }
  return true;
}

std::size_t OFD_TrustStore::AnchorCount() const { return impl_->anchors.size(); }
