/*
 * Computes a digest of a memory block through a seal plug-in and appends it to the caller's
 * buffer. A plug-in that reports stepwise support gets the data in chunks through a begin, update,
 * end sequence. If it has no such support, or that sequence fails, the whole block goes to it in
 * one call, whose status becomes the result.
 */
#include "varnel/varnel.h"

#include <new>
#include <string>

#include "platform/cca_binarybuf.h"
#include "platform/crf_oesplugin.h"

namespace varnel {

namespace {

constexpr int kStepwiseDigest = CRF_OES_STEPWISE_DIGEST;
// The stepwise digest copies at most one chunk of the caller's data at a time.
constexpr unsigned int kChunkSize = 16384;

// Throws when the buffer cannot grow, so running out of memory is not mistaken for a plug-in
// status.
void AppendDigest(CCA_BinaryBuf& digest, const std::string& bytes) {
  if (!digest.AppendBuf(bytes.data(), bytes.size())) throw std::bad_alloc();
}

bool StepwiseDigest(unsigned char* data, unsigned int length, const char* digestMethod,
                    CRF_OESPlugin* plugin, void* pluginData, CCA_BinaryBuf& digest) {
  int handle = 0;
  if (plugin->DigestBegin(pluginData, handle, digestMethod) != 0) return false;
  // Rounds up without adding to length, which could wrap near the 32-bit limit. For 40000 bytes
  // this gives 3 chunks: two of 16384 and a last one of 7232.
  unsigned int chunks = length / kChunkSize + (length % kChunkSize != 0 ? 1 : 0);
  std::string chunk;
  for (unsigned int i = 0; i < chunks; ++i) {
    unsigned int offset = i * kChunkSize;
    unsigned int size = length - offset < kChunkSize ? length - offset : kChunkSize;
    chunk.assign(reinterpret_cast<const char*>(data) + offset, size);
    if (plugin->DigestUpdate(pluginData, handle, chunk) != 0) break;
  }
  // Ended in every case: the plug-in decides from its own state.
  std::string bytes;
  if (plugin->DigestEnd(pluginData, handle, bytes) != 0) return false;
  AppendDigest(digest, bytes);
  return true;
}

}  // namespace

int CalcDigest(unsigned char* data, unsigned int length, const char* digestMethod,
               CRF_OESPlugin* plugin, void* pluginData, CCA_BinaryBuf& digest) {
  // Null data is accepted with length 0, which asks for the digest of empty input.
  if (!plugin || !digestMethod || (!data && length > 0)) return -1;
  if (plugin->IsSupported(kStepwiseDigest) &&
      StepwiseDigest(data, length, digestMethod, plugin, pluginData, digest)) {
    return 0;
  }
  // Also reached after a failed stepwise run, which appends only once DigestEnd has succeeded, so
  // digest holds no partial result here.
  std::string all;
  if (length > 0) all.assign(reinterpret_cast<const char*>(data), length);
  std::string bytes;
  int status = plugin->DigestOnce(pluginData, all, digestMethod, bytes);
  if (status == 0) AppendDigest(digest, bytes);
  return status;
}

}  // namespace varnel
