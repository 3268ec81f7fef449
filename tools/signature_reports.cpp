/*
 * Runs signature verification over a package's documents and reshapes the reports for three uses:
 * the full list with the uncovered parts, a listing as text or JSON, and the set of signed values
 * to cross out. Each function verifies afresh, and nothing is kept between calls.
 */
#include "signature_reports.h"

#include <cstdio>
#include <iterator>
#include <memory>

namespace cli {

const char kIntegrityOnly[] =
    "integrity only: certificates are not checked against any trust anchor";

bool VerifyOfdFile(const OfdFile& file, std::vector<OFD_SignatureReport>& reports,
                   std::string& error, std::vector<std::string>* uncovered) {
  // Kept loaded until the end, because the uncovered parts are worked out from the reports of all
  // documents, which are complete only after this loop.
  std::vector<std::unique_ptr<COFD_Document>> documents;
  for (int i = 0; i < file.DocumentCount(); ++i) {
    std::unique_ptr<COFD_Document> document = file.LoadDocument(i);
    if (!document) continue;
    OFD_VerifySignatures(document.get(), reports);
    documents.push_back(std::move(document));
  }
  if (documents.empty()) {
    error = "the package has no document that loads";
    return false;
  }
  if (!uncovered) return true;
  // A part is uncovered when it is for every document: any valid signature
  // of the package covers it, each document's own list left out.
  std::set<std::string> left;
  // The first document's parts seed the set and each later one only removes from it: {a, b} and
  // {b, c} leave {b}. Starting from an empty set would always leave nothing.
  for (std::size_t i = 0; i < documents.size(); ++i) {
    std::vector<std::string> parts;
    OFD_GetUncoveredParts(documents[i].get(), reports, parts);
    std::set<std::string> mine(parts.begin(), parts.end());
    if (i == 0) {
      left = mine;
    } else {
      for (auto it = left.begin(); it != left.end();) it = mine.count(*it) ? std::next(it) : left.erase(it);
    }
  }
  uncovered->assign(left.begin(), left.end());
  return true;
}

// A missing seal, signer or time becomes null in JSON; in the text line only the signer and the
// time get the word "unknown".
void DescribeSignatures(const COFD_Document& document, bool asJson, JsonWriter& json) {
  std::vector<OFD_SignatureReport> reports;
  OFD_VerifySignatures(&document, reports);
  if (asJson) json.Key("signatures").BeginArray();
  for (const OFD_SignatureReport& r : reports) {
    const char* state = OFD_SignatureStateName(r.state);
    if (!asJson) {
      std::printf("    signature %s: %s, seal \"%s\", signer %s, signed at %s, %s\n", r.id.c_str(),
                  r.type.c_str(), r.seal.name.c_str(),
                  r.signer.present ? r.signer.subject.c_str() : "unknown",
                  r.signedAt.empty() ? "unknown" : r.signedAt.c_str(), state);
      continue;
    }
    json.BeginObject().Key("id").String(r.id).Key("type").String(r.type);
    json.Key("sealName");
    if (r.seal.present) json.String(r.seal.name); else json.Null();
    json.Key("signer");
    if (r.signer.present) json.String(r.signer.subject); else json.Null();
    json.Key("signedAt");
    if (!r.signedAt.empty()) json.String(r.signedAt); else json.Null();
    json.Key("state").String(state).EndObject();
  }
  if (asJson) json.EndArray();
}

std::set<std::string> SignedValuesNotValid(const COFD_Document* document) {
  std::vector<OFD_SignatureReport> reports;
  OFD_VerifySignatures(document, reports);
  std::set<std::string> notValid;
  for (const OFD_SignatureReport& r : reports) {
    // An empty signed value is kept out, as it would match any seal that has none of its own and
    // cross it out.
    if (r.state != OFD_SignatureState::kValid && !r.signedValue.empty()) notValid.insert(r.signedValue);
  }
  return notValid;
}

}  // namespace cli
