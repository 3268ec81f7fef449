#ifndef VARNEL_TOOLS_BASE64_H_
#define VARNEL_TOOLS_BASE64_H_

#include <string>

namespace cli {

// Standard base64 with padding, as OFD's CheckValue uses it.
std::string Base64(const std::string& bytes);
// Lower-case hexadecimal.
std::string Hex(const std::string& bytes);

}  // namespace cli

#endif  // VARNEL_TOOLS_BASE64_H_
