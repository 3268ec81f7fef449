// The invoice reader on the fixtures and, when present, the public samples.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "loaded_document.h"
#include "platform/ofd_invoice.h"
#include "support/fixtures.h"

namespace {

// Signatures are verified before the invoice is read because their reports are an input to
// OFD_ReadInvoice, next to the document itself. The checks are EXPECT, not ASSERT: a fatal gtest
// assertion returns without a value, which a function returning OFD_Invoice cannot do. So a failed
// load is reported with its path and the calls below it still run. The loaded document is gone
// when this returns, and the tests work on the returned invoice alone.
OFD_Invoice Read(const std::string& path) {
  LoadedDocument doc(testsupport::ReadFile(path));
  EXPECT_NE(doc.document(), nullptr) << path;
  std::vector<OFD_SignatureReport> reports;
  EXPECT_TRUE(OFD_VerifySignatures(doc.document(), reports));
  OFD_Invoice invoice;
  std::string error;
  EXPECT_TRUE(OFD_ReadInvoice(doc.document(), reports, invoice, error)) << error;
  return invoice;
}

OFD_Invoice Fixture(const std::string& name) {
  return Read(testsupport::SourcePath("tests/fixtures/invoice/" + name));
}

// Gives the first field whose name matches exactly, or nullptr. Names can repeat, as the two Note
// fields of invoice-shared-names.ofd do, and a later one is not reachable this way. The pointer
// leads into the vector passed in, so it is good only while that vector lives and is not changed.
const OFD_InvoiceField* Field(const std::vector<OFD_InvoiceField>& fields, const std::string& name) {
  for (const OFD_InvoiceField& f : fields) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

TEST(Invoice, FieldsAreTypedAndAgreeAfterNormalisation) {
  const OFD_Invoice invoice = Fixture("invoice-signed.ofd");
  ASSERT_TRUE(invoice.present);
  EXPECT_EQ(invoice.attachment, "original_invoice");
  EXPECT_EQ(invoice.attachmentPart, "/Doc_0/Attachs/original_invoice.xml");
  EXPECT_EQ(invoice.tagPart, "/Doc_0/Tags/Tag_Invoice.xml");
  EXPECT_EQ(invoice.attachmentCoverage, OFD_Coverage::kSigned);
  EXPECT_EQ(invoice.tagCoverage, OFD_Coverage::kSigned);
  EXPECT_TRUE(invoice.warnings.empty());

  const OFD_InvoiceField* total = Field(invoice.fields, "TaxInclusiveTotalAmount");
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(total->kind, OFD_FieldKind::kDecimal);
  // The scale survives the reading: the text comes back with its two decimals, not as 1318.
  EXPECT_EQ(OFD_DecimalText(total->number), "1318.00");
  const OFD_InvoiceField* date = Field(invoice.fields, "IssueDate");
  ASSERT_NE(date, nullptr);
  EXPECT_EQ(OFD_DateText(date->date), "2026-03-15");
  EXPECT_EQ(Field(invoice.fields, "InvoiceNo")->kind, OFD_FieldKind::kText);

  // Counts the tagged fields so that the loop cannot pass by finding none. A field that lost its
  // tag would go through the untagged branch without a failure; only the total of nine further
  // down would show it.
  int shown = 0;
  for (const OFD_InvoiceField& f : invoice.fields) {
    SCOPED_TRACE(f.name);
    // With no tag there is no page object to compare with, so the field must report kNotShown and
    // no page coverage, even though the document is signed.
    if (!f.tagged) {
      EXPECT_EQ(f.agreement, OFD_Agreement::kNotShown);
      EXPECT_EQ(f.page, OFD_Coverage::kNone);
      continue;
    }
    ++shown;
    EXPECT_EQ(f.agreement, OFD_Agreement::kAgree) << f.attachmentText << " / " << f.pageText;
    EXPECT_EQ(f.page, OFD_Coverage::kSigned);
  }
  EXPECT_EQ(shown, 9);
  // Note is in the attachment but no tag points to it, which is kNotShown and not a disagreement.
  EXPECT_EQ(Field(invoice.fields, "Note")->agreement, OFD_Agreement::kNotShown);

  ASSERT_EQ(invoice.lines.size(), 2u);
  const OFD_InvoiceField* amount = Field(invoice.lines[1].fields, "Amount");
  ASSERT_NE(amount, nullptr);
  EXPECT_EQ(OFD_DecimalText(amount->number), "19.00");
  // The page prints 19 where the attachment's number reads 19.00, and the two still agree. Amounts
  // are compared by value: 1900 hundredths and 19 units are the same number, though the strings
  // differ.
  EXPECT_EQ(amount->pageText, "19");
  EXPECT_EQ(amount->agreement, OFD_Agreement::kAgree);
  EXPECT_EQ(OFD_DecimalText(Field(invoice.lines[1].fields, "Price")->number), "9.5");
}

TEST(Invoice, EachFixtureGivesItsAnswers) {
  // One row is one field of one fixture. The agreement, page coverage and missing count belong to
  // that field, while attachment and tags are the coverage of the whole invoice, so they repeat in
  // rows that share a fixture.
  struct Case {
    const char* fixture;
    const char* field;
    OFD_Agreement agreement;
    OFD_Coverage page, attachment, tags;
    std::size_t missing;
  };
  const auto agree = OFD_Agreement::kAgree, disagree = OFD_Agreement::kDisagree,
             notShown = OFD_Agreement::kNotShown, notIn = OFD_Agreement::kNotInAttachment;
  const auto yes = OFD_Coverage::kSigned, no = OFD_Coverage::kUnsigned, none = OFD_Coverage::kNone;
  // The rows pair a fault with a neighbour it must not touch. In invoice-disagrees.ofd three
  // fields differ while TaxTotalAmount still agrees. In invoice-missing-object.ofd InvoiceNo has a
  // value in the attachment but its page object is absent, giving kNotShown; Payee is tagged yet
  // absent from the attachment, giving kNotInAttachment; InvoiceCode is unaffected. The
  // unsigned-tags and unsigned-attachment rows change one coverage each and leave the other two
  // signed.
  const Case cases[] = {
      {"invoice-disagrees.ofd", "InvoiceNo", disagree, yes, yes, yes, 0},
      {"invoice-disagrees.ofd", "TaxInclusiveTotalAmount", disagree, yes, yes, yes, 0},
      {"invoice-disagrees.ofd", "IssueDate", disagree, yes, yes, yes, 0},
      {"invoice-disagrees.ofd", "TaxTotalAmount", agree, yes, yes, yes, 0},
      {"invoice-missing-object.ofd", "InvoiceNo", notShown, none, yes, yes, 1},
      {"invoice-missing-object.ofd", "Payee", notIn, none, yes, yes, 1},
      {"invoice-missing-object.ofd", "InvoiceCode", agree, yes, yes, yes, 0},
      {"invoice-unsigned-tags.ofd", "InvoiceNo", agree, yes, yes, no, 0},
      {"invoice-unsigned-attachment.ofd", "InvoiceNo", agree, yes, no, yes, 0},
      {"invoice-unsigned.ofd", "InvoiceNo", agree, no, no, no, 0},
      {"invoice-gbk.ofd", "BuyerName", agree, yes, yes, yes, 0},  // read as GBK
      {"invoice-bare-tag-root.ofd", "InvoiceNo", agree, no, no, no, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fixture) + " " + c.field);
    const OFD_Invoice invoice = Fixture(c.fixture);
    // A fatal failure here ends the whole test, so the rows after it are not tried. The trace
    // above names the row that stopped it.
    ASSERT_TRUE(invoice.present);
    const OFD_InvoiceField* f = Field(invoice.fields, c.field);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->agreement, c.agreement);
    EXPECT_EQ(f->page, c.page);
    EXPECT_EQ(invoice.attachmentCoverage, c.attachment);
    EXPECT_EQ(invoice.tagCoverage, c.tags);
    EXPECT_EQ(f->missingObjects.size(), c.missing);
  }
  // The count in the table does not say which object is missing, so the wording is checked once
  // here. The temporary invoice lives until the end of the full expression, which keeps the
  // pointer from Field good during the comparison.
  EXPECT_EQ(Field(Fixture("invoice-missing-object.ofd").fields, "Payee")->missingObjects[0],
            "page 7 object 28");
}

// Same local name in two containers, a field written twice, a line cell in a
// group: each is a field of its own with its own page text. A field the
// attachment writes once stays one however the tags group it.
TEST(Invoice, FieldsSharingANameStayApart) {
  // Name occurs under both Buyer and Seller, so each gets its container as a prefix. Note is
  // written twice in the same place and both entries keep the plain name, in document order.
  const OFD_Invoice invoice = Fixture("invoice-shared-names.ofd");
  ASSERT_TRUE(invoice.present);
  struct Expected {
    const char* name;
    const char* attachment;
    const char* page;
  };
  const Expected top[] = {{"InvoiceNo", "12345678", "12345678"},
                          {"Buyer/Name", "测试购买方", "测试购买方"},
                          {"Seller/Name", "测试销售方", "测试销售方"},
                          {"Note", "first", "first"},
                          {"Note", "second", "second"}};
  // The loop indexes both lists by the same i, so the sizes must match first. It goes by position
  // because Field would return the first Note for both rows.
  ASSERT_EQ(invoice.fields.size(), std::size(top));
  for (std::size_t i = 0; i < std::size(top); ++i) {
    const OFD_InvoiceField& f = invoice.fields[i];
    SCOPED_TRACE(f.name);
    EXPECT_EQ(f.name, top[i].name);
    EXPECT_EQ(f.attachmentText, top[i].attachment);
    EXPECT_EQ(f.pageText, top[i].page);
    EXPECT_EQ(f.agreement, OFD_Agreement::kAgree);
  }
  ASSERT_EQ(invoice.lines.size(), 1u);
  // A cell inside a group of the line is still found by its plain name, and still typed as a
  // decimal.
  const OFD_InvoiceField* tax = Field(invoice.lines[0].fields, "TaxAmount");
  ASSERT_NE(tax, nullptr);
  EXPECT_EQ(tax->kind, OFD_FieldKind::kDecimal);
  EXPECT_EQ(tax->pageText, "6.00");
  EXPECT_EQ(tax->agreement, OFD_Agreement::kAgree);
  ASSERT_NE(Field(invoice.lines[0].fields, "TaxScheme"), nullptr);
}

// Having no invoice is a normal answer, not an error: Read expects OFD_ReadInvoice to return true,
// and present tells the difference. Only the null document below must return false and fill the
// error text.
TEST(Invoice, OtherDocumentsHaveNone) {
  for (const char* fixture : {"sign/signed-2020.ofd", "ofd/features.ofd"}) {
    SCOPED_TRACE(fixture);
    const OFD_Invoice invoice = Read(testsupport::SourcePath(std::string("tests/fixtures/") + fixture));
    EXPECT_FALSE(invoice.present);
    EXPECT_TRUE(invoice.fields.empty());
  }
  OFD_Invoice invoice;
  std::string error;
  EXPECT_FALSE(OFD_ReadInvoice(nullptr, {}, invoice, error));
  EXPECT_FALSE(error.empty());
}

// Every tagged field of the public invoices agrees, and the signature
// covers attachment, tags and pages; draw_param_ref leaves its templates
// unsigned, which the fields do not live on.
TEST(Invoice, PublicInvoices) {
  for (const char* name : {"documents/999.ofd", "documents/draw_param_ref.ofd",
                           "documents/v4signed.ofd"}) {
    const std::string path = testsupport::SamplesPath(name);
    // Skipping returns from the whole test, so one missing sample also leaves out the names after
    // it.
    if (path.empty()) GTEST_SKIP() << "no samples folder";
    SCOPED_TRACE(name);
    const OFD_Invoice invoice = Read(path);
    ASSERT_TRUE(invoice.present);
    EXPECT_EQ(invoice.attachmentCoverage, OFD_Coverage::kSigned);
    EXPECT_FALSE(Field(invoice.fields, "InvoiceNo")->attachmentText.empty());
    EXPECT_TRUE(Field(invoice.fields, "IssueDate")->date.valid);
    EXPECT_TRUE(Field(invoice.fields, "TaxInclusiveTotalAmount")->number.valid);
    EXPECT_FALSE(invoice.lines.empty());
    // Header fields and line fields go through the same checks, so both are gathered as pointers.
    // They stay good because the invoice is not changed afterwards.
    std::vector<const OFD_InvoiceField*> all;
    for (const OFD_InvoiceField& f : invoice.fields) all.push_back(&f);
    for (const OFD_InvoiceLine& line : invoice.lines) {
      for (const OFD_InvoiceField& f : line.fields) all.push_back(&f);
    }
    for (const OFD_InvoiceField* f : all) {
      SCOPED_TRACE(f->name);
      // Only kDisagree is refused. Real invoices may hold fields that the page does not show or
      // the attachment lacks, and those are allowed here.
      EXPECT_NE(f->agreement, OFD_Agreement::kDisagree) << f->attachmentText << " / " << f->pageText;
      // kNone means there is no page object behind the field, so there is nothing a signature
      // could cover.
      if (f->page != OFD_Coverage::kNone) {
        EXPECT_EQ(f->page, OFD_Coverage::kSigned);
      }
    }
  }
}

}  // namespace
