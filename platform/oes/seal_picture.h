#ifndef VARNEL_PLATFORM_OES_SEAL_PICTURE_H_
#define VARNEL_PLATFORM_OES_SEAL_PICTURE_H_

#include <string>

namespace oes {

enum class SealSource { kSealFile, kSignedValue };

// The picture of seal data of the given source, as the plug-in's picture
// requests return it; an OesStatus. Outputs stay as they were on failure.
int ExtractSealPicture(const std::string& data, SealSource source, std::string& picture,
                       std::string& type, int& widthMm, int& heightMm);

}  // namespace oes

#endif  // VARNEL_PLATFORM_OES_SEAL_PICTURE_H_
