// Pictures of a page drawn into a PDF: JPEG files the readers decode as we
// do keep their bytes, everything else its pixels, each picture once;
// pdfimages tells.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/ca_vectordevice.h"
#include "platform/cca_font.h"
#include "platform/cofd_page.h"
#include "platform/cofd_render.h"
#include "render_support.h"
#include "support/fixtures.h"

namespace {

// pdfimages -list of the file: "enc" of each image line, by object ID.
std::string Encodings(const std::vector<unsigned char>& pdf) {
  char name[] = "/tmp/varnel-pictures-XXXXXX";
  const int fd = ::mkstemp(name);
  if (fd < 0) return "";
  const bool written = ::write(fd, pdf.data(), pdf.size()) == ssize_t(pdf.size());
  ::close(fd);
  std::string out;
  if (FILE* pipe = written ? ::popen((std::string("pdfimages -list '") + name + "'").c_str(), "r")
                           : nullptr) {
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
      char type[32], enc[32];
      int object = 0;
      if (std::sscanf(line, "%*d %*d %31s %*d %*d %*s %*d %*d %31s %*s %d", type, enc, &object) ==
              3 &&
          std::string(type) == "image") {
        out += std::to_string(object) + ":" + enc + " ";
      }
    }
    ::pclose(pipe);
  }
  std::remove(name);
  return out;
}

TEST(VectorPictures, JpegFilesKeepTheirBytesOthersTheirPixels) {
  if (std::system("command -v pdfimages > /dev/null 2>&1") != 0) {
    GTEST_SKIP() << "poppler-utils is not installed";
  }
  CCA_Context::Create();
  struct Case {
    const char* file;
    const char* encoding;  // what the PDF holds
  };
  const Case cases[] = {
      {"jpeg_rgb.jpg", "jpeg"},
      {"jpeg_grey.jpg", "jpeg"},
      {"jpeg_progressive.jpg", "jpeg"},
      // Four components: stored inverted or not, only its writer knows.
      {"jpeg_cmyk.jpg", "image"},
      {"png_rgb.png", "image"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<unsigned char> bytes =
        testsupport::ReadFile(testsupport::SourcePath(std::string("tests/fixtures/images/") + c.file));
    ASSERT_FALSE(bytes.empty());
    // The picture twice on the page: one image in the file.
    ofdtest::Entries entries = rendertest::PagePackage(
        "<ofd:ImageObject ID=\"1\" Boundary=\"0 0 20 20\" CTM=\"20 0 0 20 0 0\" ResourceID=\"30\"/>"
        "<ofd:ImageObject ID=\"2\" Boundary=\"20 20 20 20\" CTM=\"20 0 0 20 0 0\" "
        "ResourceID=\"30\"/>",
        40, 40,
        std::string("<ofd:MultiMedias><ofd:MultiMedia ID=\"30\" Type=\"Image\"><ofd:MediaFile>") +
            c.file + "</ofd:MediaFile></ofd:MultiMedia></ofd:MultiMedias>");
    entries.push_back({std::string("Doc_0/Res/") + c.file, std::string(bytes.begin(), bytes.end())});
    ofdtest::Loaded loaded(entries);
    COFD_Page* page = loaded.Page(0);
    ASSERT_NE(page, nullptr);
    std::unique_ptr<CCA_VectorDocument> file(CCA_VectorDocument::Create(CA_VectorFormat::kPdf, 72));
    ICA_Device* device = file->BeginPage(40, 40);
    ASSERT_NE(device, nullptr);
    CCA_Matrix matrix(72 / 25.4f, 0, 0, 72 / 25.4f, 0, 0);
    COFD_RenderContext context(0);
    context.AppendPage(page, &matrix, 1);
    COFD_ProgressiveRender render(page, CA_CreateRasterDevice, nullptr, 0, 0, 0);
    ASSERT_TRUE(render.StartRender(&context, device));
    while (render.Continue()) {
    }
    std::vector<unsigned char> pdf;
    ASSERT_TRUE(file->Finish(pdf));
    const std::string listed = Encodings(pdf);
    // "N:enc N:enc ": the same object twice, in the expected encoding.
    const std::size_t colon = listed.find(':');
    ASSERT_NE(colon, std::string::npos) << listed;
    const std::string first = listed.substr(0, listed.find(' ') + 1);
    EXPECT_EQ(listed, first + first);
    EXPECT_EQ(first.substr(colon + 1), std::string(c.encoding) + " ");
  }
  CCA_Context::Destroy();
}

}  // namespace
