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

OFD_FieldKind KindOf(const std::string& name) {
  if (name == "IssueDate") return OFD_FieldKind::kDate;
  const std::string amount = "Amount";
  const bool isAmount = name.size() >= amount.size() &&
                        name.compare(name.size() - amount.size(), amount.size(), amount) == 0;
  if (isAmount || name == "Price" || name == "Quantity") return OFD_FieldKind::kDecimal;
  return OFD_FieldKind::kText;
}

// The references of one field in the tags, in the order written.
using TaggedField = std::vector<OFD_TagObjectRef>;

// Fields by name in the order first met; looked up by name, as a tag file
// may hold millions.
struct TaggedFields {
  std::vector<std::pair<std::string, TaggedField>> fields;
  std::unordered_map<std::string, std::size_t> index;

  const TaggedField* Find(const std::string& name) const {
    auto hit = index.find(name);
    return hit == index.end() ? nullptr : &fields[hit->second].second;
  }
  TaggedField& Add(const std::string& name) {
    auto hit = index.find(name);
    if (hit != index.end()) return fields[hit->second].second;
    index.emplace(name, fields.size());
    fields.emplace_back(name, TaggedField());
    return fields.back().second;
  }
};

using Values = std::vector<std::pair<std::string, std::string>>;

// Leaf fields of a tree, by local name in document order; the rows of
// GoodsInfos apart. Containers (Buyer, Seller) add no name of their own.
struct FlatTree {
  TaggedFields tagged;                    // fields that point at objects
  std::vector<TaggedFields> taggedLines;  // the same per row
  Values values;                          // attachment fields
  std::vector<Values> valueLines;
};

void AddLeaf(const OFD_TagNode& node, TaggedFields* tagged, Values* values) {
  if (tagged && !node.objects.empty()) {
    TaggedField& field = tagged->Add(node.name);
    field.insert(field.end(), node.objects.begin(), node.objects.end());
  }
  if (values) values->emplace_back(node.name, node.data);
}

void Flatten(const OFD_TagNode& node, bool forTags, FlatTree& flat) {
  for (const OFD_TagNode& child : node.children) {
    if (child.name == kLines) {
      for (const OFD_TagNode& line : child.children) {
        if (line.name != kLine) continue;
        flat.taggedLines.emplace_back();
        flat.valueLines.emplace_back();
        for (const OFD_TagNode& cell : line.children) {
          if (cell.children.empty()) {
            AddLeaf(cell, forTags ? &flat.taggedLines.back() : nullptr,
                    forTags ? nullptr : &flat.valueLines.back());
          }
        }
      }
    } else if (child.children.empty()) {
      AddLeaf(child, forTags ? &flat.tagged : nullptr, forTags ? nullptr : &flat.values);
    } else {
      Flatten(child, forTags, flat);
    }
  }
}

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
                           const TaggedField* tagged, const std::set<std::string>& uncovered) {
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

std::vector<OFD_InvoiceField> MakeFields(const Values& values, const TaggedFields& tagged,
                                         const std::set<std::string>& uncovered) {
  std::vector<OFD_InvoiceField> fields;
  std::set<std::string> named;
  for (const auto& value : values) {
    if (!named.insert(value.first).second) continue;
    fields.push_back(MakeField(value.first, &value.second, tagged.Find(value.first), uncovered));
  }
  for (const auto& field : tagged.fields) {
    if (named.insert(field.first).second) {
      fields.push_back(MakeField(field.first, nullptr, &field.second, uncovered));
    }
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
    // The root is often left without a prefix while its fields carry one.
    const std::string nameSpace = !root.nameSpace.empty() || root.children.empty()
                                      ? root.nameSpace
                                      : root.children[0].nameSpace;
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
  Flatten(xml, false, values);
  FlatTree tagged;
  for (const OFD_CustomTag& tag : tags) {
    if (!tag.problem.empty()) {
      out.warnings.push_back("tag file " + (tag.part.empty() ? tag.typeId : tag.part) +
                             " cannot be read: " + tag.problem);
      continue;
    }
    if (!IsInvoiceNamespace(tag.root.nameSpace)) continue;
    out.tagPart = tag.part;
    Flatten(tag.root, true, tagged);
    break;
  }
  out.tagCoverage = CoverageOf(out.tagPart, uncovered);
  out.fields = MakeFields(values.values, tagged.tagged, uncovered);
  const std::size_t lines = std::max(values.valueLines.size(), tagged.taggedLines.size());
  const Values noValues;
  const TaggedFields noTags;
  for (std::size_t i = 0; i < lines; ++i) {
    const Values& rowValues = i < values.valueLines.size() ? values.valueLines[i] : noValues;
    const TaggedFields& rowTags = i < tagged.taggedLines.size() ? tagged.taggedLines[i] : noTags;
    OFD_InvoiceLine line;
    line.fields = MakeFields(rowValues, rowTags, uncovered);
    out.lines.push_back(std::move(line));
  }
  invoice = std::move(out);
  return true;
}
