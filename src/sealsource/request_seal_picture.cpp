#include "sealsource/request_seal_picture.h"

#include <new>
#include <string>

#include "varnel/owners.h"
#include "platform/cca_font.h"
#include "platform/crf_oesplugin.h"

namespace varnel {

namespace {

std::string ReadWhole(ICA_StreamReader* stream) {
  std::string bytes;
  if (!stream) return bytes;
  std::size_t size = stream->GetSize();
  if (size == 0) return bytes;
  const unsigned char* content = stream->GetContent();
  if (content) bytes.assign(reinterpret_cast<const char*>(content), size);
  return bytes;
}

// Renders on several threads share the host's plug-in: the hook is written
// once, by whichever comes first, and only read after that, so that the
// plug-in's own plain reads never meet a write.
void LendImageCheck(CRF_OESPlugin& plugin) {
  using Check = bool (*)(unsigned char*, int);
  Check lent = &IsRasterPicture;
  Check seen = __atomic_load_n(&plugin.imageCheck, __ATOMIC_ACQUIRE);
  while (seen != lent &&
         !__atomic_compare_exchange_n(&plugin.imageCheck, &seen, lent, false, __ATOMIC_ACQ_REL,
                                      __ATOMIC_ACQUIRE)) {
  }
}

}  // namespace

bool IsRasterPicture(unsigned char* data, int length) {
  if (!CCA_Context::Get()) return false;
  // The plug-in supplies the length: a negative one must not become a huge
  // size_t read.
  if (!data || length <= 0) return false;
  ReaderPtr reader(
      ICA_StreamReader::CreateMemoryStreamReader(data, static_cast<std::size_t>(length), 0));
  if (!reader) return false;
  DibPtr bitmap(CA_LoadBitmapFromStream(reader.get(), 0, nullptr, nullptr, nullptr));
  return bitmap != nullptr;
}

bool RequestSealPicture(ICA_StreamReader* secondStream, ICA_StreamReader* firstStream,
                        int renderMode, CRF_OESPlugin* plugin, void* pluginData,
                        CCA_BinaryBuf& picture, CCA_String& type, int* out1, int* out2) {
  if (!secondStream && !firstStream) return false;
  if (!plugin) return false;
  std::string second = ReadWhole(secondStream);
  std::string first = ReadWhole(firstStream);
  LendImageCheck(*plugin);

  int spare1 = 0;
  int spare2 = 0;
  int& value1 = out1 ? *out1 : spare1;
  int& value2 = out2 ? *out2 : spare2;
  std::string bytes;
  std::string kind;
  bool found =
      plugin->GetPictureFromSecond(pluginData, second, renderMode, bytes, kind, value1, value2) ==
          0 ||
      plugin->GetPictureFromFirst(pluginData, first, renderMode, bytes, kind, value1, value2) ==
          0 ||
      plugin->GetPictureFromBoth(second, first, bytes, kind, value1, value2) == 0;
  if (!found) return false;
  // Out of memory is a failure of the drawing, not a seal without a picture.
  if (!picture.AppendBuf(bytes.data(), bytes.size())) throw std::bad_alloc();
  type = CCA_String(kind.data(), static_cast<int>(kind.size()));
  return true;
}

}  // namespace varnel
