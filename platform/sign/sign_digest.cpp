/*
 * Maps digest method names to kinds and computes the digests through OpenSSL, with Base64 for
 * showing or comparing them as text. A caller turns the method into a kind with SIGN_DigestKindOf
 * and passes it to SIGN_Digest, which refuses an unknown kind. SIGN_Sm3 is the shortcut for plain
 * SM3.
 */
#include "sign/sign_digest.h"

#include <cctype>

#include "sign/sign_openssl.h"

namespace {

// Drops spaces, hyphens and underscores and lowers the case, so "SHA-256" and "sha_256" both
// become "sha256". Dots stay, which keeps object identifiers intact.
std::string Normalised(const std::string& method) {
  std::string out;
  for (char ch : method) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (std::isspace(c) || c == '-' || c == '_') continue;
    out += static_cast<char>(std::tolower(c));
  }
  return out;
}

const char* FetchName(SIGN_DigestKind kind) {
  switch (kind) {
    case SIGN_DigestKind::kSm3:
    // The algorithm is the same with Z; the difference lies in the prefix, which the caller of
    // SIGN_Digest has to supply.
    case SIGN_DigestKind::kSm3WithZ: return "SM3";
    case SIGN_DigestKind::kSha256: return "SHA256";
    case SIGN_DigestKind::kSha1: return "SHA1";
    case SIGN_DigestKind::kMd5: return "MD5";
    case SIGN_DigestKind::kUnknown: break;
  }
  return nullptr;
}

}  // namespace

SIGN_DigestKind SIGN_DigestKindOf(const std::string& method) {
  const std::string m = Normalised(method);
  if (m == "1.2.156.10197.1.401" || m == "sm3") return SIGN_DigestKind::kSm3;
  if (m == "1.2.156.10197.1.401.2") return SIGN_DigestKind::kSm3WithZ;
  if (m == "2.16.840.1.101.3.4.2.1" || m == "sha256") return SIGN_DigestKind::kSha256;
  if (m == "1.3.14.3.2.26" || m == "sha1") return SIGN_DigestKind::kSha1;
  if (m == "1.2.840.113549.2.5" || m == "md5") return SIGN_DigestKind::kMd5;
  return SIGN_DigestKind::kUnknown;
}

// Hashes the prefix and the data as one message without joining them in memory. Either may be null
// if its size is zero, and out changes only on success.
bool SIGN_Digest(SIGN_DigestKind kind, const unsigned char* prefix, std::size_t prefixSize,
                 const unsigned char* data, std::size_t size, std::vector<unsigned char>& out) {
  const char* name = FetchName(kind);
  if (!name) return false;
  SIGN_Owned<EVP_MD> md(EVP_MD_fetch(nullptr, name, nullptr));
  SIGN_Owned<EVP_MD_CTX> ctx(EVP_MD_CTX_new());
  if (!md || !ctx) return false;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestInit_ex2(ctx.get(), md.get(), nullptr) != 1 ||
      (prefixSize && EVP_DigestUpdate(ctx.get(), prefix, prefixSize) != 1) ||
      (size && EVP_DigestUpdate(ctx.get(), data, size) != 1) ||
      EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1) {
    return false;
  }
  out.assign(digest, digest + length);
  return true;
}

// The result of SIGN_Digest is not passed on, so an empty vector is the sign of failure.
std::vector<unsigned char> SIGN_Sm3(const unsigned char* data, std::size_t size) {
  std::vector<unsigned char> out;
  SIGN_Digest(SIGN_DigestKind::kSm3, nullptr, 0, data, size, out);
  return out;
}

std::string SIGN_Base64(const std::vector<unsigned char>& data) {
  // Four characters for every three bytes begun, plus one for the zero that EVP_EncodeBlock
  // appends: 5 bytes need 8 + 1 = 9. The resize below cuts that zero off again.
  std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&out[0]), data.data(),
                          static_cast<int>(data.size()));
  out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return out;
}
