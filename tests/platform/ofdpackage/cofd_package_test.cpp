// Loading OFD packages from memory, and refusing the ones that are not.
#include "platform/cofd_package.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "ofd_file.h"
#include "platform/ica_streamreader.h"
#include "platform/ica_xmlnode.h"
#include "support/zip_writer.h"
#include "support/fixtures.h"

namespace {

constexpr testsupport::ZipWriter::Method kStored = testsupport::ZipWriter::Method::kStore;

using ofdtest::OfdFile;

std::vector<unsigned char> FixtureBytes(const std::string& name) {
  return testsupport::ReadFile(testsupport::SourcePath("tests/fixtures/ofd/" + name));
}

int CheckFileType(const std::vector<unsigned char>& bytes) {
  ICA_StreamReader* reader =
      ICA_StreamReader::CreateMemoryStreamReader(bytes.data(), bytes.size(), 0);
  int type = COFD_Package::CheckFileType(reader);
  reader->Release();
  return type;
}

TEST(OfdPackage, LoadsSealPackageAndCountsItsDocumentReference) {
  std::vector<unsigned char> bytes = FixtureBytes("seal-40mm.ofd");
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(CheckFileType(bytes), 1);

  ICA_StreamReader* reader =
      ICA_StreamReader::CreateMemoryStreamReader(bytes.data(), bytes.size(), 0);
  COFD_Package* package = new COFD_Package;
  ASSERT_EQ(package->LoadFromStream(reader, 1), 0);
  ASSERT_EQ(package->GetDocumentCount(), 1);
  EXPECT_EQ(package->GetDocument(1), nullptr);
  EXPECT_EQ(package->GetDocument(-1), nullptr);
  ICA_XMLNode* body = package->GetDocument(0);
  ASSERT_NE(body, nullptr);
  EXPECT_STREQ(body->GetTagName().c_str(), "DocBody");
  ICA_XMLNode* root = body->GetChild("DocRoot");
  ASSERT_NE(root, nullptr);
  EXPECT_STREQ(root->GetContent().c_str(), "Doc_0/Document.xml");

  COFD_Document* document = new COFD_Document;
  ASSERT_EQ(document->LoadDocument(package, body, -1), 0);
  package->AddRef();
  EXPECT_EQ(package->GetRefCount(), 1);
  EXPECT_EQ(document->GetPackage(), package);
  EXPECT_EQ(document->GetPageCount(), 1);
  EXPECT_STREQ(document->GetDocumentFolder().c_str(), "Doc_0/");
  delete document;
  EXPECT_EQ(package->GetRefCount(), 0);
  package->ClosePackage();
  delete package;
}

// Without takeover the caller keeps the reader, loaded or not.
TEST(OfdPackage, ReaderNotTakenOverStaysTheCallers) {
  for (const char* name : {"seal-40mm.ofd", "not-a-zip.ofd"}) {
    SCOPED_TRACE(name);
    std::vector<unsigned char> bytes = FixtureBytes(name);
    ICA_StreamReader* reader =
        ICA_StreamReader::CreateMemoryStreamReader(bytes.data(), bytes.size(), 0);
    COFD_Package* package = new COFD_Package;
    int status = package->LoadFromStream(reader, 0);
    EXPECT_EQ(status == 0, std::string(name) == "seal-40mm.ofd");
    package->ClosePackage();
    delete package;
    EXPECT_EQ(reader->GetSize(), bytes.size());
    reader->Release();
  }
}

// Streams that are no OFD package: refused, and nothing leaks on the way
// out (the package owns the reader it was given even when loading fails).
TEST(OfdPackage, RefusesWhatIsNoPackage) {
  struct Case {
    const char* fixture;
    bool checkTypeSaysNo;
  };
  const Case cases[] = {
      {"not-a-zip.ofd", true},
      {"no-ofd-xml.ofd", true},
      // A ZIP with an OFD.xml looks like a package until OFD.xml is parsed.
      {"malformed-ofd-xml.ofd", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    std::vector<unsigned char> bytes = FixtureBytes(c.fixture);
    ASSERT_FALSE(bytes.empty());
    if (c.checkTypeSaysNo) {
      EXPECT_EQ(CheckFileType(bytes), 0);
    }
    OfdFile file(bytes);
    EXPECT_NE(file.load_status(), 0);
    EXPECT_EQ(file.document(), nullptr);
  }
  OfdFile empty(std::vector<unsigned char>{});
  EXPECT_NE(empty.load_status(), 0);
}

TEST(OfdPackage, RefusesTruncatedPackages) {
  std::vector<unsigned char> whole = FixtureBytes("seal-40mm.ofd");
  ASSERT_GT(whole.size(), 200u);
  for (size_t keep : {size_t(4), size_t(30), size_t(100), whole.size() / 2, whole.size() - 22,
                      whole.size() - 1}) {
    SCOPED_TRACE(keep);
    std::vector<unsigned char> cut(whole.begin(), whole.begin() + keep);
    EXPECT_EQ(CheckFileType(cut), 0);
    OfdFile file(cut);
    EXPECT_NE(file.load_status(), 0);
  }
}

TEST(OfdPackage, MissingDocumentXmlGivesNoDocument) {
  auto file = OfdFile::Fixture("no-document-xml.ofd");
  EXPECT_EQ(file->document(), nullptr);
}

// Locations are resolved against Doc_0/ or the package root, and never
// outside the package. escape.ofd holds entries literally named
// "../outside.txt" and "../outside.png" as bait.
TEST(OfdPackage, ResolvesLocationsOnlyInsideThePackage) {
  auto file = OfdFile::Fixture("escape.ofd");
  ASSERT_NE(file->document(), nullptr);
  struct Case {
    const char* location;
    bool found;
  };
  const Case cases[] = {
      {"Pages/Page_0/Content.xml", true},
      {"/Doc_0/Document.xml", true},
      {"/OFD.xml", true},
      {"../OFD.xml", true},
      {"../inside.txt", true},
      {"Res/../../inside.txt", true},
      {"../../OFD.xml", false},
      {"../../outside.txt", false},
      {"/../outside.txt", false},
      {"../../../outside.png", false},
      {"Res/../../../../etc/hostname", false},
      {"/etc/hostname", false},
      {"file:///etc/hostname", false},
      {"http://example.invalid/pic.png", false},
      {"C:\\Windows\\win.ini", false},
      {"C:/Windows/win.ini", false},
      {"\\\\server\\share\\pic.png", false},
      {"", false},
      {"Res/absent.png", false},
      {"Res", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.location);
    std::vector<unsigned char> bytes;
    EXPECT_EQ(file->ReadPart(c.location, &bytes), c.found);
  }
  std::vector<unsigned char> inside;
  ASSERT_TRUE(file->ReadPart("/inside.txt", &inside));
  EXPECT_EQ(std::string(inside.begin(), inside.end()), "inside\n");
}

// A name that matches case-blind resolves only when exactly one entry does;
// an exact match always wins.
TEST(OfdPackage, MatchesPartNamesCaseBlindOnlyWhenUnambiguous) {
  auto file = OfdFile::Fixture("escape.ofd");
  ASSERT_NE(file->document(), nullptr);
  std::vector<unsigned char> lower, upper, only, onlyOtherCase, ambiguous;
  ASSERT_TRUE(file->ReadPart("Res/pic.png", &lower));
  ASSERT_TRUE(file->ReadPart("Res/Pic.PNG", &upper));
  EXPECT_NE(lower, upper);
  ASSERT_TRUE(file->ReadPart("Res/Only.png", &only));
  ASSERT_TRUE(file->ReadPart("RES/only.PNG", &onlyOtherCase));
  EXPECT_EQ(only, onlyOtherCase);
  EXPECT_FALSE(file->ReadPart("res/PIC.png", &ambiguous));
}

// 300 MiB of zeros in 300 KB. Either the package is refused as a whole or
// that part gives no stream (the rest of the page still draws: see the
// render tests).
TEST(OfdPackage, InflatesNoEntryPastTheLimit) {
  for (const char* name : {"bomb.ofd", "bomb-lying-size.ofd"}) {
    SCOPED_TRACE(name);
    auto file = OfdFile::Fixture(name);
    if (!file->document()) continue;
    std::vector<unsigned char> bytes;
    if (file->ReadPart("Res/bomb.png", &bytes)) {
      EXPECT_LE(bytes.size(), 4096u) << "a part larger than its header says";
      EXPECT_LE(static_cast<long long>(bytes.size()), OFD_MAX_ENTRY_BYTES);
    }
  }
}

// Entries that share their data (overlapping directory records) each stay
// under the per-entry limit; together they must not pass the total one.
TEST(OfdPackage, OverlappingEntriesCountTowardsTheTotal) {
  auto file = OfdFile::Fixture("bomb-overlapping.ofd");
  if (!file->document()) return;
  int streams = 0;
  for (int i = 0; i < 5; ++i) {
    std::string location = "Res/z" + std::to_string(i) + ".bin";
    std::vector<unsigned char> bytes;
    if (file->ReadPart(location.c_str(), &bytes)) ++streams;
  }
  long long total = static_cast<long long>(streams) * (220ll << 20);
  EXPECT_LE(total, OFD_MAX_TOTAL_BYTES) << streams << " streams of 220 MiB";
}

std::vector<unsigned char> PackageWithEntries(int entries) {
  auto seal = OfdFile::Fixture("seal-40mm.ofd");
  std::vector<unsigned char> ofd, document, content;
  seal->ReadPart("/OFD.xml", &ofd);
  seal->ReadPart("/Doc_0/Document.xml", &document);
  seal->ReadPart("/Doc_0/Pages/Page_0/Content.xml", &content);
  testsupport::ZipWriter zip;
  zip.Add("OFD.xml", std::string(ofd.begin(), ofd.end()), kStored);
  zip.Add("Doc_0/Document.xml", std::string(document.begin(), document.end()), kStored);
  zip.Add("Doc_0/Pages/Page_0/Content.xml", std::string(content.begin(), content.end()), kStored);
  for (int i = 3; i < entries; ++i) zip.Add("Doc_0/Res/r" + std::to_string(i), "", kStored);
  return zip.Finish();
}

TEST(OfdPackage, RefusesPackagesWithTooManyEntries) {
  OfdFile few(PackageWithEntries(100));
  EXPECT_EQ(few.load_status(), 0);
  EXPECT_NE(few.document(), nullptr);
  OfdFile many(PackageWithEntries(static_cast<int>(OFD_MAX_ENTRIES) + 1));
  EXPECT_NE(many.load_status(), 0);
}

// Parts of one package read from many threads at once, the same part and
// different ones, each as one thread alone reads it; a part that is absent
// among them stays absent.
TEST(OfdPackage, PartsReadFromManyThreadsAtOnceAreWhole) {
  auto file = OfdFile::Fixture("sealed-pages.ofd");
  ASSERT_NE(file->document(), nullptr);
  std::vector<std::string> parts = {"/Doc_0/Res/VarnelTest.ttf", "/Doc_0/Res/photo.png",
                                    "/Doc_0/Signs/Sign_1/SignedValue.dat", "/OFD.xml",
                                    "/Doc_0/Res/absent.png"};
  for (int page = 0; page < 6; ++page) {
    parts.push_back("/Doc_0/Pages/Page_" + std::to_string(page) + "/Content.xml");
  }
  std::vector<std::vector<unsigned char>> expected(parts.size());
  std::vector<bool> found(parts.size());
  for (std::size_t i = 0; i < parts.size(); ++i) {
    found[i] = file->ReadPart(parts[i].c_str(), &expected[i]);
  }
  EXPECT_FALSE(found[4]);
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 40; ++round) {
        std::size_t i = static_cast<std::size_t>(t + round) % parts.size();
        std::vector<unsigned char> bytes;
        bool read = file->ReadPart(parts[i].c_str(), &bytes);
        if (read != found[i] || bytes != (read ? expected[i] : std::vector<unsigned char>())) {
          ++wrong;
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, 0);
}

}  // namespace
