#ifndef VARNEL_PLATFORM_OES_DIGEST_METHOD_H_
#define VARNEL_PLATFORM_OES_DIGEST_METHOD_H_

namespace oes {

// The digest library's name of a method given by name (any case) or OID;
// null for methods this plug-in does not offer.
const char* DigestAlgorithmName(const char* method);

}  // namespace oes

#endif  // VARNEL_PLATFORM_OES_DIGEST_METHOD_H_
