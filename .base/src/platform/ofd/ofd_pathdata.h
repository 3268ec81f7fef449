#ifndef VARNEL_PLATFORM_OFD_OFD_PATHDATA_H_
#define VARNEL_PLATFORM_OFD_OFD_PATHDATA_H_

#include "platform/ca_export.h"
#include "platform/cca_path.h"

// Reads an AbbreviatedData string: S/M x y (new sub-path), L x y, Q x1 y1 x y,
// B x1 y1 x2 y2 x y, A rx ry rotation large sweep x y, C or Z (close). Numbers
// after a command's operands repeat the command. A drawing command without a
// current point starts the sub-path at its end point. Parsing stops at the
// first malformed token; what came before is kept, and the result is false.
CA_EXPORT bool OFD_ParsePathData(const char* data, CCA_Path& path);

#endif  // VARNEL_PLATFORM_OFD_OFD_PATHDATA_H_
