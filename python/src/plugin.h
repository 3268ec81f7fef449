#ifndef VARNEL_PYTHON_PLUGIN_H_
#define VARNEL_PYTHON_PLUGIN_H_

#include <string>
#include <vector>

#include "platform/crf_oesplugin.h"

namespace vpy {

// The platform's reference seal plug-in, one for the module: it keeps no
// per-request state and its digest handles may be used from any thread.
CRF_OESPlugin* SealPlugin();

// The picture inside seal data: a seal file's or a signed value's picture
// through the plug-in (asked as a page render asks it, signed value first),
// else the data itself for the library to judge (a picture, an OFD seal).
// Throws Error (unknown seal data) for seal structures without a usable
// picture, with the CLI's message about `name`.
std::vector<unsigned char> SealPictureBytes(const std::vector<unsigned char>& data,
                                            const std::string& name);

}  // namespace vpy

#endif  // VARNEL_PYTHON_PLUGIN_H_
