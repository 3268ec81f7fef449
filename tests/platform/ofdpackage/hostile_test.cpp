// Hostile packages: each one limit or fault, refused with a line that names
// it, or loaded with one warning for what is left out.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ofd_file.h"
#include "platform/cca_font.h"
#include "platform/cofd_page.h"
#include "platform/cofd_render.h"
#include "support/zip_writer.h"
#include "support/fixtures.h"

namespace {

// Opens damaged or oversized packages, some read from fixtures and some built in memory, and
// compares the exact text each one leaves behind. Faults surface at two stages: loading the
// package sets a status and an error on it, while a page's own faults wait until its contents are
// parsed. What is merely left out goes to warning lists on the document and on the page, and
// parsing still succeeds. The built packages reuse the parts of one small fixture, so a test
// changes just the page, the page list or the number of entries.
constexpr testsupport::ZipWriter::Method kStored = testsupport::ZipWriter::Method::kStore;

using ofdtest::OfdFile;

// Reads the bytes itself and hands them to the constructor. A refused package still yields an
// object, whose load status and error the tests then inspect.
std::unique_ptr<OfdFile> Hostile(const std::string& name) {
  return std::make_unique<OfdFile>(
      testsupport::ReadFile(testsupport::SourcePath("tests/fixtures/hostile/" + name)));
}

// Gives an empty string both when there is no package object and when no error was recorded, so a
// test that expects success has to check the load status as well.
std::string LastError(const OfdFile& file) {
  return file.package() ? file.package()->GetLastError().c_str() : "";
}

// The location is absolute within the package and starts with a slash; the entry names passed to
// the ZIP writer have none. Building the string from the byte range keeps zero bytes.
std::string Part(const OfdFile& seal, const char* location) {
  std::vector<unsigned char> bytes;
  seal.ReadPart(location, &bytes);
  return std::string(bytes.begin(), bytes.end());
}

// seal-40mm.ofd's parts with `content` as its page, and `extra` empty
// entries.
std::vector<unsigned char> PackageWith(const std::string& content, int extra = 0) {
  auto seal = OfdFile::Fixture("seal-40mm.ofd");
  testsupport::ZipWriter zip;
  zip.Add("OFD.xml", Part(*seal, "/OFD.xml"), kStored);
  zip.Add("Doc_0/Document.xml", Part(*seal, "/Doc_0/Document.xml"), kStored);
  // Empty content means the fixture's own page is kept, which is how the entry-count cases get a
  // page that is otherwise ordinary.
  zip.Add("Doc_0/Pages/Page_0/Content.xml",
          content.empty() ? Part(*seal, "/Doc_0/Pages/Page_0/Content.xml") : content, kStored);
  // The extras have distinct names and no data, so they raise the entry count and add nothing to
  // the declared size. The package ends up with 3 + extra entries.
  for (int i = 0; i < extra; ++i) zip.Add("Doc_0/Res/r" + std::to_string(i), "", kStored);
  return zip.Finish();
}

// A Page part of exactly `elements` elements.
std::string FlatPage(long long elements) {
  std::string xml = "<ofd:Page xmlns:ofd=\"http://www.ofdspec.org/2016\">";
  // Each child takes four characters and the 64 covers the root's tags, so appending millions of
  // children does not keep reallocating.
  xml.reserve(static_cast<std::size_t>(elements) * 4 + 64);
  // Starts at 1 because the root counts as an element: 5 elements are the root and four children.
  for (long long i = 1; i < elements; ++i) xml += "<x/>";
  return xml + "</ofd:Page>";
}

TEST(HostilePackage, RefusalsNameTheLimit) {
  struct Case {
    const char* name;
    std::unique_ptr<OfdFile> file;
    const char* error;
  };
  // The first case adds 20000 - 2 extras to the three real parts, which makes the 20001 its
  // message names.
  Case cases[] = {
      {"entries", std::make_unique<OfdFile>(PackageWith("", static_cast<int>(OFD_MAX_ENTRIES) - 2)),
       "too many entries (20001 > 20000)"},
      {"declared-300mib.ofd", Hostile("declared-300mib.ofd"),
       "entry \"Doc_0/Res/huge.bin\" declares 300 MiB, more than the 256 MiB limit"},
      {"declared-4.5gib.ofd", Hostile("declared-4.5gib.ofd"),
       "entry \"Doc_0/Res/huge.bin\" declares 4.5 GiB, more than the 256 MiB limit"},
      {"bomb-overlapping.ofd", OfdFile::Fixture("bomb-overlapping.ofd"),
       "the entries declare more than 1 GiB together, the limit of a package"},
      {"not-a-zip.ofd", OfdFile::Fixture("not-a-zip.ofd"), "not a ZIP archive"},
      {"malformed-ofd-xml.ofd", OfdFile::Fixture("malformed-ofd-xml.ofd"),
       "OFD.xml is not well-formed XML ("},
      {"no-ofd-xml.ofd", OfdFile::Fixture("no-ofd-xml.ofd"), "OFD.xml is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Here a non-zero status is the failure; ParseContents() is the other way round and returns 0
    // when it fails.
    EXPECT_NE(c.file->load_status(), 0);
    // The expected text has to start the message but need not end it. That is why the XML cases
    // stop at the open parenthesis: the parser's own detail follows and is not pinned.
    EXPECT_EQ(LastError(*c.file).find(c.error), 0u) << LastError(*c.file);
  }
  // One entry under the limit still loads.
  OfdFile under(PackageWith("", static_cast<int>(OFD_MAX_ENTRIES) - 3));
  EXPECT_EQ(under.load_status(), 0);
  EXPECT_EQ(LastError(under), "");
}

TEST(HostilePackage, PageErrorsNameTheLimit) {
  struct {
    const char* name;
    std::unique_ptr<OfdFile> file;
    const char* error;
  } cases[] = {
      {"deep-nesting.ofd", Hostile("deep-nesting.ofd"),
       "Doc_0/Pages/Page_0/Content.xml nests XML elements deeper than 256, the limit of a part"},
      {"limit + 1 elements", std::make_unique<OfdFile>(PackageWith(FlatPage(OFD_MAX_XML_ELEMENTS + 1))),
       "Doc_0/Pages/Page_0/Content.xml has more than 2000000 XML elements, the limit of a part"},
      {"malformed-content.ofd", OfdFile::Fixture("malformed-content.ofd"),
       "Doc_0/Pages/Page_0/Content.xml is not well-formed XML ("},
      {"no-content-xml.ofd", OfdFile::Fixture("no-content-xml.ofd"),
       "the page's content part is missing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The document has to load and hand out the page, since these faults belong to the page part
    // and are reported by parsing it.
    ASSERT_NE(c.file->document(), nullptr);
    std::unique_ptr<COFD_Page> page = c.file->Page(0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ParseContents(), 0);
    std::string error = page->GetLastError().c_str();
    EXPECT_EQ(error.find(c.error), 0u) << error;
  }
  // Exactly 2000000 elements, root included, must parse; the case above has one more.
  OfdFile at(PackageWith(FlatPage(OFD_MAX_XML_ELEMENTS)));
  std::unique_ptr<COFD_Page> page = at.Page(0);
  ASSERT_NE(page, nullptr);
  EXPECT_NE(page->ParseContents(), 0) << page->GetLastError().c_str();
}

// Each page has a budget of its own: two pages that each take most of it
// load and parse side by side, as any number would on threads.
TEST(HostilePackage, XmlBudgetBoundsEachPageByItself) {
  // Nine tenths of 2000000 is 1800000 elements a page. Each page fits alone, but the two together
  // make 3600000, which a shared budget would refuse.
  const long long elements = OFD_MAX_XML_ELEMENTS * 9 / 10;
  std::string big = FlatPage(elements);
  auto seal = OfdFile::Fixture("seal-40mm.ofd");
  testsupport::ZipWriter zip;
  zip.Add("OFD.xml", Part(*seal, "/OFD.xml"), kStored);
  std::string document = Part(*seal, "/Doc_0/Document.xml");
  std::string pages = "<ofd:Page ID=\"1\" BaseLoc=\"Pages/Page_0/Content.xml\"/>"
                      "<ofd:Page ID=\"2\" BaseLoc=\"Pages/Page_1/Content.xml\"/>";
  // The space after the name keeps the search from stopping at a longer element name that begins
  // the same way, such as the enclosing page list.
  std::size_t from = document.find("<ofd:Page ");
  // The 2 takes in the closing slash and bracket, so the whole element is replaced by the two new
  // ones.
  std::size_t to = document.find("/>", from) + 2;
  ASSERT_NE(from, std::string::npos);
  document.replace(from, to - from, pages);
  zip.Add("Doc_0/Document.xml", document, kStored);
  zip.Add("Doc_0/Pages/Page_0/Content.xml", big, kStored);
  zip.Add("Doc_0/Pages/Page_1/Content.xml", big, kStored);
  OfdFile file(zip.Finish());
  ASSERT_NE(file.document(), nullptr);
  ASSERT_EQ(file.document()->GetPageCount(), 2);
  std::unique_ptr<COFD_Page> first = file.Page(0);
  std::unique_ptr<COFD_Page> second = file.Page(1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Both pages exist before either is parsed, and the first stays alive while the second parses.
  for (COFD_Page* page : {first.get(), second.get()}) {
    EXPECT_NE(page->ParseContents(), 0) << page->GetLastError().c_str();
  }
}

// Creates the context before each test and destroys it afterwards. Files and pages are locals of
// the test body, so they are gone before the context is.
class HostileWarnings : public testing::Test {
 protected:
  void SetUp() override { CCA_Context::Create(); }
  void TearDown() override { CCA_Context::Destroy(); }
};

// Document lines come before page lines, and the prefix tells which object gave the warning. A
// null page gives the document's lines alone.
std::vector<std::string> Warnings(const COFD_Document& document, const COFD_Page* page) {
  std::vector<std::string> lines;
  for (int i = 0; i < document.GetWarningCount(); ++i) {
    lines.push_back(std::string("document: ") + document.GetWarning(i).c_str());
  }
  for (int i = 0; page && i < page->GetWarningCount(); ++i) {
    lines.push_back(std::string("page: ") + page->GetWarning(i).c_str());
  }
  return lines;
}

TEST_F(HostileWarnings, OneLineForEachThingLeftOut) {
  struct {
    const char* name;
    std::unique_ptr<OfdFile> file;
    // Compared as a whole list, so an extra line, a missing one or a different order fails the
    // case.
    std::vector<std::string> warnings;
    // Seal annotations expected on page 0 after parsing. A seal whose signed value or signature
    // file is missing counts as 0, against 1 for the intact signature.
    int seals;
  } cases[] = {
      {"seal-40mm.ofd", OfdFile::Fixture("seal-40mm.ofd"), {}, 0},
      {"sig-basic.ofd", OfdFile::Fixture("sig-basic.ofd"), {}, 1},
      {"missing-signed-value.ofd", Hostile("missing-signed-value.ofd"),
       {"page: seal 1: its signed value /Doc_0/Signs/Sign_0/SignedValue.dat is missing"}, 0},
      {"missing-signature-file.ofd", Hostile("missing-signature-file.ofd"),
       {"document: signature left out: Doc_0/Signs/Sign_0/Signature.xml is missing"}, 0},
      {"sig-missing-signatures.ofd", OfdFile::Fixture("sig-missing-signatures.ofd"),
       {"document: signatures left out: Doc_0/Signs/Signatures.xml is missing"}, 0},
      {"huge-picture.ofd", Hostile("huge-picture.ofd"),
       {"page: image object 6 left out: Doc_0/Res/pic.png is no picture that can be decoded"}, 0},
      {"truncated-picture.ofd", Hostile("truncated-picture.ofd"),
       {"page: image object 6 left out: Doc_0/Res/pic.png is no picture that can be decoded"}, 0},
      {"outside-locations.ofd", Hostile("outside-locations.ofd"),
       {"page: image object 6 left out: its file /etc/passwd is not in the package",
        "page: image object 7 left out: its file file:///etc/hostname is not in the package",
        "page: image object 8 left out: its file ../../../../tmp/x.png is not in the package"},
       0},
      {"broken-fonts.ofd", Hostile("broken-fonts.ofd"),
       {"page: font 3: its file Doc_0/Res/cut.ttf is no font that can be read, its text is "
        "drawn in another font",
        "page: font 4: its file gone.ttf is not in the package, its text is drawn in another "
        "font"},
       0},
      {"bomb-lying-size.ofd", OfdFile::Fixture("bomb-lying-size.ofd"),
       {"page: image object 6 left out: entry \"Doc_0/Res/bomb.png\" inflates past the 4 KiB "
        "it declares"},
       0},
      {"missing-template.ofd", OfdFile::Fixture("missing-template.ofd"),
       {"document: template 8 left out: Doc_0/Tpls/Tpl_0/Content.xml is missing",
        "page: template 77 left out: the document has no such template"},
       0},
      {"composite-tiny-paths.ofd", Hostile("composite-tiny-paths.ofd"),
       {"page: graphic units past the limit of 500000 of a page are left out"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.file->document(), nullptr) << LastError(*c.file);
    std::unique_ptr<COFD_Page> page = c.file->Page(0);
    ASSERT_NE(page, nullptr);
    // Parsing must succeed even with parts left out; the loss shows up in the warnings alone.
    EXPECT_NE(page->ParseContents(), 0) << page->GetLastError().c_str();
    EXPECT_EQ(Warnings(*c.file->document(), page.get()), c.warnings);
    EXPECT_EQ(page->GetSealAnnotationCount(), c.seals);
  }
}

TEST_F(HostileWarnings, AThousandFaultsAreToldAsAHundredAndOneLines) {
  std::string objects;
  // Object 1 asks for resource 5001 and object 1000 for resource 6000, so each object has its own
  // unresolved reference.
  for (int i = 1; i <= 1000; ++i) {
    objects += "<ofd:ImageObject ID=\"" + std::to_string(i) + "\" ResourceID=\"" +
               std::to_string(5000 + i) + "\" Boundary=\"0 0 1 1\" CTM=\"1 0 0 1 0 0\"/>";
  }
  std::string page = "<ofd:Page xmlns:ofd=\"http://www.ofdspec.org/2016\"><ofd:Content>"
                     "<ofd:Layer ID=\"9000\">" + objects + "</ofd:Layer></ofd:Content></ofd:Page>";
  OfdFile file(PackageWith(page));
  std::unique_ptr<COFD_Page> loaded = file.Page(0);
  ASSERT_NE(loaded, nullptr);
  ASSERT_NE(loaded->ParseContents(), 0) << loaded->GetLastError().c_str();
  // The first 100 faults get a line each, and one closing line stands for the other 900. Index 99
  // is therefore object 100, and index 100 is the closing line.
  ASSERT_EQ(loaded->GetWarningCount(), 101);
  EXPECT_STREQ(loaded->GetWarning(0).c_str(), "image object 1 left out: it names no image resource");
  EXPECT_STREQ(loaded->GetWarning(99).c_str(),
               "image object 100 left out: it names no image resource");
  EXPECT_STREQ(loaded->GetWarning(100).c_str(), "more is left out than is told here");
}

}  // namespace
