#ifndef VARNEL_HOST_SEAL_H_
#define VARNEL_HOST_SEAL_H_

// Seal data to pictures: a raster picture, an OFD seal package, or a seal
// file or signed value (either layout) whose picture the seal plug-in takes
// out.

#include <string>
#include <vector>

#include "host_document.h"
#include "platform/cca_dib.h"
#include "platform/cca_font.h"
#include "owners.h"
#include "varnel.h"

class CRF_OESPlugin;

namespace varnel {
namespace host {

// The platform's reference seal plug-in, one for the process: it keeps no
// state per request and takes calls from any thread.
VARNEL_EXPORT CRF_OESPlugin& ReferencePlugin();

// Seal data from a file ("-": standard input): false with `error` set when
// it cannot be read, is empty or is too large for the library's 32-bit
// lengths.
VARNEL_EXPORT bool ReadSealData(const std::string& path, std::vector<unsigned char>& bytes,
                                Error& error);
// The same checks on bytes a caller has; `name` is what messages call them.
VARNEL_EXPORT bool CheckSealData(const std::vector<unsigned char>& bytes, const std::string& name,
                                 Error& error);

// When `data` is a seal file or a signed value, replaces it with its seal's
// picture as `plugin` (null: the reference plug-in) gives it, asked as a
// page render asks it (signed value first). Other bytes are left for the
// library to judge. False with `error` (unknown seal data) set for seal
// structures without a usable picture.
VARNEL_EXPORT bool TakeSealPicture(std::vector<unsigned char>& data, const std::string& name,
                                   CRF_OESPlugin* plugin, Error& error);

// The finished picture (RenderSealImageWithStamp: decoded at 300 dpi, the
// effects of `param`, its stamp text when given). Null with `error` set:
// unknown seal data, or a stamp font that cannot be loaded.
VARNEL_EXPORT varnel::DibPtr FinishedSealPicture(std::vector<unsigned char> data,
                                                 const std::string& name,
                                                 const varnel::RenderSealParam& param,
                                                 CRF_OESPlugin* plugin, Error& error);

// The decoded picture alone (ParseSealImage): a raster picture at its own
// size, an OFD seal at `width` x `height` pixels when both are set, else at
// `dpi`. Null with `error` set.
VARNEL_EXPORT varnel::DibPtr DecodedSealPicture(std::vector<unsigned char> data,
                                                const std::string& name, int width, int height,
                                                int dpi, CRF_OESPlugin* plugin, Error& error);

// Why bytes gave no picture, in one line: a picture or OFD package that does
// not decode (with the package's own reason when it has one), or neither.
VARNEL_EXPORT std::string UndecodableReason(const std::vector<unsigned char>& data,
                                            const std::string& name);

// "W x H pixels, more than the 4194304 pixels of a seal picture": why a seal
// picture of that declared size is refused.
VARNEL_EXPORT std::string SealPictureTooLarge(const CCA_Size& size);

// True when the stamp text's font loads as the library will ask for it.
VARNEL_EXPORT bool StampFontLoads(const varnel::RenderSealParam::TextParam& text);

// The bitmap as PNG bytes; false when it cannot be encoded.
VARNEL_EXPORT bool EncodePng(const CCA_Dib& bitmap, std::vector<unsigned char>& png);

}  // namespace host
}  // namespace varnel

#endif  // VARNEL_HOST_SEAL_H_
