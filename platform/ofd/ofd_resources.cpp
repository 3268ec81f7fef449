/*
 * Reads resource parts into maps keyed by ID and answers lookups from them. Load sorts each item
 * by the tag of its block and its own tag, and resolves font and media files to part names on the
 * way. Draw parameters and composite contents stay as nodes of the parsed XML, so the set keeps
 * each loaded part. A lookup tries the set's own map first and then the parent set, which lets a
 * page's resource hide a document's with the same ID.
 */
#include "ofd/ofd_resources.h"

#include "ofd/ofd_color.h"
#include "ofd/ofd_location.h"
#include "ofd/ofd_numbers.h"

namespace {

// Types not recognised here stay RGB, and a bit depth outside 1 to 16 leaves the default of 8.
OFD_ColorSpace ReadColorSpace(const pugi::xml_node& node) {
  OFD_ColorSpace cs;
  std::string type = OFD_Attr(node, "Type");
  if (type == "GRAY" || type == "Gray" || type == "gray") cs.type = OFD_ColorSpace::kGray;
  else if (type == "CMYK" || type == "cmyk") cs.type = OFD_ColorSpace::kCMYK;
  unsigned bits = OFD_ParseId(OFD_Attr(node, "BitsPerComponent"));
  if (bits >= 1 && bits <= 16) cs.bitsPerComponent = static_cast<int>(bits);
  for (pugi::xml_node cv = OFD_Child(OFD_Child(node, "Palette"), "CV"); cv;
       cv = cv.next_sibling()) {
    if (!OFD_IsTag(cv, "CV")) continue;
    uint32_t argb = 0xFF000000;
    // `cs` is passed while its palette is still growing, so type and bit depth must be set before
    // this loop. An entry is pushed whatever the conversion reports, which keeps the later palette
    // indices in place.
    OFD_ComponentsToArgb(OFD_Text(cv).c_str(), &cs, argb);
    cs.palette.push_back(argb);
  }
  return cs;
}

}  // namespace

bool OFD_ResourceSet::Load(const COFD_Package::Impl& package, const std::string& part,
                           const std::string& docFolder, std::string* error,
                           OFD_XmlBudget* budget) {
  std::unique_ptr<OFD_XmlPart> xml = package.LoadXml(part, error, budget);
  if (!xml) return false;
  pugi::xml_node res = xml->Root();
  std::string partFolder = OFD_FolderOf(part);
  std::string baseFolder = partFolder;
  std::string baseLoc = OFD_Attr(res, "BaseLoc");
  std::string resolvedBase;
  // Without a usable BaseLoc the part's own folder remains the base.
  if (!baseLoc.empty() && OFD_ResolveLocation(partFolder, baseLoc + "/", resolvedBase)) {
    baseFolder = resolvedBase + "/";
  }
  // Media paths are resolved against BaseLoc as the format says, then against
  // the places sloppy producers meant.
  const std::vector<std::string> mediaFolders{baseFolder, partFolder, docFolder, docFolder + "Res/",
                                              ""};

  for (pugi::xml_node block = res.first_child(); block; block = block.next_sibling()) {
    for (pugi::xml_node item = block.first_child(); item; item = item.next_sibling()) {
      if (item.type() != pugi::node_element) continue;
      unsigned id = OFD_ParseId(OFD_Attr(item, "ID"));
      // ID 0 stands for absent or malformed, so such an item could not be referred to.
      if (id == 0) continue;
      if (OFD_IsTag(block, "ColorSpaces") && OFD_IsTag(item, "ColorSpace")) {
        // Here and below, emplace does nothing when the ID is present; assigning through
        // operator[] would let a later declaration win.
        color_spaces_.emplace(id, ReadColorSpace(item));
      } else if (OFD_IsTag(block, "DrawParams") && OFD_IsTag(item, "DrawParam")) {
        draw_params_.emplace(id, item);
      } else if (OFD_IsTag(block, "Fonts") && OFD_IsTag(item, "Font")) {
        OFD_FontRes font;
        font.id = id;
        font.fontName = OFD_Attr(item, "FontName");
        font.familyName = OFD_Attr(item, "FamilyName");
        font.bold = OFD_ParseBool(OFD_Attr(item, "Bold"), false);
        font.italic = OFD_ParseBool(OFD_Attr(item, "Italic"), false);
        std::string file = OFD_Text(OFD_Child(item, "FontFile"));
        if (!file.empty()) package.ResolveExisting(mediaFolders, file, font.fontFile);
        // The written name is kept even if it did not resolve, so a missing file can be told from
        // a font that names none.
        font.writtenFile = file;
        fonts_.emplace(id, font);
      } else if (OFD_IsTag(block, "MultiMedias") && OFD_IsTag(item, "MultiMedia")) {
        OFD_MediaRes media;
        media.id = id;
        media.type = OFD_Attr(item, "Type");
        media.format = OFD_Attr(item, "Format");
        std::string file = OFD_Text(OFD_Child(item, "MediaFile"));
        if (!file.empty()) package.ResolveExisting(mediaFolders, file, media.part);
        media.writtenFile = file;
        media_.emplace(id, media);
      } else if (OFD_IsTag(block, "CompositeGraphicUnits") &&
                 OFD_IsTag(item, "CompositeGraphicUnit")) {
        OFD_CompositeRes unit;
        unit.id = id;
        // Both attributes go into one vector, and the size is taken only when they give two
        // numbers together. Width "20" and Height "10" give 20 by 10; with Height absent there is
        // one number and both stay 0.
        std::vector<float> size;
        OFD_ParseFloats(OFD_Attr(item, "Width"), size);
        OFD_ParseFloats(OFD_Attr(item, "Height"), size);
        if (size.size() == 2) {
          unit.width = size[0];
          unit.height = size[1];
        }
        unit.content = OFD_Child(item, "Content");
        composites_.emplace(id, unit);
      }
    }
  }
  // The nodes in draw_params_ and composites_ point into this tree and would dangle if it were
  // freed on return. Moving the pointer leaves the tree where it is.
  parts_.push_back(std::move(xml));
  return true;
}

// The result points into the map of this set or of an ancestor. Later insertions do not move
// unordered_map elements, so it holds as long as the set that owns it.
const OFD_ColorSpace* OFD_ResourceSet::FindColorSpace(unsigned id) const {
  auto hit = color_spaces_.find(id);
  if (hit != color_spaces_.end()) return &hit->second;
  return parent_ ? parent_->FindColorSpace(id) : nullptr;
}

// Returns an empty node, which tests false, where the other lookups return null.
pugi::xml_node OFD_ResourceSet::FindDrawParam(unsigned id) const {
  auto hit = draw_params_.find(id);
  if (hit != draw_params_.end()) return hit->second;
  return parent_ ? parent_->FindDrawParam(id) : pugi::xml_node();
}

const OFD_FontRes* OFD_ResourceSet::FindFont(unsigned id) const {
  auto hit = fonts_.find(id);
  if (hit != fonts_.end()) return &hit->second;
  return parent_ ? parent_->FindFont(id) : nullptr;
}

const OFD_MediaRes* OFD_ResourceSet::FindMedia(unsigned id) const {
  auto hit = media_.find(id);
  if (hit != media_.end()) return &hit->second;
  return parent_ ? parent_->FindMedia(id) : nullptr;
}

const OFD_CompositeRes* OFD_ResourceSet::FindComposite(unsigned id) const {
  auto hit = composites_.find(id);
  if (hit != composites_.end()) return &hit->second;
  return parent_ ? parent_->FindComposite(id) : nullptr;
}

// An ID that is set but found nowhere is treated like none, and the parent's default is asked for.
// The ID itself is looked up from this set, so a page's own colour space can satisfy it.
const OFD_ColorSpace* OFD_ResourceSet::DefaultColorSpace() const {
  if (default_cs_) {
    const OFD_ColorSpace* cs = FindColorSpace(default_cs_);
    if (cs) return cs;
  }
  return parent_ ? parent_->DefaultColorSpace() : nullptr;
}
