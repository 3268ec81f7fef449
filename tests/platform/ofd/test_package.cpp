/*
 * Builds small OFD packages in memory and loads them for tests. The XML helpers paste their
 * arguments in unescaped, so callers pass ready markup; the results become entries that Loaded
 * zips, opens as a package and reads the first document from. Loaded then owns the package, the
 * document and the pages it hands out.
 */
#include "test_package.h"

#include "platform/ica_streamreader.h"
#include "support/zip_writer.h"

namespace ofdtest {

std::vector<unsigned char> BuildZip(const Entries& entries) {
  testsupport::ZipWriter zip;
  for (const auto& entry : entries) zip.Add(entry.first, entry.second);
  return zip.Finish();
}

std::string OfdXml(const std::string& docRoot, const std::string& signatures) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      "<ofd:OFD xmlns:ofd=\"http://www.ofdspec.org/2016\" Version=\"1.0\" DocType=\"OFD\">"
      "<ofd:DocBody><ofd:DocInfo><ofd:DocID>x</ofd:DocID></ofd:DocInfo><ofd:DocRoot>" +
      docRoot + "</ofd:DocRoot>";
  if (!signatures.empty()) xml += "<ofd:Signatures>" + signatures + "</ofd:Signatures>";
  return xml + "</ofd:DocBody></ofd:OFD>";
}

std::string DocumentXml(const std::vector<std::string>& pages, const std::string& common,
                        const std::string& extra) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      "<ofd:Document xmlns:ofd=\"http://www.ofdspec.org/2016\"><ofd:CommonData>"
      "<ofd:MaxUnitID>100</ofd:MaxUnitID><ofd:PageArea><ofd:PhysicalBox>0 0 210 297"
      "</ofd:PhysicalBox></ofd:PageArea>" +
      common + "</ofd:CommonData><ofd:Pages>";
  for (std::size_t i = 0; i < pages.size(); ++i) {
    xml += "<ofd:Page ID=\"" + std::to_string(i + 1) + "\" BaseLoc=\"" + pages[i] + "\"/>";
  }
  return xml + "</ofd:Pages>" + extra + "</ofd:Document>";
}

std::string PageXml(const std::string& objects, const std::string& head) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<ofd:Page xmlns:ofd=\"http://www.ofdspec.org/2016\">" +
         head + "<ofd:Content><ofd:Layer ID=\"50\">" + objects +
         "</ofd:Layer></ofd:Content></ofd:Page>";
}

Loaded::Loaded(const Entries& entries) : bytes_(BuildZip(entries)) {
  ICA_StreamReader* reader =
      ICA_StreamReader::CreateMemoryStreamReader(bytes_.data(), bytes_.size(), 0);
  package_ = new COFD_Package;
  // On this return document_ stays null, so ok() is false, while the destructor still closes and
  // deletes the package.
  if (package_->LoadFromStream(reader, 1) != 0 || package_->GetDocumentCount() < 1) return;
  COFD_Document* document = new COFD_Document;
  if (document->LoadDocument(package_, package_->GetDocument(0), -1) != 0) {
    delete document;
    return;
  }
  package_->AddRef();
  document_ = document;
}

Loaded::~Loaded() {
  // Users go before what they use: pages, then the document, whose deletion drops the reference
  // added in the constructor, then the package.
  for (COFD_Page* page : pages_) delete page;
  delete document_;
  package_->ClosePackage();
  delete package_;
}

COFD_Page* Loaded::Page(int index, bool parse) {
  if (!document_) return nullptr;
  COFD_Page* page = document_->LoadPage(index, 1);
  if (!page) return nullptr;
  // Stored before parsing, so a page whose contents fail to parse is still deleted with this
  // object although the caller gets null.
  pages_.push_back(page);
  if (parse && !page->ParseContents()) return nullptr;
  return page;
}

}  // namespace ofdtest
