#include "ofd/ofd_xmlpart.h"

#include <utility>
#include <vector>

#include "ofd/cofd_xmlnode.h"

OFD_XmlPart::OFD_XmlPart() = default;
OFD_XmlPart::~OFD_XmlPart() = default;

int OFD_XmlDepth(const pugi::xml_node& root) {
  // An explicit stack: the depth is what is being checked, so no recursion.
  std::vector<std::pair<pugi::xml_node, int>> pending;
  if (root) pending.emplace_back(root, 1);
  int deepest = 0;
  while (!pending.empty()) {
    std::pair<pugi::xml_node, int> top = pending.back();
    pending.pop_back();
    if (top.second > deepest) deepest = top.second;
    for (pugi::xml_node child = top.first.first_child(); child; child = child.next_sibling()) {
      if (child.type() == pugi::node_element) pending.emplace_back(child, top.second + 1);
    }
  }
  return deepest;
}

std::unique_ptr<OFD_XmlPart> OFD_XmlPart::Parse(const unsigned char* data, std::size_t size,
                                                 int maxDepth) {
  if (!data || size == 0) return nullptr;
  std::unique_ptr<OFD_XmlPart> part(new OFD_XmlPart);
  // Whitespace-only text is kept where it is an element's only content: a
  // TextCode of one space is a glyph position.
  pugi::xml_parse_result result = part->doc_.load_buffer(
      data, size, pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_auto);
  if (!result) return nullptr;
  pugi::xml_node root = part->Root();
  if (!root) return nullptr;
  if (OFD_XmlDepth(root) > maxDepth) return nullptr;
  return part;
}

ICA_XMLNode* OFD_XmlPart::Wrap(const pugi::xml_node& node) const {
  if (!node) return nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  std::unique_ptr<COFD_XmlNode>& view = views_[node.internal_object()];
  if (!view) view.reset(new COFD_XmlNode(this, node));
  return view.get();
}
