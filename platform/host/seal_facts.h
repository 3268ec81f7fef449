#ifndef VARNEL_PLATFORM_HOST_SEAL_FACTS_H_
#define VARNEL_PLATFORM_HOST_SEAL_FACTS_H_

#include <string>
#include <vector>

#include "varnel/host_value.h"

namespace varnel {
namespace host {

// The facts of a seal file, a signed value or a PKCS#7 signature (the
// kinds "seal", "signedValue", "pkcs7" of DescribeFile); false, `facts`
// untouched, when the bytes are none of these.
bool SealStructureFacts(const std::vector<unsigned char>& bytes, const std::string& name,
                        Value& facts);

}  // namespace host
}  // namespace varnel

#endif  // VARNEL_PLATFORM_HOST_SEAL_FACTS_H_
