/*
 * Gets a seal picture as a bitmap from bytes that are either the picture itself or a seal
 * structure around it. The bytes are checked for size, then unwrapped in place if they are a seal
 * or a signed value, then handed to the renderer or decoder. Only when that yields no bitmap are
 * the bytes examined again to find a message that names the cause. Results go through owning
 * pointers, with null and a filled Error for input that cannot be used.
 */
#include <climits>
#include <memory>

#include "platform/cca_binarybuf.h"
#include "platform/cca_dib.h"
#include "platform/cca_font.h"
#include "platform/cofd_package.h"
#include "platform/crf_referenceoesplugin.h"
#include "platform/ica_streamreader.h"
#include "ses/ses_model.h"
#include "varnel/host_seal.h"
#include "varnel/owners.h"

namespace varnel {
namespace host {

namespace {

Error UnknownSealData(std::string message) {
  return Error{ErrorKind::kUnknownSealData, std::move(message)};
}

}  // namespace

// One instance for the whole process, built on first use. The language makes its construction safe
// between threads; that does not cover calls on the plugin.
CRF_OESPlugin& ReferencePlugin() {
  static CRF_ReferenceOESPlugin plugin;
  return plugin;
}

bool CheckSealData(const std::vector<unsigned char>& bytes, const std::string& name,
                   Error& error) {
  if (bytes.empty()) {
    error = Error{ErrorKind::kUnreadableInput, name + " is empty"};
    return false;
  }
  // The renderer and decoder take the length as an unsigned int. This check is what lets the casts
  // below keep the full value: 4294967306 bytes would otherwise wrap to 10.
  if (bytes.size() > UINT_MAX) {
    error = Error{ErrorKind::kUnreadableInput, name + " is too large for seal data"};
    return false;
  }
  return true;
}

bool ReadSealData(const std::string& path, std::vector<unsigned char>& bytes, Error& error) {
  return ReadInput(path, bytes, error) && CheckSealData(bytes, path, error);
}

// Replaces `data` with the picture inside it. Data of no known seal structure is left as it is and
// counts as success, since it may already be a raster picture or an OFD package. `data` is also
// unchanged on failure.
bool TakeSealPicture(std::vector<unsigned char>& data, const std::string& name,
                     CRF_OESPlugin* plugin, Error& error) {
  ses::SesObject object = ses::ParseSesObject(ses::Bytes{data.data(), data.size()});
  if (object.kind == ses::SesKind::kUnknown) return true;
  if (object.kind == ses::SesKind::kPkcs7) {
    error = UnknownSealData(name + " is a PKCS#7 signature: it holds no seal picture");
    return false;
  }
  if (!plugin) plugin = &ReferencePlugin();
  const std::string bytes(data.begin(), data.end());
  std::string picture, type;
  int widthMm = 0, heightMm = 0;
  // The same bytes go in as both inputs, so one call serves a seal and a signed value alike. Zero
  // means the picture was found.
  if (plugin->GetPictureFromBoth(bytes, bytes, picture, type, widthMm, heightMm) != 0) {
    error = UnknownSealData("the seal picture in " + name +
                            " is of no known kind (its label says \"" +
                            object.AnySeal()->picture.type + "\")");
    return false;
  }
  data.assign(picture.begin(), picture.end());
  return true;
}

// Called after decoding has failed, so it looks for a reason and not for a picture. A recognised
// raster format is tested first, then an OFD package, whose first page is loaded and parsed to get
// the most exact message. If all of that works, rendering itself is what failed.
std::string UndecodableReason(const std::vector<unsigned char>& data, const std::string& name) {
  varnel::ReaderPtr reader(ICA_StreamReader::CreateMemoryStreamReader(data.data(), data.size(), 0));
  if (!reader) throw std::bad_alloc();
  if (CA_GetImageFormat(reader.get()) != 0) return "cannot decode the picture in " + name;
  // The format test used the same reader, so the package check needs it back at the start.
  reader->SetPosition(0);
  if (COFD_Package::CheckFileType(reader.get()) == 1) {
    // The package's own reason, when it has one.
    Error error;
    std::shared_ptr<Package> package = Package::FromBytes(data, name, error);
    if (!package) return error.message;
    std::shared_ptr<Document> document = package->LoadDocument(0, error);
    if (!document || !document->LoadPage(0, true, error)) return name + ": " + error.message;
    return "cannot render the OFD seal package " + name;
  }
  return name + " is neither a raster picture nor an OFD seal package";
}

// Makes the end of a sentence. A size of 20000 by 20000 starts it with "20000 x 20000 pixels"; an
// unknown size, with width 0, starts it with "larger".
std::string SealPictureTooLarge(const CCA_Size& size) {
  std::string claimed = size.width > 0 ? std::to_string(size.width) + " x " +
                                             std::to_string(size.height) + " pixels"
                                       : "larger";
  return claimed + ", more than the " + std::to_string(varnel::kMaxSealImagePixels) +
         " pixels of a seal picture";
}

bool StampFontLoads(const varnel::RenderSealParam::TextParam& text) {
  varnel::FontPtr font(new CCA_Font(nullptr));
  return font->LoadFont(text.fontName, text.fontName, 3, text.bold ? 700 : 400, text.italic) != 0;
}

// `data` is taken by value because unwrapping overwrites it.
varnel::DibPtr FinishedSealPicture(std::vector<unsigned char> data, const std::string& name,
                                   const varnel::RenderSealParam& param, CRF_OESPlugin* plugin,
                                   Error& error) {
  if (!CheckSealData(data, name, error)) return nullptr;
  if (!TakeSealPicture(data, name, plugin, error)) return nullptr;
  varnel::DibPtr picture(varnel::RenderSealImageWithStamp(
      data.data(), static_cast<unsigned int>(data.size()), param));
  if (picture) return picture;
  // A missing stamp font can also leave no picture, so the font is tried before the picture data
  // gets the blame.
  if (param.textParam && !StampFontLoads(*param.textParam)) {
    error = Error{ErrorKind::kFontNotFound,
                  "cannot draw the stamp text: font '" +
                      std::string(param.textParam->fontName.ToUTF8().c_str()) +
                      "' cannot be loaded"};
  } else {
    error = UnknownSealData(UndecodableReason(data, name));
  }
  return nullptr;
}

varnel::DibPtr DecodedSealPicture(std::vector<unsigned char> data, const std::string& name,
                                  int width, int height, int dpi, CRF_OESPlugin* plugin,
                                  Error& error) {
  if (!CheckSealData(data, name, error) || !TakeSealPicture(data, name, plugin, error)) {
    return nullptr;
  }
  // A size counts only when both sides are positive. 300 x 0 becomes 0 x 0 and `dpi` decides; 300
  // x 200 is used as given and `dpi` is passed as 0.
  if (width <= 0 || height <= 0) width = height = 0;
  bool isOfd = false;
  varnel::SealImageReport report;
  varnel::DibPtr picture(varnel::ParseSealImage(data.data(), static_cast<unsigned int>(data.size()),
                                                width, height, width ? 0 : dpi, isOfd, &report));
  if (picture) return picture;
  // Running out of memory says nothing about the input, so it is thrown and not reported as bad
  // seal data.
  if (report.status == varnel::SealImageStatus::kOutOfMemory) throw std::bad_alloc();
  if (report.status == varnel::SealImageStatus::kTooLarge) {
    error = UnknownSealData("the picture in " + name + " is " + SealPictureTooLarge(report.size));
  } else {
    error = UnknownSealData(UndecodableReason(data, name));
  }
  return picture;
}

bool EncodePng(const CCA_Dib& bitmap, std::vector<unsigned char>& png) {
  CCA_BinaryBuf encoded;
  // `png` keeps its old content when encoding fails.
  if (!CA_EncodePng(&bitmap, encoded)) return false;
  png.assign(encoded.GetBuffer(), encoded.GetBuffer() + encoded.GetSize());
  return true;
}

}  // namespace host
}  // namespace varnel
