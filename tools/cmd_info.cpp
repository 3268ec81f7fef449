// varnel info: what a file is, as text or JSON.
#include "commands.h"

#include <cstdio>

#include "cli_args.h"
#include "varnel/host.h"

namespace cli {

namespace {

using varnel::host::Value;

// Singular for exactly 1, so zero reads "0 pages".
const char* Plural(long long count) { return count == 1 ? "" : "s"; }
const char* Str(const Value& value) { return value.text().c_str(); }
long long Int(const Value& value) { return value.integer(); }

// Walks documents, then pages, then seal annotations, indenting each level by two more spaces, and
// lists a document's signatures after its pages. The numbers shown are array positions plus one.
void PrintPackage(const Value& facts) {
  const long long count = Int(facts["documentCount"]);
  std::printf("%s: OFD package, %lld document%s\n", Str(facts["file"]), count, Plural(count));
  const Value& documents = facts["documents"];
  for (std::size_t d = 0; d < documents.size(); ++d) {
    const Value& document = documents[d];
    // A document that did not load keeps its place in the array as null, so the ones after it keep
    // their numbers. Pages follow the same rule below.
    if (document.IsNull()) {
      std::printf("  document %zu: does not load\n", d + 1);
      continue;
    }
    // The heading uses the pageCount field, while the loop runs over the entries of the pages
    // array.
    const long long pages = Int(document["pageCount"]);
    std::printf("  document %zu: %lld page%s\n", d + 1, pages, Plural(pages));
    for (std::size_t p = 0; p < document["pages"].size(); ++p) {
      const Value& page = document["pages"][p];
      if (page.IsNull()) {
        std::printf("    page %zu: does not load\n", p + 1);
        continue;
      }
      const Value& seals = page["seals"];
      // The cast is there because Plural takes a long long and size() is printed as a size_t.
      std::printf("    page %zu: %g x %g mm, %zu seal annotation%s\n", p + 1,
                  page["width"].number(), page["height"].number(), seals.size(),
                  Plural(static_cast<long long>(seals.size())));
      for (std::size_t s = 0; s < seals.size(); ++s) {
        // boundary is an array of four numbers, printed in the order it stores them.
        const Value& box = seals[s]["boundary"];
        std::printf("      seal %zu: boundary %g, %g to %g, %g mm%s\n", s + 1, box[0].number(),
                    box[1].number(), box[2].number(), box[3].number(),
                    seals[s]["clip"].IsNull() ? "" : ", clipped");
      }
    }
    const Value& signatures = document["signatures"];
    for (std::size_t s = 0; s < signatures.size(); ++s) {
      const Value& r = signatures[s];
      // signer and signedAt may be null and print as "unknown". The other fields are printed with
      // no such test.
      std::printf("    signature %s: %s, seal \"%s\", signer %s, signed at %s, %s\n", Str(r["id"]),
                  Str(r["type"]), Str(r["sealName"]),
                  r["signer"].IsNull() ? "unknown" : Str(r["signer"]),
                  r["signedAt"].IsNull() ? "unknown" : Str(r["signedAt"]), Str(r["state"]));
    }
  }
}

// Shared by two kinds of file, with the indent set by the caller: two spaces below a seal file,
// four below the "seal:" heading of a signed value.
void PrintSeal(const Value& seal, const char* indent) {
  std::printf("%slayout %s, header version %lld, vid \"%s\"\n", indent, Str(seal["layout"]),
              Int(seal["version"]), Str(seal["vid"]));
  std::printf("%sesID %s\n%sname \"%s\"\n", indent, Str(seal["esID"]), indent, Str(seal["name"]));
  std::printf("%spicture %s, %lld x %lld mm (labelled \"%s\", %lld bytes)\n", indent,
              Str(seal["pictureType"]), Int(seal["widthMm"]), Int(seal["heightMm"]),
              Str(seal["pictureLabel"]), Int(seal["pictureBytes"]));
  std::printf("%smaker %s, signed with %s\n", indent, Str(seal["maker"]),
              Str(seal["makerAlgorithm"]));
  std::printf("%svalid %s to %s\n", indent, Str(seal["validFrom"]), Str(seal["validTo"]));
}

// Picks the layout by the kind field. The last branch has no test of its own: any kind not named
// above it is printed as PKCS#7 signedData, so a new kind needs a branch before it.
void PrintFacts(const Value& facts) {
  const std::string kind = facts["kind"].text();
  const char* file = Str(facts["file"]);
  if (kind == "raster") {
    std::printf("%s: %s picture, %lld x %lld pixels, %lld bits per pixel\n", file,
                Str(facts["format"]), Int(facts["width"]), Int(facts["height"]),
                Int(facts["bitsPerPixel"]));
  } else if (kind == "ofd") {
    PrintPackage(facts);
  } else if (kind == "seal") {
    std::printf("%s: seal file\n", file);
    PrintSeal(facts["seal"], "  ");
  } else if (kind == "signedValue") {
    std::printf("%s: signed value, layout %s, version %lld\n", file, Str(facts["layout"]),
                Int(facts["version"]));
    std::printf("  signed at %s, for %s, with %s\n", Str(facts["signedAt"]),
                Str(facts["propertyInfo"]), Str(facts["signatureAlgorithm"]));
    std::printf("  seal:\n");
    // The seal inside a signed value is an object of the same shape as a seal file's, which is why
    // PrintSeal serves both.
    PrintSeal(facts["seal"], "    ");
  } else {
    const long long certificates = Int(facts["certificates"]);
    const long long signers = Int(facts["signers"]);
    std::printf("%s: PKCS#7 signedData (%s), %lld certificate%s, %lld signer%s\n", file,
                Str(facts["contentType"]), certificates, Plural(certificates), signers,
                Plural(signers));
    // signedAttributes and detached are booleans, turned into words here.
    std::printf("  digest %s, signature %s, %s, content %s\n", Str(facts["digestAlgorithm"]),
                Str(facts["signatureAlgorithm"]),
                facts["signedAttributes"].boolean() ? "signed attributes" : "no signed attributes",
                facts["detached"].boolean() ? "detached" : "present");
  }
}

}  // namespace

// Parsing, the help and the Has("json") query in RunInfo all rest on this table; a query for a
// name that is not in it throws.
const CommandSpec& InfoCommand() {
  static const CommandSpec spec = {
      "info",
      "FILE [--json]",
      "what a file is: picture, seal package, seal file or document",
      "Tells what FILE is: a raster picture with its format and size, an OFD\n"
      "package with its documents, pages, page sizes (mm) and seal annotations, or\n"
      "a seal file or signed value (either layout) with its seal's layout, version,\n"
      "esID, name, picture kind and size, maker and validity.\n",
      {{"Options", {{"json", "", "print JSON instead of text"}}}},
      "JSON is UTF-8: bytes of names that are not UTF-8 come out as U+FFFD.\n",
      "  varnel info doc.ofd\n"
      "  varnel info Seal.esl --json\n"
      "  varnel info - < SignedValue.dat\n"};
  return spec;
}

// Reads the file, has DescribeFile turn it into one Value tree, and prints that tree either as
// JSON or through PrintFacts. Both forms therefore come from the same facts.
int RunInfo(const std::vector<std::string>& words) {
  const char* name = "info";
  Args args;
  std::string error;
  if (!args.Parse(words, InfoCommand(), error)) return Fail(name, kExitUsage, error);
  if (args.Positionals().size() != 1) return Fail(name, kExitUsage, "needs one FILE");
  const std::string& path = args.Positionals()[0];
  varnel::host::Error failure;
  std::vector<unsigned char> bytes;
  Value facts;
  std::vector<std::string> warnings;
  // The && keeps DescribeFile from running on bytes that were not read. Whichever call fails
  // leaves its message in failure.
  const bool described = varnel::host::ReadInput(path, bytes, failure) &&
                         varnel::host::DescribeFile(bytes, path, facts, warnings, failure);
  // What was left out goes to standard error: the summary stays as scripts
  // read it.
  for (const std::string& line : warnings) std::fprintf(stderr, "varnel info: %s\n", line.c_str());
  // The result is tested after the warnings are printed, so they are shown even when the
  // description fails. Nothing has gone to standard output by then.
  if (!described) return Fail(name, kExitFailed, failure.message);
  if (args.Has("json")) {
    std::printf("%s\n", facts.ToJson().c_str());
  } else {
    PrintFacts(facts);
  }
  return kExitOk;
}

}  // namespace cli
