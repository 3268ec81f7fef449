/*
 * Builds small zip packages in memory and checks how COFD_Package recognises them, loads them and
 * finds their parts. BuildZip turns pairs of entry name and content into bytes, a memory stream
 * reader wraps those bytes, and the package opens them either directly through LoadFromStream or
 * through the Loaded fixture, which also supplies a document. Part lookup is tested through
 * LoadRawStream: a location that cannot be resolved gives null, and a reader that does come back
 * has to be released by the test.
 */
#include "platform/cofd_package.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/cofd_document.h"
#include "platform/ica_streamreader.h"
#include "platform/ica_xmlnode.h"
#include "test_package.h"

namespace {

using ofdtest::BuildZip;
using ofdtest::DocumentXml;
using ofdtest::Entries;
using ofdtest::Loaded;
using ofdtest::OfdXml;

// Takes over the caller's reference: the reader is released here and must not be used afterwards.
// Rewinding first makes the result independent of earlier reads, and an empty part skips ReadBlock
// and gives an empty string.
std::string ReadAll(ICA_StreamReader* reader) {
  std::string text(reader->GetSize(), '\0');
  reader->SetPosition(0);
  if (!text.empty()) reader->ReadBlock(&text[0], text.size());
  reader->Release();
  return text;
}

// Gives the status of LoadFromStream, where 0 means loaded. ClosePackage runs whatever the status
// was, so the failing inputs also exercise closing a package that never finished loading.
int LoadStatus(const std::vector<unsigned char>& bytes) {
  ICA_StreamReader* reader =
      ICA_StreamReader::CreateMemoryStreamReader(bytes.data(), bytes.size(), 0);
  COFD_Package package;
  int status = package.LoadFromStream(reader, 1);
  package.ClosePackage();
  return status;
}

// The entries are chosen for the lookup tests. Image.PNG has one spelling, the two twins differ
// only in case, and secret.txt lies outside Doc_0 so that a location has to climb or start at the
// root to reach it. Each of these contents is different, so the text read back tells which entry
// was found.
Entries MinimalPackage() {
  return {{"OFD.xml", OfdXml()},
          {"Doc_0/Document.xml", DocumentXml({"Pages/Page_0/Content.xml"})},
          {"Doc_0/Pages/Page_0/Content.xml", ofdtest::PageXml("")},
          {"Doc_0/Res/Image.PNG", "picture"},
          {"Doc_0/Res/twin.txt", "lower"},
          {"Doc_0/Res/TWIN.txt", "upper"},
          {"secret.txt", "root"}};
}

// The accepted cases show that the OFD.xml entry is recognised regardless of case and of a leading
// slash. A readable zip without that entry is still answered with 0.
TEST(CofdPackage, CheckFileType) {
  std::vector<unsigned char> ofd = BuildZip(MinimalPackage());
  std::vector<unsigned char> plainZip = BuildZip({{"a.txt", "x"}});
  std::vector<unsigned char> slashed = BuildZip({{"/ofd.XML", OfdXml()}});
  // Begins with the signature of a zip local header, so looking at the first four bytes alone
  // would not be enough to reject it.
  const std::string notZip = "PK\x03\x04 but nothing more";
  struct {
    const unsigned char* data;
    std::size_t size;
    int expected;
  } cases[] = {{ofd.data(), ofd.size(), 1},
               {plainZip.data(), plainZip.size(), 0},
               {slashed.data(), slashed.size(), 1},
               {reinterpret_cast<const unsigned char*>(notZip.data()), notZip.size(), 0},
               {nullptr, 0, 0}};
  for (const auto& c : cases) {
    ICA_StreamReader* reader = ICA_StreamReader::CreateMemoryStreamReader(c.data, c.size, 0);
    EXPECT_EQ(COFD_Package::CheckFileType(reader), c.expected);
    // CheckFileType leaves the reader with its caller, so each one is released here.
    reader->Release();
  }
  EXPECT_EQ(COFD_Package::CheckFileType(nullptr), 0);
}

TEST(CofdPackage, LoadFailuresAreClean) {
  const std::vector<std::vector<unsigned char>> bad = {
      BuildZip({{"a.txt", "x"}}),                                   // no OFD.xml
      BuildZip({{"OFD.xml", "<ofd:OFD><ofd:DocBody>"}}),             // malformed
      BuildZip({{"OFD.xml", "<Other/>"}}),                           // not an OFD root
      std::vector<unsigned char>{'n', 'o', 't', ' ', 'z', 'i', 'p'},
  };
  for (const auto& bytes : bad) EXPECT_NE(LoadStatus(bytes), 0);
  // The counterpart to the failures: a well-formed package gives 0, so a loader that refused
  // everything would not pass.
  EXPECT_EQ(LoadStatus(BuildZip(MinimalPackage())), 0);
}

TEST(CofdPackage, EntryNamesWithBackslashesOrALeadingSlash) {
  Loaded loaded({{"/OFD.xml", OfdXml()},
                 {"Doc_0\\Document.xml", DocumentXml({"Pages/Page_0/Content.xml"})},
                 {"Doc_0\\Pages\\Page_0\\Content.xml", ofdtest::PageXml("")},
                 {"../evil.txt", "outside"}});
  ASSERT_TRUE(loaded.ok());
  EXPECT_NE(loaded.Page(0), nullptr);
  // An entry whose name climbs out of the package is never found.
  EXPECT_EQ(loaded.package()->LoadRawStream(nullptr, "evil.txt", 1), nullptr);
}

// The added tags are balanced, so the XML stays well formed and nesting depth is the reason for
// refusing it.
TEST(CofdPackage, XmlNestingPastTheLimitIsRefused) {
  std::string deep;
  for (int i = 0; i < OFD_MAX_XML_DEPTH + 5; ++i) deep += "<a>";
  for (int i = 0; i < OFD_MAX_XML_DEPTH + 5; ++i) deep += "</a>";
  std::string ofd = OfdXml();
  // The nest goes just inside DocBody. OfdXml has to contain this exact closing tag, because
  // otherwise find returns npos and insert throws.
  ofd.insert(ofd.find("</ofd:DocBody>"), deep);
  EXPECT_NE(LoadStatus(BuildZip({{"OFD.xml", ofd}})), 0);
}

TEST(CofdPackage, DocumentNodeAndReferenceCount) {
  Loaded loaded(MinimalPackage());
  ASSERT_TRUE(loaded.ok());
  COFD_Package* package = loaded.package();
  EXPECT_EQ(package->GetDocumentCount(), 1);
  ICA_XMLNode* body = package->GetDocument(0);
  ASSERT_NE(body, nullptr);
  // The tag name comes back without its ofd: prefix.
  EXPECT_STREQ(body->GetTagName().c_str(), "DocBody");
  ICA_XMLNode* root = body->GetChild("DocRoot");
  ASSERT_NE(root, nullptr);
  EXPECT_STREQ(root->GetContent().c_str(), "Doc_0/Document.xml");
  // With one document the only valid index is 0; the index after it gives null.
  EXPECT_EQ(package->GetDocument(1), nullptr);
  EXPECT_EQ(package->GetRefCount(), 1);  // the document's
  EXPECT_STREQ(loaded.document()->GetDocumentFolder().c_str(), "Doc_0/");
}

// A relative location starts at the document's folder, Doc_0/, and one with a leading slash starts
// at the package root. So "../secret.txt" becomes "secret.txt", while "../../secret.txt" needs one
// level more than there is.
TEST(CofdPackage, RawStreamLocations) {
  Loaded loaded(MinimalPackage());
  ASSERT_TRUE(loaded.ok());
  COFD_Package* package = loaded.package();
  COFD_Document* doc = loaded.document();
  struct {
    const char* location;
    const char* content;  // null: no stream
  } cases[] = {
      {"Res/Image.PNG", "picture"},
      {"res/image.png", "picture"},        // the one entry that matches case-blind
      {"/DOC_0/RES/IMAGE.png", "picture"},
      {"Res/twin.txt", "lower"},           // exact wins
      {"Res/Twin.txt", nullptr},           // two case-blind matches: ambiguous
      {"/secret.txt", "root"},
      {"../secret.txt", "root"},           // climbs to the root, still inside
      {"../../secret.txt", nullptr},       // would leave the package
      {"file:///secret.txt", nullptr},
      {"C:\\secret.txt", nullptr},
      {"Res/missing.png", nullptr},
  };
  for (const auto& c : cases) {
    ICA_StreamReader* reader = package->LoadRawStream(doc, c.location, 1);
    if (c.content) {
      ASSERT_NE(reader, nullptr) << c.location;
      EXPECT_EQ(ReadAll(reader), c.content) << c.location;
    } else {
      EXPECT_EQ(reader, nullptr) << c.location;
      // EXPECT_EQ does not end the test, so a reader that should not have been returned is still
      // released.
      if (reader) reader->Release();
    }
  }
  // Without a document locations start at the root.
  ICA_StreamReader* reader = package->LoadRawStream(nullptr, "secret.txt", 1);
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(ReadAll(reader), "root");
}

// Rewrites the uncompressed size of every entry named `name`, in the local
// header and in the central directory, so that the entry claims fewer bytes
// than it inflates to.
void ShrinkDeclaredSize(std::vector<unsigned char>& zip, const std::string& name, uint32_t size) {
  // Zip stores its numbers with the low byte first: a size of 100 is written as 64 00 00 00 in
  // hex.
  auto put32 = [&](std::size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) zip[at + i] = static_cast<unsigned char>(value >> (8 * i));
  };
  // A central directory header has 46 fixed bytes before its name, so this bound keeps the
  // signature and size fields inside the buffer for both kinds of header.
  for (std::size_t i = 0; i + 46 < zip.size(); ++i) {
    // Local file header: the name starts at byte 30 and the uncompressed size is at byte 22. Only
    // name.size() bytes are compared, so the name given must not be the beginning of another
    // entry's name.
    if (zip[i] == 'P' && zip[i + 1] == 'K' && zip[i + 2] == 3 && zip[i + 3] == 4 &&
        std::memcmp(&zip[i + 30], name.data(), name.size()) == 0) {
      put32(i + 22, size);
    }
    // Central directory header: the name starts at byte 46 and the uncompressed size is at byte
    // 24. Changing both headers keeps them in agreement, so a plain comparison of the two would
    // not notice the change.
    if (zip[i] == 'P' && zip[i + 1] == 'K' && zip[i + 2] == 1 && zip[i + 3] == 2 &&
        std::memcmp(&zip[i + 46], name.data(), name.size()) == 0) {
      put32(i + 24, size);
    }
  }
}

// The entry inflates to 100000 bytes but declares 100. Loading the package must still succeed;
// only reading that part fails, and it gives null rather than a shortened stream.
TEST(CofdPackage, InflatedBytesAreCheckedNotOnlyTheHeader) {
  Entries entries = MinimalPackage();
  entries.push_back({"Doc_0/big.bin", std::string(100000, 'z')});
  std::vector<unsigned char> zip = BuildZip(entries);
  ShrinkDeclaredSize(zip, "Doc_0/big.bin", 100);
  ICA_StreamReader* reader = ICA_StreamReader::CreateMemoryStreamReader(zip.data(), zip.size(), 0);
  COFD_Package package;
  ASSERT_EQ(package.LoadFromStream(reader, 1), 0);
  EXPECT_EQ(package.LoadRawStream(nullptr, "Doc_0/big.bin", 1), nullptr);
  // The other parts still read.
  ICA_StreamReader* other = package.LoadRawStream(nullptr, "secret.txt", 1);
  ASSERT_NE(other, nullptr);
  other->Release();
  package.ClosePackage();
}

}  // namespace
