/*
 * Opens an OFD package held in a ZIP archive and serves its parts by name. LoadFromStream indexes
 * the entries under normalized part names, parses OFD.xml and records one entry per DocBody. Later
 * reads turn a name into an archive index through Find, then unpack that entry under a mutex.
 * Close undoes the load and also runs from the destructor, so XML views obtained from GetDocument
 * must not be used after it.
 */
#include "platform/cofd_package.h"

#include <cctype>
#include <cstring>

#include "ofd/cofd_package_impl.h"
#include "ofd/ofd_location.h"
#include "platform/cofd_document.h"
#include "platform/ica_streamreader.h"

// The cast to unsigned char matters: std::tolower is undefined for negative values, which bytes of
// non-ASCII names can be where char is signed.
static std::string Fold(const std::string& text) {
  std::string folded(text);
  for (char& ch : folded) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return folded;
}

static OFD_ZipArchive::Limits PackageLimits() {
  return OFD_ZipArchive::Limits{OFD_MAX_ENTRIES, OFD_MAX_ENTRY_BYTES, OFD_MAX_TOTAL_BYTES};
}

// An exact match wins; otherwise case is ignored, but only if that leaves a single entry. With
// "a.xml" and "A.XML" both stored, asking for "A.xml" gives -1 rather than an arbitrary pick.
long COFD_Package::Impl::Find(const std::string& part) const {
  auto hit = exact.find(part);
  if (hit != exact.end()) return static_cast<long>(hit->second);
  auto folds = folded.find(Fold(part));
  if (folds != folded.end() && folds->second.size() == 1) return static_cast<long>(folds->second[0]);
  return -1;
}

bool COFD_Package::Impl::ReadPart(const std::string& part, std::vector<unsigned char>& out) const {
  long index = Find(part);
  if (index < 0) return false;
  // Const readers share one archive object, so unpacking is serialized here; the name lookup above
  // stays outside the lock.
  std::lock_guard<std::mutex> lock(zipMutex);
  return zip.Read(static_cast<std::size_t>(index), out);
}

std::unique_ptr<OFD_XmlPart> COFD_Package::Impl::LoadXml(const std::string& part) const {
  std::vector<unsigned char> bytes;
  if (!ReadPart(part, bytes)) return nullptr;
  return OFD_XmlPart::Parse(bytes.data(), bytes.size(), OFD_MAX_XML_DEPTH);
}

bool COFD_Package::Impl::ResolveExisting(const std::vector<std::string>& folders,
                                         const std::string& location, std::string& part) const {
  // Folder order is priority: the first folder holding the location wins, and `part` is left alone
  // when none does.
  for (const std::string& folder : folders) {
    std::string candidate;
    if (OFD_ResolveLocation(folder, location, candidate) && Exists(candidate)) {
      part = candidate;
      return true;
    }
  }
  return false;
}

const COFD_Package::Impl::DocEntry* COFD_Package::Impl::FindDoc(
    const pugi::xml_node& docBody) const {
  // The result points into `docs`, so it is valid only until that vector changes or Close runs.
  for (const DocEntry& doc : docs) {
    if (doc.docBody == docBody) return &doc;
  }
  return nullptr;
}

void COFD_Package::Impl::Close() {
  // The order follows the dependencies: entries hold nodes of ofdXml, and the archive was opened
  // on the reader's buffer, so the reader goes last. Clearing the pointer makes a second Close
  // harmless.
  docs.clear();
  ofdXml.reset();
  zip = OFD_ZipArchive();
  exact.clear();
  folded.clear();
  if (reader && ownsReader) reader->Release();
  reader = nullptr;
  ownsReader = false;
}

COFD_Package::COFD_Package() : impl_(new Impl) {}

COFD_Package::~COFD_Package() {
  impl_->Close();
  delete impl_;
}

// Looks from the reader's current position to its end and accepts a root entry named OFD.xml in
// any letter case; the XML itself is not parsed.
int COFD_Package::CheckFileType(ICA_StreamReader* reader) {
  if (!reader) return 0;
  std::size_t size = reader->GetSize();
  std::size_t position = reader->GetPosition();
  if (size <= position) return 0;
  const unsigned char* content = reader->GetContent();
  if (!content) return 0;
  OFD_ZipArchive zip;
  if (!zip.Open(content + position, size - position, PackageLimits())) return 0;
  for (const std::string& name : zip.names()) {
    std::string part;
    if (OFD_ResolveLocation("", name, part) && Fold(part) == "ofd.xml") return 1;
  }
  return 0;
}

int COFD_Package::LoadFromStream(ICA_StreamReader* reader, int takeOver) {
  // On -1 the reader is not taken and stays with the caller. Later failures return 1 for an
  // unusable archive and 2 for a missing or wrong OFD.xml.
  if (!reader || impl_->zip.IsOpen()) return -1;
  // The package keeps the reader even when loading fails, so that the caller
  // always hands it over the same way.
  impl_->reader = reader;
  impl_->ownsReader = takeOver != 0;
  const unsigned char* content = reader->GetContent();
  if (!content || !impl_->zip.Open(content, reader->GetSize(), PackageLimits())) return 1;

  const std::vector<std::string>& names = impl_->zip.names();
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Some writers store "Doc_0\Document.xml" or "/OFD.xml": the entry is
    // known by the part name it means.
    std::string part;
    if (!OFD_ResolveLocation("", names[i], part)) continue;
    // For a repeated name emplace keeps the first entry, while the folded list below records both.
    impl_->exact.emplace(part, i);
    impl_->folded[Fold(part)].push_back(i);
  }
  impl_->ofdXml = impl_->LoadXml("OFD.xml");
  if (!impl_->ofdXml) return 2;
  pugi::xml_node root = impl_->ofdXml->Root();
  if (!OFD_IsTag(root, "OFD")) return 2;
  for (pugi::xml_node body = root.first_child(); body; body = body.next_sibling()) {
    if (!OFD_IsTag(body, "DocBody")) continue;
    Impl::DocEntry entry;
    entry.docBody = body;
    std::string docRoot = OFD_Text(OFD_Child(body, "DocRoot"));
    // A body with an unusable DocRoot still gets an entry, so document indexes keep matching the
    // DocBody order.
    if (!OFD_ResolveLocation("", docRoot, entry.docRoot)) entry.docRoot.clear();
    impl_->docs.push_back(entry);
  }
  return 0;
}

void COFD_Package::ClosePackage() { impl_->Close(); }

int COFD_Package::GetDocumentCount() const { return static_cast<int>(impl_->docs.size()); }

ICA_XMLNode* COFD_Package::GetDocument(int index) const {
  if (index < 0 || index >= GetDocumentCount() || !impl_->ofdXml) return nullptr;
  return impl_->ofdXml->Wrap(impl_->docs[static_cast<std::size_t>(index)].docBody);
}

ICA_StreamReader* COFD_Package::LoadRawStream(COFD_Document* document, const CCA_String& location,
                                              int /*flag*/) {
  std::string folder = document ? std::string(document->GetDocumentFolder().c_str()) : "";
  std::string part;
  if (!OFD_ResolveLocation(folder, location.c_str(), part)) return nullptr;
  std::vector<unsigned char> bytes;
  if (!impl_->ReadPart(part, bytes)) return nullptr;
  unsigned char* copy = nullptr;
  if (!bytes.empty()) {
    copy = static_cast<unsigned char*>(CA_AllocMemory(bytes.size()));
    if (!copy) return nullptr;
    std::memcpy(copy, bytes.data(), bytes.size());
  }
  // The last argument hands the copy over to the new reader; it is freed here only when no reader
  // was made.
  ICA_StreamReader* reader = ICA_StreamReader::CreateMemoryStreamReader(copy, bytes.size(), 1);
  if (!reader) CA_FreeMemory(copy);
  return reader;
}

int COFD_Package::AddRef() { return ++impl_->refs; }
// Only counts: reaching zero destroys nothing here, so the caller must act on the returned value.
int COFD_Package::ReleaseRef() { return --impl_->refs; }
int COFD_Package::GetRefCount() const { return impl_->refs; }
