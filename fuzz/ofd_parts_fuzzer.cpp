// One part of a fixed, well-formed, signed package replaced by raw bytes (the
// first byte picks the part), so that mutations reach the XML parsers and
// the renderer rather than the ZIP layer. The page and its seals are drawn.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/cofd_annotationseal.h"
#include "platform/cofd_document.h"
#include "platform/cofd_package.h"
#include "platform/cofd_page.h"
#include "platform/cofd_pageobject.h"
#include "platform/cofd_render.h"
#include "platform/ica_device.h"
#include "platform/ica_streamreader.h"
#include "support/zip_writer.h"

#include "fuzz_context.h"

// The LeakSanitizer runtime looks this function up by name and no code here calls it, so the
// attributes keep the symbol present and visible.
extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

namespace {

// DocRoot and Signatures repeat entry names from the parts table below; renaming an entry there
// means changing the path here too. Adjacent literals join without a separator, so a continued
// attribute list needs its own leading space.
const char kOfd[] =
    R"(<OFD xmlns="http://www.ofdspec.org/2016" Version="1.1" DocType="OFD"><DocBody>)"
    R"(<DocInfo><DocID>f</DocID></DocInfo><DocRoot>Doc_0/Document.xml</DocRoot>)"
    R"(<Signatures>Doc_0/Signs/Signatures.xml</Signatures></DocBody></OFD>)";
// One page of 40 x 40 mm. Page ID 1 is what the stamp and the annotation list refer to, and
// template ID 7 is what the page content asks for.
const char kDocument[] =
    R"(<Document xmlns="http://www.ofdspec.org/2016"><CommonData><MaxUnitID>99</MaxUnitID>)"
    R"(<PageArea><PhysicalBox>0 0 40 40</PhysicalBox></PageArea><PublicRes>PublicRes.xml</PublicRes>)"
    R"(<TemplatePage ID="7" BaseLoc="Tpls/Tpl_0/Content.xml"/></CommonData>)"
    R"(<Pages><Page ID="1" BaseLoc="Pages/Page_0/Content.xml"/></Pages>)"
    R"(<Annotations>Annots/Annotations.xml</Annotations></Document>)";
// Covers text, image and composite objects, with font 3, image 9 and unit 50 defined in kRes.
// DeltaX "g 2 5" is shorthand for two advances of 5, so the three characters start at x = 0, 5 and
// 10.
const char kContent[] =
    R"(<Page xmlns="http://www.ofdspec.org/2016"><Template TemplateID="7"/><Content>)"
    R"(<Layer ID="2"><TextObject ID="3" Boundary="0 0 40 9" Font="3" Size="5"><TextCode X="0")"
    R"( Y="5" DeltaX="g 2 5">印章A</TextCode></TextObject><ImageObject ID="4" ResourceID="9")"
    R"( Boundary="0 10 9 9" CTM="9 0 0 9 0 0"/><CompositeObject ID="5" ResourceID="50")"
    R"( Boundary="10 10 9 9"/></Layer></Content></Page>)";
const char kSignatures[] =
    R"(<Signatures xmlns="http://www.ofdspec.org/2016"><Signature ID="1" Type="Seal")"
    R"( BaseLoc="Sign_0/Signature.xml"/></Signatures>)";
// The stamp box starts at 5,5 and is 30 wide and high, so it ends at 35,35, inside the 40 mm page.
// PageRef has to match the page's ID for the seal to land on it.
const char kSignature[] =
    R"(<Signature xmlns="http://www.ofdspec.org/2016"><SignedInfo><Provider ProviderName="p"/>)"
    R"(<StampAnnot ID="1" PageRef="1" Boundary="5 5 30 30" Clip="0 0 30 30"/>)"
    R"(<Seal><BaseLoc>Seal.esl</BaseLoc></Seal></SignedInfo>)"
    R"(<SignedValue>SignedValue.dat</SignedValue></Signature>)";
const char kAnnotations[] =
    R"(<Annotations xmlns="http://www.ofdspec.org/2016"><Page PageID="1">)"
    R"(<FileLoc>Page_0/Annotation.xml</FileLoc></Page></Annotations>)";
// An ordinary annotation, apart from the signature's stamp, that draws image 9 again.
const char kPageAnnot[] =
    R"(<PageAnnot xmlns="http://www.ofdspec.org/2016"><Annot ID="20" Type="Stamp">)"
    R"(<Appearance Boundary="20 20 10 10"><ImageObject ID="21" ResourceID="9" Boundary="0 0 10 10")"
    R"( CTM="10 0 0 10 0 0"/></Appearance></Annot></PageAnnot>)";
// The BaseLoc "Res" and the media file "p.png" together give Doc_0/Res/p.png, the entry added
// below. Draw parameter 31 builds on 30, which gives mutations an inheritance link to bend. Unit
// 50 is a filled triangle through 0,0, 9,9 and 0,9.
const char kRes[] =
    R"(<Res xmlns="http://www.ofdspec.org/2016" BaseLoc="Res"><ColorSpaces>)"
    R"(<ColorSpace ID="40" Type="GRAY"/><ColorSpace ID="41" Type="CMYK"/></ColorSpaces>)"
    R"(<DrawParams><DrawParam ID="30" LineWidth="1"><FillColor Value="0 0 255"/></DrawParam>)"
    R"(<DrawParam ID="31" Relative="30"/></DrawParams>)"
    R"(<Fonts><Font ID="3" FontName="宋体"/><Font ID="4" FontName="Times New Roman"/></Fonts>)"
    R"(<MultiMedias><MultiMedia ID="9" Type="Image"><MediaFile>p.png</MediaFile></MultiMedia>)"
    R"(</MultiMedias><CompositeGraphicUnits><CompositeGraphicUnit ID="50" Width="9" Height="9">)"
    R"(<Content><PathObject ID="51" Boundary="0 0 9 9" Fill="true"><AbbreviatedData>M 0 0 L 9 9)"
    R"( L 0 9 C</AbbreviatedData></PathObject></Content></CompositeGraphicUnit>)"
    R"(</CompositeGraphicUnits></Res>)";
const char kTemplate[] =
    R"(<Page xmlns="http://www.ofdspec.org/2016"><Content><Layer ID="8"><PathObject ID="9")"
    R"( Boundary="0 0 40 40"><AbbreviatedData>M 1 1 L 39 39</AbbreviatedData></PathObject>)"
    R"(</Layer></Content></Page>)";
// A 1 x 1 opaque red PNG.
const unsigned char kPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90,
    0x77, 0x53, 0xDE, 0x00, 0x00, 0x00, 0x0C, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8,
    0xCF, 0xC0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0xC9, 0xFE, 0x92, 0xEF, 0x00, 0x00, 0x00,
    0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// Ignores the medium and the requested size and returns a new 4 x 4 bitmap on each call, so
// drawing a seal does not depend on decoding Seal.esl.
CCA_Dib* SealPicture(const COFD_MultiMedia*, const CCA_Size&, void*) {
  return CCA_Dib::Create(4, 4, CA_DIB_ARGB32);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzContextOnce();
  // The first byte is read below, so empty input has to leave here.
  if (size == 0) return 0;
  struct Part {
    const char* name;
    std::string bytes;
  };
  // The position in this table is what the first input byte selects. Reordering or inserting
  // entries changes the meaning of inputs already saved in a corpus.
  Part parts[] = {
      {"Doc_0/Pages/Page_0/Content.xml", kContent},
      {"Doc_0/Signs/Sign_0/Signature.xml", kSignature},
      {"Doc_0/Signs/Signatures.xml", kSignatures},
      {"Doc_0/PublicRes.xml", kRes},
      {"Doc_0/Document.xml", kDocument},
      {"Doc_0/Annots/Page_0/Annotation.xml", kPageAnnot},
      {"Doc_0/Annots/Annotations.xml", kAnnotations},
      {"Doc_0/Tpls/Tpl_0/Content.xml", kTemplate},
      {"OFD.xml", kOfd},
  };
  const size_t count = sizeof parts / sizeof parts[0];
  // With nine parts, a first byte of 10 gives 10 % 9 = 1 and replaces Signature.xml. A one-byte
  // input leaves the chosen part empty.
  parts[data[0] % count].bytes.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
  using Method = testsupport::ZipWriter::Method;
  testsupport::ZipWriter zip;
  // The archive is built after the replacement, so its sizes and checksums fit the mutated part
  // and the ZIP layer accepts it.
  for (const Part& part : parts) zip.Add(part.name, part.bytes, Method::kStore);
  const std::string png(reinterpret_cast<const char*>(kPng), sizeof kPng);
  zip.Add("Doc_0/Res/p.png", png, Method::kStore);
  // The picture's bytes merely fill this entry so that the path in kSignature resolves; they are
  // not a signature.
  zip.Add("Doc_0/Signs/Sign_0/SignedValue.dat", png, Method::kStore);
  zip.Add("Doc_0/Signs/Sign_0/Seal.esl", "seal", Method::kStore);
  // Declared before the package, document and page, so the archive's memory outlives everything
  // that may still read from it.
  std::vector<unsigned char> bytes = zip.Finish();

  ICA_StreamReader* reader =
      ICA_StreamReader::CreateMemoryStreamReader(bytes.data(), bytes.size(), 0);
  std::unique_ptr<COFD_Package> package(new COFD_Package);
  if (package->LoadFromStream(reader, 1) == 0 && package->GetDocument(0)) {
    std::unique_ptr<COFD_Document> document(new COFD_Document);
    if (document->LoadDocument(package.get(), package->GetDocument(0), -1) == 0) {
      package->AddRef();
      // Locals are destroyed in reverse order: device, page, then document, and this block ends
      // before the package is closed.
      std::unique_ptr<COFD_Page> page(document->LoadPage(0, 1));
      std::unique_ptr<ICA_Device> device(
          CA_CreateRasterDevice(48, 48, CA_DIB_ARGB32, 0xFFFFFF, nullptr));
      if (page && page->ParseContents() && device) {
        // With the unmodified 40 mm page the scale is 48 / 40 = 1.2 pixels per millimetre, so the
        // stamp box from 5 to 35 mm covers pixels 6 to 42.
        CCA_Matrix matrix = page->GetDisplayMatrix(0, 0, 48, 48, 0);
        COFD_RenderContext context(0);
        context.AppendPage(page.get(), &matrix, 1);
        // Sized once up front because the loop hands out addresses of its elements; growing the
        // vector later would move them and leave those pointers dangling.
        std::vector<CCA_GRect> areas(page->GetSealAnnotationCount());
        for (int i = 0; i < page->GetSealAnnotationCount(); ++i) {
          COFD_AnnotationSeal* seal = page->GetSealAnnotation(i);
          // A mutated part can leave a seal without an appearance; it is passed over and the
          // others are still drawn.
          if (!seal || !seal->GetAppearance()) continue;
          seal->GetAppearance()->SetPage(page.get());
          areas[i] = seal->GetBoundary();
          context.AppendPageBlock(seal->GetAppearance(), &matrix, &areas[i]);
        }
        COFD_ProgressiveRender render(page.get(), CA_CreateRasterDevice, nullptr, 0, 0, 0);
        // Must be set before StartRender, so that the renderer has its source of seal pictures
        // from the first step.
        render.SetSealImageParser(SealPicture, nullptr);
        if (render.StartRender(&context, device.get())) {
          while (render.Continue()) {
          }
        }
      }
    }
  }
  package->ClosePackage();
  return 0;
}
