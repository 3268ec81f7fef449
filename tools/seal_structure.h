#ifndef VARNEL_TOOLS_SEAL_STRUCTURE_H_
#define VARNEL_TOOLS_SEAL_STRUCTURE_H_

#include <string>
#include <vector>

namespace cli {

// When `data` (read from `path`) is a seal file or a signed value, replaces
// it with its seal's picture as the reference seal plug-in gives it, so
// that the library decodes the picture. Other bytes are left as they are
// for the library to judge. False with `error` set for seal structures
// that hold no usable picture (a PKCS#7 signature, a picture of no known
// kind).
bool TakeSealPicture(const std::string& path, std::vector<unsigned char>& data,
                     std::string& error);

}  // namespace cli

#endif  // VARNEL_TOOLS_SEAL_STRUCTURE_H_
