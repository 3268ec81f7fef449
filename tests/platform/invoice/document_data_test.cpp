// Attachments and custom tags through the OFD model's calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loaded_document.h"
#include "platform/ofd_attachments.h"
#include "platform/ofd_customtags.h"
#include "support/fixtures.h"
#include "support/zip_writer.h"

namespace {

std::vector<unsigned char> InvoiceFixture(const std::string& name) {
  return testsupport::ReadFile(testsupport::SourcePath("tests/fixtures/invoice/" + name));
}

// Searches depth first and returns the first node of that name, the start node included, or null.
// The namespace is ignored. The pointer leads into the given tree and is valid only as long as
// that tree is.
const OFD_TagNode* FindNode(const OFD_TagNode& node, const std::string& name) {
  if (node.name == name) return &node;
  for (const OFD_TagNode& child : node.children) {
    if (const OFD_TagNode* found = FindNode(child, name)) return found;
  }
  return nullptr;
}

TEST(Attachments, ListedWithTheirFactsAndBytes) {
  LoadedDocument doc(InvoiceFixture("invoice-signed.ofd"));
  ASSERT_NE(doc.document(), nullptr);
  std::vector<OFD_Attachment> list;
  std::string error;
  ASSERT_TRUE(OFD_GetAttachments(doc.document(), list, error)) << error;
  ASSERT_EQ(list.size(), 2u);
  const OFD_Attachment& invoice = list[0];
  EXPECT_EQ(invoice.id, "40");
  EXPECT_EQ(invoice.name, "original_invoice");
  EXPECT_EQ(invoice.format, "xml");
  EXPECT_EQ(invoice.creationDate, "2026-03-15T08:30:00");
  // The size as the document writes it, kept as text. It is separate from the size field, which is
  // checked against the bytes really read.
  EXPECT_EQ(invoice.declaredSize, "1.2");
  EXPECT_FALSE(invoice.visible);
  EXPECT_EQ(invoice.part, "/Doc_0/Attachs/original_invoice.xml");
  EXPECT_TRUE(invoice.problem.empty());
  std::vector<unsigned char> bytes;
  ASSERT_TRUE(OFD_ReadAttachment(doc.document(), invoice, bytes, error)) << error;
  // The size is signed because -1 stands for a part that cannot be read; hence the cast.
  EXPECT_EQ(static_cast<long long>(bytes.size()), invoice.size);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 5), "<?xml");

  const OFD_Attachment& notes = list[1];
  EXPECT_TRUE(notes.visible);  // absent means visible
  // The vector still holds the first attachment. The exact comparison below shows that a
  // successful read replaces the content and does not append to it.
  ASSERT_TRUE(OFD_ReadAttachment(doc.document(), notes, bytes, error)) << error;
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "Not an invoice.\n");
}

// Made up around one Attachments.xml; the document names it as given.
std::vector<unsigned char> WithAttachments(const std::string& listLocation, const std::string& list,
                                           const std::vector<std::pair<std::string, std::string>>& files) {
  // Builds the smallest package that has a document root and an attachment list. An empty list
  // leaves the list's part out while the document still names listLocation, and an empty
  // listLocation leaves an empty element.
  testsupport::ZipWriter zip;
  zip.Add("OFD.xml",
          "<ofd:OFD xmlns:ofd=\"http://www.ofdspec.org/2016\"><ofd:DocBody>"
          "<ofd:DocRoot>Doc_0/Document.xml</ofd:DocRoot></ofd:DocBody></ofd:OFD>");
  zip.Add("Doc_0/Document.xml",
          "<ofd:Document xmlns:ofd=\"http://www.ofdspec.org/2016\"><ofd:CommonData/>"
          "<ofd:Pages/><ofd:Attachments>" + listLocation + "</ofd:Attachments></ofd:Document>");
  if (!list.empty()) zip.Add("Doc_0/Attachs/Attachments.xml", list);
  for (const auto& file : files) zip.Add(file.first, file.second);
  return zip.Finish();
}

TEST(Attachments, PartsThatCannotBeReadAreSaidSoAndNeverLeaveThePackage) {
  // The first four entries cannot be read, each for its own reason: a missing file, a path that
  // climbs out, a URL, and no location at all. The climbing path starts in Doc_0/Attachs, two
  // folders deep, so its three steps up pass the package root. The fifth starts with a slash and
  // is resolved from that root.
  const std::string list =
      "<ofd:Attachments xmlns:ofd=\"http://www.ofdspec.org/2016\">"
      "<ofd:Attachment ID=\"1\" Name=\"gone\"><ofd:FileLoc>gone.xml</ofd:FileLoc></ofd:Attachment>"
      "<ofd:Attachment ID=\"2\" Name=\"climb\"><ofd:FileLoc>../../../etc/passwd</ofd:FileLoc>"
      "</ofd:Attachment>"
      "<ofd:Attachment ID=\"3\" Name=\"abs\"><ofd:FileLoc>file:///etc/passwd</ofd:FileLoc>"
      "</ofd:Attachment>"
      "<ofd:Attachment ID=\"4\" Name=\"none\"/>"
      "<ofd:Attachment ID=\"5\" Name=\"root\"><ofd:FileLoc>/top.bin</ofd:FileLoc></ofd:Attachment>"
      "</ofd:Attachments>";
  LoadedDocument doc(WithAttachments("Attachs/Attachments.xml", list, {{"top.bin", "top"}}));
  ASSERT_NE(doc.document(), nullptr);
  std::vector<OFD_Attachment> found;
  std::string error;
  // Unreadable entries do not fail the listing. Each stays in the list with its own problem text,
  // so the caller can still show it.
  ASSERT_TRUE(OFD_GetAttachments(doc.document(), found, error)) << error;
  ASSERT_EQ(found.size(), 5u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(found[i].name);
    EXPECT_TRUE(found[i].part.empty());
    EXPECT_EQ(found[i].size, -1);
    EXPECT_FALSE(found[i].problem.empty());
    // Starts with one byte, so the size check shows that a refused read leaves the buffer alone.
    std::vector<unsigned char> bytes{1};
    EXPECT_FALSE(OFD_ReadAttachment(doc.document(), found[i], bytes, error));
    EXPECT_EQ(bytes.size(), 1u);
  }
  // A relative location is resolved from the folder of the list, not from that of the document.
  // The message gives the path without a leading slash, while the part field of a readable entry
  // has one.
  EXPECT_EQ(found[0].problem, "Doc_0/Attachs/gone.xml is missing");
  EXPECT_EQ(found[4].part, "/top.bin");
  EXPECT_EQ(found[4].size, 3);
}

TEST(Attachments, AListThatIsNamedButBrokenIsAFailure) {
  struct Case {
    const char* location;
    const char* list;
    bool ok;
  };
  // An empty list and an empty location are both fine. Failure begins where the document names a
  // list that is missing or does not parse.
  const Case cases[] = {
      {"Attachs/Attachments.xml", "<ofd:Attachments xmlns:ofd=\"x\"/>", true},
      {"", "", true},  // no list: no attachments
      {"Attachs/Missing.xml", "", false},
      {"Attachs/Attachments.xml", "<ofd:Attachments><broken", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.location + std::string(" ") + c.list);
    LoadedDocument doc(WithAttachments(c.location, c.list, {}));
    ASSERT_NE(doc.document(), nullptr);
    // Begins with one entry. None of the cases adds another, so the size must still be 1
    // afterwards, whether the call succeeds or not.
    std::vector<OFD_Attachment> found(1);
    std::string error;
    EXPECT_EQ(OFD_GetAttachments(doc.document(), found, error), c.ok);
    EXPECT_EQ(found.size(), 1u);  // appended to, never emptied
    // The error text is set exactly when the call fails.
    EXPECT_EQ(error.empty(), c.ok);
  }
  std::vector<OFD_Attachment> found;
  std::string error;
  EXPECT_FALSE(OFD_GetAttachments(nullptr, found, error));
}

TEST(CustomTags, FieldsPointAtTheObjectsThatShowThem) {
  LoadedDocument doc(InvoiceFixture("invoice-missing-object.ofd"));
  ASSERT_NE(doc.document(), nullptr);
  std::vector<OFD_CustomTag> tags;
  std::string error;
  ASSERT_TRUE(OFD_GetCustomTags(doc.document(), tags, error)) << error;
  ASSERT_EQ(tags.size(), 1u);
  EXPECT_EQ(tags[0].typeId, "fp");
  EXPECT_EQ(tags[0].part, "/Doc_0/Tags/Tag_Invoice.xml");
  const OFD_TagNode& root = tags[0].root;
  EXPECT_EQ(root.name, "eInvoice");
  EXPECT_EQ(root.nameSpace, "http://www.edrm.org.cn/schema/e-invoice/2019");

  struct Case {
    const char* field;
    unsigned pageId, objectId;
    // Tells the two kinds of miss apart: a page that exists without the object keeps its index,
    // here 0, while an unknown page gives -1.
    int pageIndex;
    bool found;
    const char* text;
  };
  const Case cases[] = {
      {"InvoiceCode", 1, 21, 0, true, "050001700111"},
      {"InvoiceNo", 1, 99, 0, false, ""},    // the page has no object 99
      {"Payee", 7, 28, -1, false, ""},       // the document has no page 7
      {"SellerName", 1, 28, 0, true, "\xE6\xB5\x8B\xE8\xAF\x95\xE9\x94\x80\xE5\x94\xAE\xE6\x96\xB9"
                                     "\xE6\x9C\x89\xE9\x99\x90\xE5\x85\xAC\xE5\x8F\xB8"},
      {"TaxInclusiveTotalAmount", 1, 25, 0, true,
       "\xC2\xA5\xEF\xBC\x91\xEF\xBC\x93\xEF\xBC\x91\xEF\xBC\x98.\xEF\xBC\x90\xEF\xBC\x90"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const OFD_TagNode* node = FindNode(root, c.field);
    ASSERT_NE(node, nullptr);
    // Each of these fields holds a single reference; one that leads nowhere is still listed, with
    // found false.
    ASSERT_EQ(node->objects.size(), 1u);
    const OFD_TagObjectRef& ref = node->objects[0];
    EXPECT_EQ(ref.pageId, c.pageId);
    EXPECT_EQ(ref.objectId, c.objectId);
    EXPECT_EQ(ref.pageIndex, c.pageIndex);
    EXPECT_EQ(ref.found, c.found);
    EXPECT_EQ(ref.text, c.text);
    // A reference that was not resolved names no part, even when its page is known.
    EXPECT_EQ(ref.part, c.found ? "/Doc_0/Pages/Page_0/Content.xml" : "");
  }
  // Containers nest as written; rows keep their order.
  const OFD_TagNode* buyer = FindNode(root, "Buyer");
  ASSERT_NE(buyer, nullptr);
  ASSERT_EQ(buyer->children.size(), 1u);
  EXPECT_EQ(buyer->children[0].name, "BuyerName");
  const OFD_TagNode* lines = FindNode(root, "GoodsInfos");
  ASSERT_NE(lines, nullptr);
  ASSERT_EQ(lines->children.size(), 2u);
  // Goes through the second row to its first field and that field's first object, so swapped rows
  // would give a different ID.
  EXPECT_EQ(lines->children[1].children[0].objects[0].objectId, 33u);
}

TEST(CustomTags, ObjectsInBlocksAndTemplatesAreFoundWithAllTheirText) {
  testsupport::ZipWriter zip;
  const std::string ns = "xmlns:ofd=\"http://www.ofdspec.org/2016\"";
  zip.Add("OFD.xml", "<ofd:OFD " + ns + "><ofd:DocBody><ofd:DocRoot>Doc_0/Document.xml"
                     "</ofd:DocRoot></ofd:DocBody></ofd:OFD>");
  // The names page.XML and TPL.xml differ in case from the parts stored below as Page.xml and
  // Tpl.xml. Both must be found all the same.
  zip.Add("Doc_0/Document.xml",
          "<ofd:Document " + ns + "><ofd:CommonData><ofd:TemplatePage ID=\"9\" "
          "BaseLoc=\"TPL.xml\"/></ofd:CommonData><ofd:Pages><ofd:Page ID=\"3\" "
          "BaseLoc=\"page.XML\"/></ofd:Pages><ofd:CustomTags>Tags.xml</ofd:CustomTags>"
          "</ofd:Document>");
  // Block 5 wraps text object 6, whose text comes in two pieces, and path 7. Text object 8 stands
  // beside the block, in the same layer.
  zip.Add("Doc_0/Page.xml",
          "<ofd:Page " + ns + "><ofd:Template TemplateID=\"9\"/><ofd:Content><ofd:Layer ID=\"1\">"
          "<ofd:PageBlock ID=\"5\"><ofd:TextObject ID=\"6\" Boundary=\"0 0 9 9\">"
          "<ofd:TextCode X=\"0\" Y=\"1\">A </ofd:TextCode><ofd:TextCode>B</ofd:TextCode>"
          "</ofd:TextObject><ofd:PathObject ID=\"7\" Boundary=\"0 0 1 1\"/></ofd:PageBlock>"
          "<ofd:TextObject ID=\"8\" Boundary=\"0 0 9 9\"><ofd:TextCode X=\"0\" Y=\"1\">C"
          "</ofd:TextCode></ofd:TextObject></ofd:Layer></ofd:Content></ofd:Page>");
  // The template repeats ID 8 with another text and adds ID 10, which the page lacks. So 8 tests
  // which of the two is preferred, and 10 whether the template is searched at all.
  zip.Add("Doc_0/Tpl.xml",
          "<ofd:Page " + ns + "><ofd:Content><ofd:Layer ID=\"2\"><ofd:TextObject ID=\"8\" "
          "Boundary=\"0 0 1 1\"><ofd:TextCode>T</ofd:TextCode></ofd:TextObject>"
          "<ofd:TextObject ID=\"10\" Boundary=\"0 0 1 1\"><ofd:TextCode>t</ofd:TextCode>"
          "</ofd:TextObject></ofd:Layer></ofd:Content></ofd:Page>");
  // The second tag names a part that is not in the package. It must not keep the first from being
  // read.
  zip.Add("Doc_0/Tags.xml",
          "<ofd:CustomTags " + ns + "><ofd:CustomTag TypeID=\"x\"><ofd:FileLoc>T.xml"
          "</ofd:FileLoc></ofd:CustomTag><ofd:CustomTag TypeID=\"gone\"><ofd:FileLoc>G.xml"
          "</ofd:FileLoc></ofd:CustomTag></ofd:CustomTags>");
  // Six references to page 3, in the order checked below: the block, the text and the path inside
  // it, the doubled ID, the template's own object, and one that is not a number. Two further
  // fields hold data with spaces around it.
  zip.Add("Doc_0/T.xml",
          "<r xmlns=\"urn:r\" xmlns:ofd=\"http://www.ofdspec.org/2016\"><F>"
          "<ofd:ObjectRef PageRef=\"3\">5</ofd:ObjectRef><ofd:ObjectRef PageRef=\"3\">6"
          "</ofd:ObjectRef><ofd:ObjectRef PageRef=\"3\">7</ofd:ObjectRef><ofd:ObjectRef "
          "PageRef=\"3\">8</ofd:ObjectRef><ofd:ObjectRef PageRef=\"3\">10</ofd:ObjectRef>"
          "<ofd:ObjectRef PageRef=\"3\">x</ofd:ObjectRef></F>"
          "<D><ofd:ObjectData> 0 </ofd:ObjectData></D><L> plain </L></r>");
  LoadedDocument doc(zip.Finish());
  ASSERT_NE(doc.document(), nullptr);
  std::vector<OFD_CustomTag> tags;
  std::string error;
  ASSERT_TRUE(OFD_GetCustomTags(doc.document(), tags, error)) << error;
  // Both tags are listed and the call succeeds; the missing file is reported in the problem field
  // of its own tag.
  ASSERT_EQ(tags.size(), 2u);
  EXPECT_EQ(tags[1].problem, "Doc_0/G.xml is missing");
  const OFD_TagNode& root = tags[0].root;
  EXPECT_EQ(root.nameSpace, "urn:r");
  ASSERT_EQ(root.children.size(), 3u);
  const std::vector<OFD_TagObjectRef>& refs = root.children[0].objects;
  // The reference that is no number is kept too, so the positions match the order in the XML.
  ASSERT_EQ(refs.size(), 6u);
  EXPECT_EQ(refs[0].text, "A B");  // a block: the text of everything in it, in order
  EXPECT_EQ(refs[1].text, "A B");
  EXPECT_TRUE(refs[2].found);      // a path draws no text
  EXPECT_EQ(refs[2].text, "");
  EXPECT_EQ(refs[3].text, "C");    // the page's own object before the template's
  EXPECT_EQ(refs[3].part, "/Doc_0/Page.xml");  // spelt as stored, not as named
  EXPECT_EQ(refs[4].text, "t");
  EXPECT_EQ(refs[4].part, "/Doc_0/Tpl.xml");
  // Text that is no number gives object ID 0 and is not found; the references before it are
  // unaffected.
  EXPECT_EQ(refs[5].objectId, 0u);
  EXPECT_FALSE(refs[5].found);
  // Data comes out without its outer spaces, whether it stands in an ObjectData element or
  // directly in the field.
  EXPECT_EQ(root.children[1].data, "0");
  EXPECT_EQ(root.children[2].data, "plain");
}

TEST(CustomTags, FieldTreesOfLooseXml) {
  OFD_TagNode root;
  std::string error;
  // Two siblings share a name and both must be kept. The second has its text in a CDATA section,
  // which counts as ordinary text.
  const std::string good = "<a xmlns:p=\"urn:p\"><p:b>1</p:b><p:b><![CDATA[2]]></p:b></a>";
  ASSERT_TRUE(OFD_ReadFieldTree(std::vector<unsigned char>(good.begin(), good.end()), root, error));
  ASSERT_EQ(root.children.size(), 2u);
  // The namespace is the address the prefix is bound to, not the prefix itself.
  EXPECT_EQ(root.children[0].nameSpace, "urn:p");
  EXPECT_EQ(root.children[1].data, "2");
  const std::string bad = "<a><b></a>";
  // A tree with a known name, to show that a failed read does not clear or partly fill the
  // caller's node.
  OFD_TagNode untouched;
  untouched.name = "kept";
  EXPECT_FALSE(OFD_ReadFieldTree(std::vector<unsigned char>(bad.begin(), bad.end()), untouched, error));
  EXPECT_EQ(untouched.name, "kept");
  EXPECT_FALSE(error.empty());
}

}  // namespace

namespace {

// A tag file of many references to one long text, listed twice: each
// reference holds its own copy, so the copies stop at a bound, and the
// second listing is not read again.
TEST(CustomTags, ReferencesToLongTextsStopAtTheirBound) {
  const std::string ns = "xmlns:ofd=\"http://www.ofdspec.org/2016\"";
  const std::size_t textBytes = 1 << 20;
  // Eight references more than fit into the bound. If the bound were 64 MiB, that would be 72
  // references to a text of 1 MiB, of which 64 could keep their copy.
  const std::size_t refs = OFD_MAX_TAG_TEXT_BYTES / textBytes + 8;
  std::string tagFile = "<t " + ns + "><F>";
  for (std::size_t i = 0; i < refs; ++i) tagFile += "<ofd:ObjectRef PageRef=\"1\">2</ofd:ObjectRef>";
  tagFile += "</F></t>";
  testsupport::ZipWriter zip;
  zip.Add("OFD.xml", "<ofd:OFD " + ns + "><ofd:DocBody><ofd:DocRoot>Doc_0/Document.xml"
                     "</ofd:DocRoot></ofd:DocBody></ofd:OFD>");
  zip.Add("Doc_0/Document.xml",
          "<ofd:Document " + ns + "><ofd:CommonData/><ofd:Pages><ofd:Page ID=\"1\" "
          "BaseLoc=\"Page.xml\"/></ofd:Pages><ofd:CustomTags>Tags.xml</ofd:CustomTags>"
          "</ofd:Document>");
  zip.Add("Doc_0/Page.xml", "<ofd:Page " + ns + "><ofd:Content><ofd:Layer ID=\"1\">"
                            "<ofd:TextObject ID=\"2\" Boundary=\"0 0 9 9\"><ofd:TextCode X=\"0\" "
                            "Y=\"1\">" + std::string(textBytes, 'x') +
                            "</ofd:TextCode></ofd:TextObject></ofd:Layer></ofd:Content></ofd:Page>");
  // Lists the same part twice, as T.xml and t.xml, although only one is stored.
  zip.Add("Doc_0/Tags.xml", "<ofd:CustomTags " + ns + "><ofd:CustomTag><ofd:FileLoc>T.xml"
                            "</ofd:FileLoc></ofd:CustomTag><ofd:CustomTag><ofd:FileLoc>t.xml"
                            "</ofd:FileLoc></ofd:CustomTag></ofd:CustomTags>");
  zip.Add("Doc_0/T.xml", tagFile);
  LoadedDocument doc(zip.Finish());
  ASSERT_NE(doc.document(), nullptr);
  std::vector<OFD_CustomTag> tags;
  std::string error;
  ASSERT_TRUE(OFD_GetCustomTags(doc.document(), tags, error)) << error;
  ASSERT_EQ(tags.size(), 2u);
  // The second names the same part, case aside.
  EXPECT_EQ(tags[1].problem, "lists /Doc_0/T.xml again");
  const std::vector<OFD_TagObjectRef>& found = tags[0].root.children[0].objects;
  ASSERT_EQ(found.size(), refs);
  std::size_t withText = 0;
  for (const OFD_TagObjectRef& ref : found) {
    // Leaving out the text does not make the object unknown: the reference is still resolved.
    EXPECT_TRUE(ref.found);
    // Exactly one of the two must be true: either the text is there in full or it is marked as
    // left out. A text cut short without a mark would fail.
    EXPECT_NE(ref.textLeftOut, ref.text.size() == textBytes);
    withText += ref.textLeftOut ? 0 : 1;
  }
  // The bound is used up entirely: as many whole texts as fit are kept, and only the eight added
  // above go without.
  EXPECT_EQ(withText, OFD_MAX_TAG_TEXT_BYTES / textBytes);
  // Copies are handed out in document order, so the last reference is among those without text.
  EXPECT_TRUE(found.back().textLeftOut);
}

}  // namespace

namespace {

// Each field and reference is copied by every front end: their count has a
// bound of its own, within the XML's.
TEST(CustomTags, TreesPastTheFieldBoundAreRefused) {
  std::string many = "<t xmlns:ofd=\"http://www.ofdspec.org/2016\">";
  // Each round adds two items, a field and the reference in it. With the bound of 200000 the loop
  // runs 100001 times and makes 200002, just past the limit.
  for (std::size_t i = 0; i <= OFD_MAX_TAG_FIELDS / 2; ++i) {
    many += "<f><ofd:ObjectRef PageRef=\"1\">2</ofd:ObjectRef></f>";
  }
  many += "</t>";
  OFD_TagNode root;
  root.name = "kept";
  std::string error;
  EXPECT_FALSE(OFD_ReadFieldTree(std::vector<unsigned char>(many.begin(), many.end()), root, error));
  // The refused tree leaves the caller's node as it was, just as broken XML does.
  EXPECT_EQ(root.name, "kept");
  // Loose XML has no part name, so the message speaks of the XML; the same refusal inside a
  // package, further down, names the part.
  EXPECT_EQ(error, "the XML has more than 200000 fields and references");

  testsupport::ZipWriter zip;
  const std::string ns = "xmlns:ofd=\"http://www.ofdspec.org/2016\"";
  zip.Add("OFD.xml", "<ofd:OFD " + ns + "><ofd:DocBody><ofd:DocRoot>Doc_0/Document.xml"
                     "</ofd:DocRoot></ofd:DocBody></ofd:OFD>");
  zip.Add("Doc_0/Document.xml", "<ofd:Document " + ns + "><ofd:CommonData/><ofd:Pages/>"
                                "<ofd:CustomTags>Tags.xml</ofd:CustomTags></ofd:Document>");
  zip.Add("Doc_0/Tags.xml", "<ofd:CustomTags " + ns + "><ofd:CustomTag><ofd:FileLoc>T.xml"
                            "</ofd:FileLoc></ofd:CustomTag></ofd:CustomTags>");
  zip.Add("Doc_0/T.xml", many);
  LoadedDocument doc(zip.Finish());
  ASSERT_NE(doc.document(), nullptr);
  std::vector<OFD_CustomTag> tags;
  // The call as a whole succeeds: an oversized tag file is a problem of its own tag, not of the
  // document.
  ASSERT_TRUE(OFD_GetCustomTags(doc.document(), tags, error)) << error;
  ASSERT_EQ(tags.size(), 1u);
  EXPECT_EQ(tags[0].problem, "/Doc_0/T.xml has more than 200000 fields and references");
  // No part of the refused tree is handed on, so a caller cannot mistake a cut tree for a complete
  // one.
  EXPECT_TRUE(tags[0].root.children.empty());
}

}  // namespace

namespace {

TEST(CustomTags, FieldTreesReadTheEncodingTheyDeclare) {
  struct Case {
    std::string xml;
    bool ok;
    // Points into the string declared below or to a literal, so that string has to live as long as
    // the cases.
    const char* data;  // of the first field
  };
  const std::string person = "\xE4\xB8\xAA\xE4\xBA\xBA";  // 个人
  // The same two characters are written in GBK, GB18030 and UTF-8, and the data must be UTF-8 each
  // time; without a declaration the bytes are read as UTF-8. An unknown encoding is refused, and
  // so is the last case, where a two-byte character lacks its second byte: bad input must be an
  // error, not a silently altered text.
  const Case cases[] = {
      {"<?xml version=\"1.0\" encoding=\"GBK\"?><a><b>\xB8\xF6\xC8\xCB</b></a>", true,
       person.c_str()},
      {"<?xml version='1.0' encoding='gb18030'?><a><b>\xB8\xF6\xC8\xCB</b></a>", true,
       person.c_str()},
      {"<?xml version=\"1.0\" encoding=\"utf-8\"?><a><b>" + person + "</b></a>", true,
       person.c_str()},
      {"<a><b>" + person + "</b></a>", true, person.c_str()},
      // Text broken by a comment is still one field's text.
      {"<a><b> 12<!-- c -->34 <![CDATA[5]]></b></a>", true, "1234 5"},
      {"<?xml version=\"1.0\" encoding=\"x-no-such\"?><a/>", false, ""},
      {"<?xml version=\"1.0\" encoding=\"GBK\"?><a><b>\xB8</b></a>", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    OFD_TagNode root;
    std::string error;
    EXPECT_EQ(OFD_ReadFieldTree(std::vector<unsigned char>(c.xml.begin(), c.xml.end()), root,
                                error),
              c.ok)
        << error;
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    ASSERT_EQ(root.children.size(), 1u);
    // In the case with the comment the pieces are joined first and then stripped at both ends
    // only: the space between 34 and 5 remains.
    EXPECT_EQ(root.children[0].data, c.data);
  }
}

}  // namespace
