#include "digest_method.h"

#include <strings.h>

namespace oes {

namespace {

struct Method {
  const char* spelling;
  const char* algorithm;
};

// SM3 with the signer's Z value (1.2.156.10197.1.401.2) needs a public key
// and is not a plain digest: it is left out on purpose.
const Method kMethods[] = {
    {"SM3", "SM3"},
    {"1.2.156.10197.1.401", "SM3"},
    {"SHA-256", "SHA256"},
    {"SHA256", "SHA256"},
    {"2.16.840.1.101.3.4.2.1", "SHA256"},
    {"SHA-1", "SHA1"},
    {"SHA1", "SHA1"},
    {"1.3.14.3.2.26", "SHA1"},
    {"MD5", "MD5"},
    {"1.2.840.113549.2.5", "MD5"},
};

}  // namespace

const char* DigestAlgorithmName(const char* method) {
  if (!method) return nullptr;
  for (const Method& m : kMethods) {
    if (strcasecmp(method, m.spelling) == 0) return m.algorithm;
  }
  return nullptr;
}

}  // namespace oes
