/*
 * Answers a host's requests for seal pictures and digests by passing them to helpers and returning
 * their status codes. Picture requests differ only in which input they hand to ExtractSealPicture
 * and as what source. Digest requests first turn the method name into an algorithm name, then
 * either run one EvpDigest at once or keep it in sessions_ between DigestBegin, DigestUpdate and
 * DigestEnd.
 */
#include "platform/crf_referenceoesplugin.h"

#include "digest_method.h"
#include "digest_sessions.h"
#include "evp_digest.h"
#include "seal_picture.h"

// Creating and destroying Sessions needs its full definition, which digest_sessions.h brings in
// here.
CRF_ReferenceOESPlugin::CRF_ReferenceOESPlugin() : sessions_(std::make_unique<Sessions>()) {}
CRF_ReferenceOESPlugin::~CRF_ReferenceOESPlugin() = default;

int CRF_ReferenceOESPlugin::IsSupported(int capability) {
  return capability == CRF_OES_STEPWISE_DIGEST ? 1 : 0;
}

int CRF_ReferenceOESPlugin::GetPictureFromSecond(void*, const std::string& second, int,
                                                 std::string& picture, std::string& type,
                                                 int& widthMm, int& heightMm) {
  return oes::ExtractSealPicture(second, oes::SealSource::kSealFile, picture, type, widthMm,
                                 heightMm);
}

int CRF_ReferenceOESPlugin::GetPictureFromFirst(void*, const std::string& first, int,
                                                std::string& picture, std::string& type,
                                                int& widthMm, int& heightMm) {
  return oes::ExtractSealPicture(first, oes::SealSource::kSignedValue, picture, type, widthMm,
                                 heightMm);
}

int CRF_ReferenceOESPlugin::GetPictureFromBoth(const std::string& second, const std::string& first,
                                               std::string& picture, std::string& type,
                                               int& widthMm, int& heightMm) {
  // The signed value goes first, so its picture wins when both inputs hold one. Any failure there
  // leads to the seal file, whose status is then the one returned.
  int status = oes::ExtractSealPicture(first, oes::SealSource::kSignedValue, picture, type, widthMm,
                                       heightMm);
  if (status == CRF_OES_OK) return status;
  return oes::ExtractSealPicture(second, oes::SealSource::kSealFile, picture, type, widthMm,
                                 heightMm);
}

int CRF_ReferenceOESPlugin::DigestOnce(void*, const std::string& data, const char* method,
                                       std::string& digest) {
  const char* algorithm = oes::DigestAlgorithmName(method);
  if (!algorithm) return CRF_OES_UNKNOWN_METHOD;
  std::unique_ptr<oes::EvpDigest> evp = oes::EvpDigest::Start(algorithm);
  // Collects the result locally, so the caller's digest stays unchanged when a step fails.
  std::string out;
  if (!evp || !evp->Update(data.data(), data.size()) || !evp->Finish(out)) {
    return CRF_OES_DIGEST_FAILED;
  }
  digest = std::move(out);
  return CRF_OES_OK;
}

int CRF_ReferenceOESPlugin::DigestBegin(void*, int& handle, const char* method) {
  const char* algorithm = oes::DigestAlgorithmName(method);
  if (!algorithm) return CRF_OES_UNKNOWN_METHOD;
  int opened = sessions_->Open(algorithm);
  // Zero is never a valid handle, so it marks a failed start; the caller's handle is written only
  // after success.
  if (opened == 0) return CRF_OES_DIGEST_FAILED;
  handle = opened;
  return CRF_OES_OK;
}

int CRF_ReferenceOESPlugin::DigestUpdate(void*, int handle, const std::string& chunk) {
  return sessions_->Update(handle, chunk);
}

int CRF_ReferenceOESPlugin::DigestEnd(void*, int handle, std::string& digest) {
  return sessions_->Close(handle, digest);
}

int CRF_ReferenceOESPlugin::OpenDigestCount() const { return sessions_->Count(); }
