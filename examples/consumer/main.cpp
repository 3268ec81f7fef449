// A small host: a seal picture with round stamp text, written as PNG.
// Usage: seal_stamp SEAL OUT.png
#include <cstdio>
#include <vector>

#include <varnel/owners.h>
#include <varnel/platform/cca_binarybuf.h>
#include <varnel/platform/cca_font.h>
#include <varnel/platform/ica_device.h>
#include <varnel/varnel.h>

namespace {

// Appends the file to bytes and counts an empty file as a failure, so Run never passes zero-length
// seal data on.
bool ReadFile(const char* path, std::vector<unsigned char>& bytes) {
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  unsigned char chunk[65536];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  // fread returns 0 both at the end of the file and on an error; ferror tells them apart and has
  // to be asked before fclose.
  bool ok = !std::ferror(file);
  std::fclose(file);
  return ok && !bytes.empty();
}

bool WriteFile(const char* path, const CCA_BinaryBuf& png) {
  std::FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  bool ok = std::fwrite(png.GetBuffer(), 1, png.GetSize(), file) == png.GetSize();
  // Buffered bytes may reach the disk only in fclose, so its result counts too. It stands first in
  // the expression because a short write would otherwise skip the close.
  return std::fclose(file) == 0 && ok;
}

int Run(const char* sealPath, const char* outPath) {
  std::vector<unsigned char> seal;
  if (!ReadFile(sealPath, seal)) {
    std::fprintf(stderr, "seal_stamp: cannot read %s\n", sealPath);
    return 1;
  }
  // Has to come before the rendering call, which returns null while no device creator is
  // registered.
  varnel::SetDeviceCreator(CA_CreateRasterDevice, nullptr);

  // The braces zero every option: no cross-out, no blur, own colours.
  varnel::RenderSealParam::ImageParam image{};
  varnel::RenderSealParam::TextParam text{};
  text.fontSize = 24;
  text.layout = 1;
  text.horizontalAlign = 2;
  // Opaque dark red: alpha 0xFF, red 0xC0 (192), green and blue 0.
  text.color = 0xFFC00000;
  text.text = CCA_WString(u"CONSUMER");
  text.fontName = CCA_WString(u"DejaVu Sans");
  // Holds plain pointers to the two locals above, which must outlive the rendering call.
  varnel::RenderSealParam param{&image, &text};

  varnel::DibPtr picture(varnel::RenderSealImageWithStamp(
      seal.data(), static_cast<unsigned int>(seal.size()), param));
  CCA_BinaryBuf png;
  if (!picture || !CA_EncodePng(picture.get(), png) || !WriteFile(outPath, png)) {
    std::fprintf(stderr, "seal_stamp: no picture from %s\n", sealPath);
    return 1;
  }
  std::printf("%dx%d\n", picture->GetWidth(), picture->GetHeight());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: seal_stamp SEAL OUT.png\n", stderr);
    return 2;
  }
  CCA_Context::Create();
  // Run is a separate function so that its picture, strings and buffers are destroyed before the
  // context is.
  int code = Run(argv[1], argv[2]);
  CCA_Context::Destroy();
  return code;
}
