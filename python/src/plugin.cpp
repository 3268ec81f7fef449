#include "plugin.h"

namespace vpy {

// Placeholder until the platform's reference plug-in is wired in.
CRF_OESPlugin* SealPlugin() { return nullptr; }

std::vector<unsigned char> SealPictureBytes(std::vector<unsigned char> data) { return data; }

}  // namespace vpy
