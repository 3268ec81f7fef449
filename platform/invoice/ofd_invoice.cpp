#include "platform/ofd_invoice.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "invoice/invoice_text.h"
#include "platform/ofd_attachments.h"
#include "platform/ofd_customtags.h"

namespace {

const char kNamespace[] = "http://www.edrm.org.cn/schema/e-invoice/";
const char kLines[] = "GoodsInfos";
const char kLine[] = "GoodsInfo";

bool IsInvoiceNamespace(const std::string& uri) { return uri.rfind(kNamespace, 0) == 0; }

// The root is often left without a prefix while its fields carry one.
const std::string& NamespaceOf(const OFD_TagNode& root) {
  return !root.nameSpace.empty() || root.children.empty() ? root.nameSpace
                                                           : root.children[0].nameSpace;
}

OFD_FieldKind KindOf(const std::string& qualified) {
  const std::string name = qualified.substr(qualified.rfind('/') + 1);
  if (name == "IssueDate") return OFD_FieldKind::kDate;
  const std::string amount = "Amount";
  const bool isAmount = name.size() >= amount.size() &&
                        name.compare(name.size() - amount.size(), amount.size(), amount) == 0;
  if (isAmount || name == "Price" || name == "Quantity") return OFD_FieldKind::kDecimal;
  return OFD_FieldKind::kText;
}

// One leaf of a field tree: its local name, the containers above it
// ("Buyer/"), and what it holds.
struct Leaf {
  std::string name;
  std::string path;
  std::string value;                     // attachment side
  std::vector<OFD_TagObjectRef> refs;    // tag side
};
using Leaves = std::vector<Leaf>;

// Leaf fields of a tree in document order; the rows of GoodsInfos apart.
struct FlatTree {
  Leaves fields;
  std::vector<Leaves> lines;
};

void Collect(const OFD_TagNode& node, const std::string& path, bool forTags, Leaves& out,
             std::vector<Leaves>* lines) {
  for (const OFD_TagNode& child : node.children) {
    if (lines && child.name == kLines) {
      for (const OFD_TagNode& line : child.children) {
        if (line.name != kLine) continue;
        lines->emplace_back();
        Collect(line, std::string(), forTags, lines->back(), nullptr);
      }
    } else if (child.children.empty()) {
      if (forTags && child.objects.empty()) continue;
      out.push_back(Leaf{child.name, path, forTags ? std::string() : child.data, child.objects});
    } else {
      Collect(child, path + child.name + "/", forTags, out, lines);
    }
  }
}

// Local names that sit in more than one container of `leaves`.
std::set<std::string> SharedNames(const Leaves& leaves) {
  std::unordered_map<std::string, std::set<std::string>> paths;
  for (const Leaf& leaf : leaves) paths[leaf.name].insert(leaf.path);
  std::set<std::string> shared;
  for (const auto& name : paths) {
    if (name.second.size() > 1) shared.insert(name.first);
  }
  return shared;
}

// The name a field goes by: its local name, or with its containers when the
// same local name sits in several ("Buyer/Name", "Seller/Name"), so that
// neither hides the other. Tags may group fields otherwise than the
// attachment, so a name shared in neither stays bare.
void NameLeaves(Leaves& leaves, const std::set<std::string>& shared) {
  for (Leaf& leaf : leaves) {
    if (shared.count(leaf.name)) leaf.name = leaf.path + leaf.name;
  }
}

// Tagged leaves by name in the order first met; looked up by name, as a tag
// file may hold millions. A name written again is another occurrence.
struct TaggedFields {
  std::vector<std::pair<std::string, std::vector<const Leaf*>>> fields;
  std::unordered_map<std::string, std::size_t> index;

  explicit TaggedFields(const Leaves& leaves) {
    for (const Leaf& leaf : leaves) {
      auto hit = index.find(leaf.name);
      if (hit == index.end()) {
        hit = index.emplace(leaf.name, fields.size()).first;
        fields.emplace_back(leaf.name, std::vector<const Leaf*>());
      }
      fields[hit->second].second.push_back(&leaf);
    }
  }
  const std::vector<const Leaf*>* Find(const std::string& name) const {
    auto hit = index.find(name);
    return hit == index.end() ? nullptr : &fields[hit->second].second;
  }
};

bool LooksLikeXml(const OFD_Attachment& attachment) {
  const std::string& part = attachment.part;
  return attachment.format == "xml" ||
         (part.size() > 4 && part.compare(part.size() - 4, 4, ".xml") == 0);
}

OFD_Coverage CoverageOf(const std::string& part, const std::set<std::string>& uncovered) {
  if (part.empty()) return OFD_Coverage::kNone;
  return uncovered.count(part) ? OFD_Coverage::kUnsigned : OFD_Coverage::kSigned;
}

// Brought to one scale; a value that would overflow on the way cannot equal
// one that did not.
bool SameNumber(OFD_Decimal x, OFD_Decimal y) {
  constexpr long long kMostBeforeTimesTen = 922337203685477580LL;
  for (OFD_Decimal* finer : {&x, &y}) {
    OFD_Decimal* other = finer == &x ? &y : &x;
    while (finer->scale < other->scale) {
      if (finer->units > kMostBeforeTimesTen || finer->units < -kMostBeforeTimesTen) return false;
      finer->units *= 10;
      ++finer->scale;
    }
  }
  return x.units == y.units;
}

bool Agrees(const OFD_InvoiceField& field) {
  const std::string page = INVOICE_Normalise(field.pageText);
  if (field.kind == OFD_FieldKind::kDecimal && field.number.valid) {
    const OFD_Decimal shown = OFD_ParseDecimal(field.pageText);
    if (shown.valid) return SameNumber(field.number, shown);
  }
  if (field.kind == OFD_FieldKind::kDate && field.date.valid) {
    const OFD_Date shown = OFD_ParseDate(field.pageText);
    if (shown.valid) {
      return shown.year == field.date.year && shown.month == field.date.month &&
             shown.day == field.date.day;
    }
  }
  return page == INVOICE_Normalise(field.attachmentText);
}

OFD_InvoiceField MakeField(const std::string& name, const std::string* value,
                           const std::vector<OFD_TagObjectRef>* tagged,
                           const std::set<std::string>& uncovered) {
  OFD_InvoiceField field;
  field.name = name;
  field.kind = KindOf(name);
  if (value) {
    field.inAttachment = true;
    field.attachmentText = *value;
    if (field.kind == OFD_FieldKind::kDecimal) field.number = OFD_ParseDecimal(*value);
    if (field.kind == OFD_FieldKind::kDate) field.date = OFD_ParseDate(*value);
  }
  bool anyFound = false, allSigned = true;
  if (tagged) {
    for (const OFD_TagObjectRef& ref : *tagged) {
      // ID 0 is no object: producers write it for a field the page leaves empty.
      if (ref.objectId == 0) continue;
      field.tagged = true;
      if (!ref.found) {
        field.missingObjects.push_back("page " + std::to_string(ref.pageId) + " object " +
                                       std::to_string(ref.objectId));
        continue;
      }
      anyFound = true;
      allSigned &= CoverageOf(ref.part, uncovered) == OFD_Coverage::kSigned;
      if (!ref.text.empty()) field.pageText += (field.pageText.empty() ? "" : " ") + ref.text;
    }
  }
  field.page = !anyFound ? OFD_Coverage::kNone
                         : allSigned ? OFD_Coverage::kSigned : OFD_Coverage::kUnsigned;
  if (!value) {
    field.agreement = OFD_Agreement::kNotInAttachment;
  } else if (field.pageText.empty()) {
    field.agreement = OFD_Agreement::kNotShown;
  } else {
    field.agreement = Agrees(field) ? OFD_Agreement::kAgree : OFD_Agreement::kDisagree;
  }
  return field;
}

// The refs of tag occurrences [first, last) of one name, in order.
std::vector<OFD_TagObjectRef> RefsOf(const std::vector<const Leaf*>& occurrences,
                                     std::size_t first, std::size_t last) {
  std::vector<OFD_TagObjectRef> refs;
  for (std::size_t i = first; i < last && i < occurrences.size(); ++i) {
    refs.insert(refs.end(), occurrences[i]->refs.begin(), occurrences[i]->refs.end());
  }
  return refs;
}

// A field the attachment writes n times takes the n-th tag of its name; the
// last takes any tags left over, and a field written once takes them all.
std::vector<OFD_InvoiceField> MakeFields(Leaves values, Leaves taggedLeaves,
                                         const std::set<std::string>& uncovered) {
  std::set<std::string> shared = SharedNames(values);
  NameLeaves(values, shared);
  // A name the attachment writes once takes every tag of that name, however
  // the tags group them.
  std::set<std::string> bare;
  for (const Leaf& value : values) bare.insert(value.name);
  for (const std::string& name : SharedNames(taggedLeaves)) {
    if (!bare.count(name)) shared.insert(name);
  }
  NameLeaves(taggedLeaves, shared);
  const TaggedFields tagged(taggedLeaves);
  std::unordered_map<std::string, std::size_t> written, seen;
  for (const Leaf& value : values) ++written[value.name];
  std::vector<OFD_InvoiceField> fields;
  for (const Leaf& value : values) {
    const std::size_t occurrence = seen[value.name]++;
    const bool last = occurrence + 1 == written[value.name];
    const std::vector<const Leaf*>* tags = tagged.Find(value.name);
    std::vector<OFD_TagObjectRef> refs;
    if (tags) refs = RefsOf(*tags, occurrence, last ? tags->size() : occurrence + 1);
    fields.push_back(MakeField(value.name, &value.value, tags ? &refs : nullptr, uncovered));
  }
  for (const auto& field : tagged.fields) {
    if (written.count(field.first)) continue;
    const std::vector<OFD_TagObjectRef> refs = RefsOf(field.second, 0, field.second.size());
    fields.push_back(MakeField(field.first, nullptr, &refs, uncovered));
  }
  return fields;
}

}  // namespace

bool OFD_ReadInvoice(const COFD_Document* document, const std::vector<OFD_SignatureReport>& reports,
                     OFD_Invoice& invoice, std::string& error) {
  std::vector<OFD_Attachment> attachments;
  std::vector<OFD_CustomTag> tags;
  std::vector<std::string> uncoveredParts;
  if (!OFD_GetAttachments(document, attachments, error) ||
      !OFD_GetCustomTags(document, tags, error) ||
      !OFD_GetUncoveredParts(document, reports, uncoveredParts)) {
    if (error.empty()) error = "no document";
    return false;
  }
  const std::set<std::string> uncovered(uncoveredParts.begin(), uncoveredParts.end());
  OFD_Invoice out;
  OFD_TagNode xml;
  std::set<std::string> tried;
  for (const OFD_Attachment& attachment : attachments) {
    // A part listed again holds the same bytes: read once.
    if (!attachment.part.empty() && !tried.insert(attachment.part).second) continue;
    std::vector<unsigned char> bytes;
    std::string why;
    OFD_TagNode root;
    if (attachment.part.empty() || !OFD_ReadAttachment(document, attachment, bytes, why) ||
        !OFD_ReadFieldTree(bytes, root, why)) {
      // Only XML can hold an invoice; others are no concern of this reader.
      if (LooksLikeXml(attachment)) {
        out.warnings.push_back("attachment " + attachment.name + " cannot be read: " +
                               (why.empty() ? attachment.problem : why));
      }
      continue;
    }
    const std::string nameSpace = NamespaceOf(root);
    if (root.name != "eInvoice" || !IsInvoiceNamespace(nameSpace)) continue;
    out.present = true;
    out.attachment = attachment.name;
    out.attachmentPart = attachment.part;
    out.nameSpace = nameSpace;
    xml = std::move(root);
    break;
  }
  if (!out.present) {
    invoice = std::move(out);
    return true;
  }
  out.attachmentCoverage = CoverageOf(out.attachmentPart, uncovered);

  FlatTree values;
  Collect(xml, std::string(), false, values.fields, &values.lines);
  FlatTree tagged;
  for (const OFD_CustomTag& tag : tags) {
    if (!tag.problem.empty()) {
      out.warnings.push_back("tag file " + (tag.part.empty() ? tag.typeId : tag.part) +
                             " cannot be read: " + tag.problem);
      continue;
    }
    if (!IsInvoiceNamespace(NamespaceOf(tag.root))) continue;
    out.tagPart = tag.part;
    Collect(tag.root, std::string(), true, tagged.fields, &tagged.lines);
    break;
  }
  out.tagCoverage = CoverageOf(out.tagPart, uncovered);
  out.fields = MakeFields(values.fields, tagged.fields, uncovered);
  const std::size_t lines = std::max(values.lines.size(), tagged.lines.size());
  for (std::size_t i = 0; i < lines; ++i) {
    OFD_InvoiceLine line;
    line.fields = MakeFields(i < values.lines.size() ? values.lines[i] : Leaves(),
                             i < tagged.lines.size() ? tagged.lines[i] : Leaves(), uncovered);
    out.lines.push_back(std::move(line));
  }
  invoice = std::move(out);
  return true;
}
