#ifndef VARNEL_PYTHON_PLUGIN_H_
#define VARNEL_PYTHON_PLUGIN_H_

#include "platform/crf_oesplugin.h"
#include "varnel/host_seal.h"

namespace vpy {

// The platform's reference seal plug-in, one for the process.
inline CRF_OESPlugin* SealPlugin() { return &varnel::host::ReferencePlugin(); }

}  // namespace vpy

#endif  // VARNEL_PYTHON_PLUGIN_H_
