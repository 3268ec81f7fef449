/*
 * Opens an OFD zip held in memory and serves its parts by name. LoadFromStream indexes the entry
 * names, parses OFD.xml and records one entry per DocBody; GetDocument hands out those nodes, and
 * COFD_Document finds its entry again through FindDoc. Lookups go through Find, which works on the
 * two name tables, so these must be filled before a part is read. Failed reads leave their reason
 * in one shared error text, guarded by its own mutex. Close drops all of this and lets go of the
 * reader.
 */
#include "platform/cofd_package.h"

#include <cctype>
#include <cstring>
#include <limits>
#include <new>

#include "ofd/cofd_package_impl.h"
#include "ofd/ofd_location.h"
#include "platform/cofd_document.h"
#include "platform/ica_streamreader.h"

// The cast to unsigned char matters: tolower is undefined for negative values, which bytes above
// 127 give where char is signed.
static std::string Fold(const std::string& text) {
  std::string folded(text);
  for (char& ch : folded) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return folded;
}

static OFD_ZipArchive::Limits PackageLimits() {
  return OFD_ZipArchive::Limits{OFD_MAX_ENTRIES, OFD_MAX_ENTRY_BYTES, OFD_MAX_TOTAL_BYTES};
}

// Recognising a package looks at its names only: one past the limits is
// still an OFD package, which loading then refuses with the limit it breaks.
static OFD_ZipArchive::Limits NoLimits() {
  const long long most = std::numeric_limits<long long>::max();
  return OFD_ZipArchive::Limits{most, most, most};
}

// Returns an index into zip.names(), or -1. The exact spelling wins; otherwise a match that
// ignores case counts only when it is the sole one. With "Doc_0/A.xml" and "Doc_0/a.xml" both
// stored, "doc_0/a.xml" finds neither, while either exact name still works.
long COFD_Package::Impl::Find(const std::string& part) const {
  auto hit = exact.find(part);
  if (hit != exact.end()) return static_cast<long>(hit->second);
  auto folds = folded.find(Fold(part));
  if (folds != folded.end() && folds->second.size() == 1) return static_cast<long>(folds->second[0]);
  return -1;
}

std::string COFD_Package::Impl::StoredName(const std::string& part) const {
  const long index = Find(part);
  std::string stored = part;
  // The raw entry name may hold a backslash or a leading slash, so it is resolved again into part
  // form. A part that is not found comes back as it was given.
  if (index >= 0) OFD_ResolveLocation("", zip.names()[static_cast<std::size_t>(index)], stored);
  return stored;
}

// Const readers call this too. Each new error replaces the last, so the text describes the latest
// failure, which may stem from another caller's read.
void COFD_Package::Impl::NoteError(const std::string& error) const {
  std::lock_guard<std::mutex> lock(errorMutex);
  lastError = error;
}

// A failure is reported both in the package's error text and, when asked for, in `error`; the
// caller's copy cannot be overwritten by a later failure elsewhere.
bool COFD_Package::Impl::ReadPart(const std::string& part, std::vector<unsigned char>& out,
                                  std::string* error) const {
  std::string why;
  long index = Find(part);
  bool read = false;
  if (index < 0) {
    why = part + " is missing";
  } else {
    read = zip.Read(static_cast<std::size_t>(index), out, why);
  }
  if (read) return true;
  NoteError(why);
  if (error) *error = why;
  return false;
}

std::unique_ptr<OFD_XmlPart> COFD_Package::Impl::LoadXml(const std::string& part,
                                                         std::string* error,
                                                         OFD_XmlBudget* budget) const {
  // Without a budget of its own, a call draws on the package's budget, which is shared by the
  // other calls that pass none.
  const OFD_XmlLimits limits{OFD_MAX_XML_DEPTH, OFD_MAX_XML_ELEMENTS,
                             budget ? budget : &xmlBudget};
  std::string why;
  std::unique_ptr<OFD_XmlPart> xml;
  long index = Find(part);
  if (index < 0) {
    why = part + " is missing";
  } else {
    // Scanned while it inflates, a part too big for its tree is refused
    // after the first chunks past the limit, not after all of it.
    OFD_XmlScan scan;
    // Tells a refusal by the scan from a failure of the zip itself: only the scan's reason gets
    // the part name put in front here.
    bool scanRefused = false;
    auto check = [&](const unsigned char* data, std::size_t size, std::string& reason) {
      scan.Feed(data, size);
      scanRefused = !OFD_XmlScanFits(scan, limits, reason);
      return !scanRefused;
    };
    std::vector<unsigned char> bytes;
    bool read = zip.Read(static_cast<std::size_t>(index), bytes, why, check);
    if (!read && scanRefused) why = part + " " + why;
    if (read) {
      // The bytes move into the parsed part, so they must not be used after this call. The scan
      // made during inflation is passed along with them.
      xml = OFD_XmlPart::Parse(std::move(bytes), limits, why, &scan);
      if (!xml) why = part + " " + why;
    }
  }
  if (!xml) {
    NoteError(why);
    if (error) *error = why;
  }
  return xml;
}

// Folders are tried in the order given and the first existing part wins. When none matches, `part`
// is left untouched, so callers that start with an empty string can take empty to mean not found.
bool COFD_Package::Impl::ResolveExisting(const std::vector<std::string>& folders,
                                         const std::string& location, std::string& part) const {
  for (const std::string& folder : folders) {
    std::string candidate;
    if (OFD_ResolveLocation(folder, location, candidate) && Exists(candidate)) {
      // The name as stored: one part written in two spellings must compare equal.
      part = StoredName(candidate);
      return true;
    }
  }
  return false;
}

const COFD_Package::Impl::DocEntry* COFD_Package::Impl::FindDoc(
    const pugi::xml_node& docBody) const {
  // Nodes compare by identity, not by content: a DocBody with the same text from another parsed
  // file does not match. The returned pointer is into docs and ends with Close.
  for (const DocEntry& doc : docs) {
    if (doc.docBody == docBody) return &doc;
  }
  return nullptr;
}

// The order matters: the docs hold nodes of the OFD.xml tree, and the zip was opened on the
// reader's content, so each goes before what it rests on. The reader is released only if it was
// taken over. Clearing the pointer keeps the destructor from releasing it again after
// ClosePackage.
void COFD_Package::Impl::Close() {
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

// Returns 1 when the data from the reader's current position on is a zip with OFD.xml at its root,
// in any letter case, and 0 otherwise. Nothing is inflated or parsed here.
int COFD_Package::CheckFileType(ICA_StreamReader* reader) {
  if (!reader) return 0;
  std::size_t size = reader->GetSize();
  std::size_t position = reader->GetPosition();
  if (size <= position) return 0;
  const unsigned char* content = reader->GetContent();
  if (!content) return 0;
  OFD_ZipArchive zip;
  std::string error;
  if (!zip.Open(content + position, size - position, NoLimits(), error)) return 0;
  for (const std::string& name : zip.names()) {
    std::string part;
    if (OFD_ResolveLocation("", name, part) && Fold(part) == "ofd.xml") return 1;
  }
  return 0;
}

// Returns 0 on success, -1 for a null reader or a package already open, 1 when the zip or its
// names are refused, and 2 when OFD.xml is missing, unreadable or has another root element. With
// takeOver 0 the reader stays the caller's and must outlive the open package.
int COFD_Package::LoadFromStream(ICA_StreamReader* reader, int takeOver) {
  if (!reader || impl_->zip.IsOpen()) return -1;
  // The package keeps the reader even when loading fails, so that the caller
  // always hands it over the same way.
  impl_->reader = reader;
  impl_->ownsReader = takeOver != 0;
  const unsigned char* content = reader->GetContent();
  std::string error;
  if (!content || !impl_->zip.Open(content, reader->GetSize(), PackageLimits(), error)) {
    impl_->NoteError(content ? error : "no content to read");
    return 1;
  }

  if (OFD_ZipArchive::NameHoldsNul(content, reader->GetSize())) {
    impl_->NoteError("an entry name holds a NUL byte");
    return 1;
  }
  const std::vector<std::string>& names = impl_->zip.names();
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Some writers store "Doc_0\Document.xml" or "/OFD.xml": the entry is
    // known by the part name it means.
    std::string part;
    // An entry whose name gives no part name stays in the zip but enters neither table, so no
    // lookup reaches it.
    if (!OFD_ResolveLocation("", names[i], part)) continue;
    // Another reader would serve the other copy: content nobody signed.
    if (!impl_->exact.emplace(part, i).second) {
      impl_->NoteError("the package holds " + (part.size() > 200 ? part.substr(0, 200) + "..." : part) +
                       " twice");
      return 1;
    }
    // Names that differ only in case are not refused as duplicates. They share one list here, and
    // its length tells Find that the folded name is ambiguous.
    impl_->folded[Fold(part)].push_back(i);
  }
  impl_->ofdXml = impl_->LoadXml("OFD.xml");
  if (!impl_->ofdXml) return 2;
  pugi::xml_node root = impl_->ofdXml->Root();
  if (!OFD_IsTag(root, "OFD")) {
    impl_->NoteError("OFD.xml is no OFD entry file (its root element is not OFD)");
    return 2;
  }
  for (pugi::xml_node body = root.first_child(); body; body = body.next_sibling()) {
    if (!OFD_IsTag(body, "DocBody")) continue;
    Impl::DocEntry entry;
    entry.docBody = body;
    std::string docRoot = OFD_Text(OFD_Child(body, "DocRoot"));
    // A DocBody without a usable DocRoot keeps its place with an empty name, so document indexes
    // follow OFD.xml; COFD_Document::LoadDocument then refuses it with 1.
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

// The location is resolved against the document's folder, or the package root without a document.
// Returns null when the part cannot be read; an empty part gives a reader of size 0 over a null
// buffer.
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
    if (!copy) throw std::bad_alloc();  // not a missing part
    std::memcpy(copy, bytes.data(), bytes.size());
  }
  ICA_StreamReader* reader = ICA_StreamReader::CreateMemoryStreamReader(copy, bytes.size(), 1);
  // The buffer is freed here only when no reader was made to hold it.
  if (!reader) CA_FreeMemory(copy);
  return reader;
}

CCA_String COFD_Package::GetLastError() const {
  std::lock_guard<std::mutex> lock(impl_->errorMutex);
  return CCA_String(impl_->lastError.c_str());
}

// These only count: reaching 0 does not delete the package, so its owner still has to.
int COFD_Package::AddRef() { return ++impl_->refs; }
int COFD_Package::ReleaseRef() { return --impl_->refs; }
int COFD_Package::GetRefCount() const { return impl_->refs; }
