#ifndef VARNEL_PLATFORM_OFD_OFD_RESOURCES_H_
#define VARNEL_PLATFORM_OFD_OFD_RESOURCES_H_

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "ofd/cofd_package_impl.h"
#include "ofd/ofd_xml.h"
#include "ofd/ofd_xmlpart.h"
#include "platform/ca_export.h"
#include "platform/ca_object.h"

struct OFD_ColorSpace {
  enum Type { kGray, kRGB, kCMYK };
  Type type = kRGB;
  int bitsPerComponent = 8;
  std::vector<uint32_t> palette;  // 0xAARRGGBB, for Index colours
};

struct OFD_FontRes {
  unsigned id = 0;
  std::string fontName;
  std::string familyName;
  std::string fontFile;  // part name of the embedded file; "" when none or missing
  std::string writtenFile;  // FontFile as written; "" when none
  bool bold = false;
  bool italic = false;
};

struct OFD_MediaRes {
  unsigned id = 0;
  std::string type;    // "Image", ...
  std::string format;  // as declared; the bytes are sniffed anyway
  std::string part;    // "" when the file is missing from the package
  std::string writtenFile;  // MediaFile as written
};

struct OFD_CompositeRes {
  unsigned id = 0;
  float width = 0;
  float height = 0;
  pugi::xml_node content;  // the unit's <Content>
};

// Resources declared by a set of resource parts (a document's PublicRes and
// DocumentRes, or a page's PageRes). A page's set falls back to its
// document's. Several parts, and several blocks of one kind in a part, all
// count; a later declaration of an ID does not replace an earlier one.
class CA_EXPORT OFD_ResourceSet : public CCA_Object {
 public:
  explicit OFD_ResourceSet(const OFD_ResourceSet* parent) : parent_(parent) {}
  OFD_ResourceSet(const OFD_ResourceSet&) = delete;
  OFD_ResourceSet& operator=(const OFD_ResourceSet&) = delete;

  // Reads one resource part; `docFolder` is tried for media that do not
  // resolve against the part's BaseLoc. False when the part is missing or
  // unreadable (the set is unchanged then; `error`, when given, says why).
  // `budget` is the XML budget the part is parsed under (null: the package's).
  bool Load(const COFD_Package::Impl& package, const std::string& part,
            const std::string& docFolder, std::string* error = nullptr,
            OFD_XmlBudget* budget = nullptr);

  const OFD_ColorSpace* FindColorSpace(unsigned id) const;
  pugi::xml_node FindDrawParam(unsigned id) const;
  const OFD_FontRes* FindFont(unsigned id) const;
  const OFD_MediaRes* FindMedia(unsigned id) const;
  const OFD_CompositeRes* FindComposite(unsigned id) const;
  // The document's default colour space (DefaultCS); null (RGB) when none.
  const OFD_ColorSpace* DefaultColorSpace() const;
  void SetDefaultColorSpace(unsigned id) { default_cs_ = id; }

 private:
  const OFD_ResourceSet* parent_;  // the document's set; outlives this one
  std::vector<std::unique_ptr<OFD_XmlPart>> parts_;
  std::unordered_map<unsigned, OFD_ColorSpace> color_spaces_;
  std::unordered_map<unsigned, pugi::xml_node> draw_params_;
  std::unordered_map<unsigned, OFD_FontRes> fonts_;
  std::unordered_map<unsigned, OFD_MediaRes> media_;
  std::unordered_map<unsigned, OFD_CompositeRes> composites_;
  unsigned default_cs_ = 0;
};

#endif  // VARNEL_PLATFORM_OFD_OFD_RESOURCES_H_
