#ifndef VARNEL_PLATFORM_OFD_COFD_PACKAGE_IMPL_H_
#define VARNEL_PLATFORM_OFD_COFD_PACKAGE_IMPL_H_

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "ofd/ofd_xmlbudget.h"
#include "ofd/ofd_xmlpart.h"
#include "ofd/ofd_ziparchive.h"
#include "platform/ca_object.h"
#include "platform/cofd_package.h"

class ICA_StreamReader;

struct COFD_Package::Impl : public CCA_Object {
  struct DocEntry {
    pugi::xml_node docBody;
    std::string docRoot;  // part name of Document.xml
  };

  ICA_StreamReader* reader = nullptr;  // owned when ownsReader
  bool ownsReader = false;
  OFD_ZipArchive zip;
  std::unordered_map<std::string, std::size_t> exact;
  std::unordered_map<std::string, std::vector<std::size_t>> folded;
  std::unique_ptr<OFD_XmlPart> ofdXml;
  std::vector<DocEntry> docs;
  std::atomic<int> refs{0};
  mutable OFD_XmlBudget xmlBudget{OFD_XML_BUDGET_BYTES};
  mutable std::mutex errorMutex;
  mutable std::string lastError;  // under errorMutex

  // Entry index of a part: the exact name, else the only entry that matches
  // without regard to ASCII case. -1 when none or ambiguous.
  long Find(const std::string& part) const;
  bool Exists(const std::string& part) const { return Find(part) >= 0; }
  // The part's name as its entry spells it (a part found case-blind differs
  // from the name asked for); `part` itself when there is no such entry.
  std::string StoredName(const std::string& part) const;
  // False when the part is missing or cannot be inflated; `error`, when
  // given, tells why in one line (as does GetLastError).
  bool ReadPart(const std::string& part, std::vector<unsigned char>& out,
                std::string* error = nullptr) const;
  // Null when the part is missing or not well-formed XML within the limits
  // and the XML budget: `budget`, else the package's; `error` as above.
  std::unique_ptr<OFD_XmlPart> LoadXml(const std::string& part, std::string* error = nullptr,
                                       OFD_XmlBudget* budget = nullptr) const;
  void NoteError(const std::string& error) const;
  // The first candidate location that resolves (against its folder) to a
  // part of the package; false when none does.
  bool ResolveExisting(const std::vector<std::string>& folders, const std::string& location,
                       std::string& part) const;
  const DocEntry* FindDoc(const pugi::xml_node& docBody) const;
  void Close();
};

#endif  // VARNEL_PLATFORM_OFD_COFD_PACKAGE_IMPL_H_
