#ifndef VARNEL_PLATFORM_SIGN_SIGN_DIGEST_H_
#define VARNEL_PLATFORM_SIGN_SIGN_DIGEST_H_

#include <cstddef>
#include <string>
#include <vector>

// The digests that signatures and their references name, by OID or name.
enum class SIGN_DigestKind {
  kUnknown,
  kSm3,
  kSm3WithZ,  // SM3 over the signer key's Z value, then the data
  kSha256,
  kSha1,
  kMd5,
};

// "1.2.156.10197.1.401", "SM3", "sm3", "SHA-256", "2.16.840.1.101.3.4.2.1",
// ...; kUnknown for anything else. Surrounding white space is ignored.
SIGN_DigestKind SIGN_DigestKindOf(const std::string& method);

// The digest of `prefix` followed by `data` (kSm3WithZ digests as SM3: the
// caller passes the Z value as `prefix`). False for kUnknown.
bool SIGN_Digest(SIGN_DigestKind kind, const unsigned char* prefix, std::size_t prefixSize,
                 const unsigned char* data, std::size_t size, std::vector<unsigned char>& out);

std::vector<unsigned char> SIGN_Sm3(const unsigned char* data, std::size_t size);

// Standard base64 with padding, no line breaks.
std::string SIGN_Base64(const std::vector<unsigned char>& data);

#endif  // VARNEL_PLATFORM_SIGN_SIGN_DIGEST_H_
