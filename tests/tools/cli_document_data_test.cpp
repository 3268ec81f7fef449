// attachments, tags, invoice and verify's coverage, as a user runs them.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli_process.h"
#include "support/fixtures.h"

namespace {

using clitest::Result;

// Runs the varnel binary for the attachments, tags, invoice and verify commands and compares exit
// status, standard output and standard error with literal text. Each test hands an argument list
// to clitest::Run and looks for fragments of the captured output, or compares the whole of it
// where it is short. The input documents are fixtures found through testsupport::SourcePath, so
// the expected strings and the fixture files have to change together. The tests share no state and
// can run in any order.
std::string Invoice(const std::string& name) {
  return testsupport::SourcePath("tests/fixtures/invoice/" + name);
}

// A path that cannot be opened gives an empty string, not an error, so a missing file shows up as
// a failed comparison in the caller.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(CliAttachments, ListsAndExtractsByNameOnly) {
  const std::string doc = Invoice("invoice-signed.ofd");
  Result list = clitest::Run({"attachments", doc});
  EXPECT_EQ(list.code, 0) << list.err;
  // The match stops before the size of the XML file and the next one resumes after it, so only the
  // 16 bytes of notes are pinned.
  EXPECT_NE(list.out.find("original_invoice (xml, "), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("hidden): /Doc_0/Attachs/original_invoice.xml"), std::string::npos);
  EXPECT_NE(list.out.find("notes (txt, 16 bytes, visible): /Doc_0/Attachs/notes.txt"),
            std::string::npos) << list.out;

  Result json = clitest::Run({"attachments", doc, "--json"});
  EXPECT_EQ(json.code, 0);
  // Absent attributes are empty strings here, while the absence of a problem is null. As one
  // substring this also fixes the order of the keys.
  EXPECT_NE(json.out.find("{\"id\":\"41\",\"name\":\"notes\",\"format\":\"txt\",\"creationDate\":\"\","
                          "\"declaredSize\":\"\",\"visible\":true,\"usage\":\"\",\"part\":"
                          "\"/Doc_0/Attachs/notes.txt\",\"size\":16,\"problem\":null}"),
            std::string::npos) << json.out;

  // Equality, not find: with "-o -" the attachment's 16 bytes must be all that reaches standard
  // output.
  Result out = clitest::Run({"attachments", doc, "--extract", "notes", "-o", "-"});
  EXPECT_EQ(out.code, 0) << out.err;
  EXPECT_EQ(out.out, "Not an invoice.\n");

  // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
  // pointer to a literal.
  char folder[] = "/tmp/varnel-attach-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string file = std::string(folder) + "/invoice.xml";
  Result written = clitest::Run({"attachments", doc, "--extract", "original_invoice", "-o", file});
  EXPECT_EQ(written.code, 0) << written.err;
  // rfind from position 0 can match only at the start, which makes it a "starts with" check.
  EXPECT_EQ(Slurp(file).rfind("<?xml", 0), 0u);
  EXPECT_NE(Slurp(file).find("<fp:InvoiceNo>12345678</fp:InvoiceNo>"), std::string::npos);
  // rmdir removes only an empty folder, so the file goes first.
  unlink(file.c_str());
  rmdir(folder);
}

TEST(CliAttachments, MistakesAreSaid) {
  const std::string doc = Invoice("invoice-signed.ofd");
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* message;
  };
  // Status 2 marks a command line that makes no sense, 1 a well-formed one that fails on the
  // document. A null message leaves standard error unchecked.
  const Case cases[] = {
      {{"attachments", doc, "--extract", "nothing", "-o", "-"}, 1,
       "varnel attachments: no attachment is named nothing\n"},
      {{"attachments", doc, "--extract", "notes"}, 2,
       "varnel attachments: --extract NAME goes with -o OUT\n"},
      {{"attachments", doc, "-o", "-"}, 2, "varnel attachments: --extract NAME goes with -o OUT\n"},
      {{"attachments", doc, "--extract", "notes", "-o", "-", "--json"}, 2,
       "varnel attachments: --json lists; --extract writes\n"},
      {{"attachments"}, 2, "varnel attachments: needs one DOC.ofd\n"},
      {{"attachments", Invoice("README.md")}, 1, nullptr},
  };
  for (const Case& c : cases) {
    // Labels the case with its third word, such as --extract, or with the last word when there are
    // fewer than three.
    SCOPED_TRACE(c.args.size() > 2 ? c.args[2] : c.args.back());
    Result r = clitest::Run(c.args);
    EXPECT_EQ(r.code, c.code);
    // Holds for "-o -" too: a reader of the pipe gets nothing when the command fails.
    EXPECT_TRUE(r.out.empty());
    if (c.message) {
      EXPECT_EQ(r.err, c.message);
    }
  }
}

TEST(CliTags, ShowsEachReferenceWithItsText) {
  // References that lead nowhere are part of the answer, so the run still succeeds.
  Result r = clitest::Run({"tags", Invoice("invoice-missing-object.ofd")});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out.rfind("tag file /Doc_0/Tags/Tag_Invoice.xml (type \"fp\")\n  eInvoice\n"
                        "    InvoiceCode\n      -> page 1 object 21: \"050001700111\"\n"
                        "    InvoiceNo\n      -> page 1 object 99: no such object on the page\n",
                        0),
            0u)
      << r.out;
  EXPECT_NE(r.out.find("-> page 7 object 28: no such page"), std::string::npos);
  Result json = clitest::Run({"tags", Invoice("invoice-signed.ofd"), "--json"});
  // pageId is what the tag refers to and page is the page's number; they are separate keys even
  // where both are 1.
  EXPECT_NE(json.out.find("{\"name\":\"InvoiceNo\",\"namespace\":\"http://www.edrm.org.cn/schema/"
                          "e-invoice/2019\",\"data\":\"\",\"objects\":[{\"pageId\":1,\"objectId\":22,"
                          "\"page\":1,\"found\":true,\"part\":\"/Doc_0/Pages/Page_0/Content.xml\","
                          "\"text\":\"12345678\",\"textLeftOut\":false}],\"children\":[]}"),
            std::string::npos)
      << json.out;
  Result none = clitest::Run({"tags", testsupport::SourcePath("tests/fixtures/sign/signed-2020.ofd")});
  EXPECT_EQ(none.code, 0);
  EXPECT_NE(none.out.find(": no custom tags\n"), std::string::npos);
}

TEST(CliInvoice, ThreeAnswersPerField) {
  // A disagreement between attachment and page is a finding and leaves the exit status at 0.
  Result text = clitest::Run({"invoice", Invoice("invoice-disagrees.ofd")});
  EXPECT_EQ(text.code, 0) << text.err;
  EXPECT_NE(text.out.find("  InvoiceNo: \"12345678\", page \"12345679\": disagree, page signed\n"),
            std::string::npos)
      << text.out;
  // The literal is split because a hex escape takes in every hex digit after it: unsplit, the 18
  // would join \xA5. The two bytes are the yen sign in UTF-8; 18.00 and 18.0 agree despite it and
  // the missing zero.
  EXPECT_NE(text.out.find("  TaxTotalAmount: \"18.00\", page \"\xC2\xA5" "18.0\": agree, page signed\n"),
            std::string::npos);

  Result csv = clitest::Run({"invoice", Invoice("invoice-unsigned-tags.ofd"), "--csv"});
  EXPECT_EQ(csv.code, 0);
  EXPECT_EQ(csv.out.rfind("line,field,kind,attachment,value,page,agreement,attachment_signed,"
                          "tags_signed,page_signed,missing_objects\r\n",
                          0),
            0u);
  // The leading line break anchors the match to a row start. The first column is empty because
  // this field belongs to no invoice line, and the last because no object is missing.
  EXPECT_NE(csv.out.find("\r\n,InvoiceNo,text,12345678,12345678,12345678,agree,signed,unsigned,"
                         "signed,\r\n"),
            std::string::npos)
      << csv.out;
  // An invoice line's row starts with its number. Decimals agree by value, so 19.00 matches 19.
  EXPECT_NE(csv.out.find("\r\n2,Amount,decimal,19.00,19.00,19,agree,signed,unsigned,signed,\r\n"),
            std::string::npos);

  Result json = clitest::Run({"invoice", Invoice("invoice-missing-object.ofd"), "--json"});
  // null means the attachment lacks the field; the empty page string comes with a reference whose
  // object was not found.
  EXPECT_NE(json.out.find("{\"name\":\"Payee\",\"kind\":\"text\",\"attachment\":null,\"value\":null,"
                          "\"page\":\"\",\"agreement\":\"not in attachment\",\"pageSigned\":\"none\","
                          "\"missingObjects\":[\"page 7 object 28\"]}"),
            std::string::npos)
      << json.out;
}

TEST(CliInvoice, NoInvoiceIsAnAnswer) {
  const std::string doc = testsupport::SourcePath("tests/fixtures/sign/signed-2020.ofd");
  Result text = clitest::Run({"invoice", doc});
  EXPECT_EQ(text.code, 0);
  EXPECT_EQ(text.out, doc + ": no invoice\n");
  Result json = clitest::Run({"invoice", doc, "--json"});
  EXPECT_EQ(json.out, "{\"file\":\"" + doc + "\",\"invoice\":null,\"warnings\":[]}\n");
  EXPECT_EQ(clitest::Run({"invoice", doc, "--json", "--csv"}).code, 2);
}

TEST(CliVerify, SaysWhatNoValidSignatureCovers) {
  Result all = clitest::Run({"verify", Invoice("invoice-signed.ofd")});
  EXPECT_EQ(all.code, 0);
  EXPECT_NE(all.out.find("  covers 11 parts:\n    /Doc_0/Attachs/Attachments.xml\n"),
            std::string::npos)
      << all.out;
  EXPECT_NE(all.out.find("\nevery part is covered\n"), std::string::npos);

  Result one = clitest::Run({"verify", Invoice("invoice-unsigned-attachment.ofd")});
  EXPECT_EQ(one.code, 0);  // the signature itself is valid
  // The count and the single path after it show that the other parts are not listed.
  EXPECT_NE(one.out.find("\nnot covered by a valid signature (1 part):\n"
                         "  /Doc_0/Attachs/original_invoice.xml\n"),
            std::string::npos)
      << one.out;
  Result json = clitest::Run({"verify", Invoice("invoice-unsigned-tags.ofd"), "--json"});
  EXPECT_NE(json.out.find("\"everyPartCovered\":false,\"uncovered\":[\"/Doc_0/Tags/Tag_Invoice.xml\"]"),
            std::string::npos)
      << json.out;
}

}  // namespace
