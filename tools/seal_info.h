#ifndef VARNEL_TOOLS_SEAL_INFO_H_
#define VARNEL_TOOLS_SEAL_INFO_H_

#include <string>
#include <vector>

namespace cli {

// `varnel info` for a seal file, a signed value or a PKCS#7 signature: the
// layout, version, esID, name, picture kind and size, maker and validity.
// False (nothing printed) when the bytes are none of these.
bool DescribeSealStructure(const std::string& path, const std::vector<unsigned char>& bytes,
                           bool asJson);

}  // namespace cli

#endif  // VARNEL_TOOLS_SEAL_INFO_H_
