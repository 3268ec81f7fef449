#ifndef VARNEL_PYTHON_PLUGIN_H_
#define VARNEL_PYTHON_PLUGIN_H_

#include <string>
#include <vector>

#include "platform/crf_oesplugin.h"

namespace vpy {

// The platform's reference seal plug-in, one for the module (it keeps no
// per-call state and may be used from several threads).
CRF_OESPlugin* SealPlugin();

// The picture inside seal data: a seal file's or a signed value's picture
// through the plug-in, else the data itself (a picture or an OFD seal).
std::vector<unsigned char> SealPictureBytes(std::vector<unsigned char> data);

}  // namespace vpy

#endif  // VARNEL_PYTHON_PLUGIN_H_
