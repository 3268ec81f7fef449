// A host of the installed library: draws page 1 of a document with its
// seals (those of signatures that are not valid crossed out) into a PNG,
// then prints the state of every signature.
//   page_host DOC.ofd OUT.png
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <varnel/host.h>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: page_host DOC.ofd OUT.png\n");
    return 2;
  }
  varnel::host::PlatformScope platform;  // before anything else, and outliving it
  varnel::host::Error error;
  std::shared_ptr<varnel::host::Package> package = varnel::host::Package::Open(argv[1], error);
  std::shared_ptr<varnel::host::Document> document =
      package ? package->LoadDocument(0, error) : nullptr;
  if (!document) {
    std::fprintf(stderr, "page_host: %s\n", error.message.c_str());
    return 1;
  }

  varnel::host::DrawOptions options;
  options.dpi = 96;
  options.crossOutNotValid = true;
  varnel::host::PageDrawing page = varnel::host::DrawPageOf(*document, 0, options);
  for (const std::string& line : page.warnings) std::fprintf(stderr, "page_host: %s\n", line.c_str());
  std::vector<unsigned char> png;
  if (!page.ok() || !varnel::host::EncodePng(*page.picture, png)) {
    std::fprintf(stderr, "page_host: %s\n",
                 page.ok() ? "cannot encode the page" : page.error.message.c_str());
    return 1;
  }
  std::FILE* out = std::fopen(argv[2], "wb");
  bool written = out && std::fwrite(png.data(), 1, png.size(), out) == png.size();
  if (out && std::fclose(out) != 0) written = false;
  if (!written) {
    std::fprintf(stderr, "page_host: cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("page 1: %d x %d pixels\n", page.picture->GetWidth(), page.picture->GetHeight());

  varnel::host::Verification verification;
  if (!varnel::host::VerifyDocument(*document, verification, error)) {
    std::fprintf(stderr, "page_host: %s\n", error.message.c_str());
    return 1;
  }
  for (const OFD_SignatureReport& report : verification.reports) {
    std::printf("signature %s: %s\n", report.id.c_str(), OFD_SignatureStateName(report.state));
  }
  return 0;
}
