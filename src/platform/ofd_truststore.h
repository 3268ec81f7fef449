#ifndef VARNEL_PLATFORM_OFD_TRUSTSTORE_H_
#define VARNEL_PLATFORM_OFD_TRUSTSTORE_H_

// What a host trusts when it asks who signed a document: trust anchors,
// intermediate certificates that help build chains, and revocation lists.
// Nothing is trusted by default; a store without anchors trusts no one.

#include <cstddef>
#include <string>

#include "ca_export.h"

class CA_EXPORT OFD_TrustStore {
 public:
  OFD_TrustStore();
  ~OFD_TrustStore();
  OFD_TrustStore(const OFD_TrustStore&) = delete;
  OFD_TrustStore& operator=(const OFD_TrustStore&) = delete;

  // Each call takes one file's bytes: one DER item, or PEM with any number
  // of blocks of the kind asked for. False, with nothing added and `error`
  // set, when the bytes hold none. An anchor may be any certificate: a
  // root, an intermediate or a signer's own certificate.
  bool AddAnchors(const unsigned char* data, std::size_t size, std::string& error);
  bool AddIntermediates(const unsigned char* data, std::size_t size, std::string& error);
  bool AddCrls(const unsigned char* data, std::size_t size, std::string& error);

  std::size_t AnchorCount() const;

  // Add only while no verification uses the store; verifications may then
  // share it from any number of threads.
  struct Impl;

 private:
  friend struct CA_ImplAccess;
  Impl* impl_ = nullptr;  // owned
};

#endif  // VARNEL_PLATFORM_OFD_TRUSTSTORE_H_
