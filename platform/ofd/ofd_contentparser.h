#ifndef VARNEL_PLATFORM_OFD_OFD_CONTENTPARSER_H_
#define VARNEL_PLATFORM_OFD_OFD_CONTENTPARSER_H_

#include <memory>
#include <string>
#include <vector>

#include "ofd/cofd_document_impl.h"
#include "ofd/ofd_drawparam.h"
#include "ofd/ofd_resources.h"
#include "ofd/ofd_xml.h"
#include "platform/cofd_pageobject.h"

class COFD_Page;
class OFD_ImageCache;

// Graphic units a page may still make: composite units drawn many times
// multiply their objects, so the part's size alone does not bound them.
struct OFD_UnitAllowance {
  long long left = 0;
  bool exhausted = false;  // some objects were left out for it
};

// What the objects of one content are parsed against.
struct OFD_ParseContext {
  COFD_Document::Impl* document = nullptr;
  const OFD_ResourceSet* resources = nullptr;
  COFD_Page* page = nullptr;
  OFD_ImageCache* images = nullptr;  // the page's
  // Pictures of annotation appearances are ink on paper: drawn multiplied.
  bool annotation = false;
  int depth = 0;  // nesting of blocks and composite units
  // Where a picture that cannot be read is told, one line each; may be null.
  std::vector<std::string>* warnings = nullptr;
  OFD_UnitAllowance* allowance = nullptr;  // null: no limit
};

// Adds `line` to `warnings` unless it is there already (a font used a
// thousand times is told once); past OFD_MAX_WARNINGS lines one more says
// that the rest is not told.
constexpr std::size_t OFD_MAX_WARNINGS = 100;
void OFD_WarnOnce(std::vector<std::string>& warnings, const std::string& line);

// The graphic units below `parent` (a Layer, a PageBlock, an Appearance, a
// composite unit's Content) into `block`. A unit that cannot be read is left
// out; the others still are read.
void OFD_ParseObjects(const OFD_ParseContext& context, const pugi::xml_node& parent,
                      const OFD_DrawState& inherited, COFD_PageBlock& block);

// A page's <Content>: one block holding a block unit per layer.
std::unique_ptr<COFD_PageBlock> OFD_ParseContent(const OFD_ParseContext& context,
                                                 const pugi::xml_node& content);

#endif  // VARNEL_PLATFORM_OFD_OFD_CONTENTPARSER_H_
