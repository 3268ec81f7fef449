// varnel verify: the state of every signature of a document.
#include "commands.h"

#include <cstdio>

#include "cli_args.h"
#include "varnel/host.h"

namespace cli {

namespace {

using varnel::host::CheckName;

constexpr int kExitNotValid = 3;

const char* Named(const std::string& algorithm) {
  return algorithm.empty() ? "(none named)" : algorithm.c_str();
}

void PrintReport(const OFD_SignatureReport& r) {
  // The list itself, when it cannot be read or passes its limit.
  if (r.id.empty() && r.type.empty()) {
    std::printf("signature list: %s\n  reason: %s\n", OFD_SignatureStateName(r.state),
                r.reason.c_str());
    return;
  }
  std::printf("signature %s (%s, %s): %s\n", r.id.c_str(), r.type.c_str(), r.format.c_str(),
              OFD_SignatureStateName(r.state));
  if (!r.reason.empty()) std::printf("  reason: %s\n", r.reason.c_str());
  if (r.signer.present) {
    std::printf("  signer: %s (issuer %s, serial %s, valid %s to %s)\n", r.signer.subject.c_str(),
                r.signer.issuer.c_str(), r.signer.serial.c_str(), r.signer.notBefore.c_str(),
                r.signer.notAfter.c_str());
  }
  if (!r.signedAt.empty()) std::printf("  signed at: %s\n", r.signedAt.c_str());
  if (r.seal.present) {
    std::printf("  seal: %s (esID %s, %s %lldx%lld mm, maker signature %s)\n", r.seal.name.c_str(),
                r.seal.esID.c_str(), r.seal.pictureType.c_str(), r.seal.widthMm, r.seal.heightMm,
                CheckName(r.seal.makerSignature, "valid", "invalid"));
  }
  if (!r.signatureAlgorithm.empty() || !r.digestAlgorithm.empty()) {
    std::printf("  algorithms: signature %s, digest %s", Named(r.signatureAlgorithm),
                Named(r.digestAlgorithm));
    if (r.seal.present) std::printf(", seal maker %s", Named(r.seal.makerAlgorithm));
    std::printf("\n");
  }
  std::printf("  references: %d of %d match\n", r.references.matching, r.references.total);
  for (const std::string& part : r.references.failed) std::printf("    failed: %s\n", part.c_str());
  std::printf("  dataHash: %s, signature: %s\n", CheckName(r.dataHash, "match", "mismatch"),
              CheckName(r.signature, "valid", "invalid"));
  for (const std::string& warning : r.warnings) std::printf("  warning: %s\n", warning.c_str());
  std::printf("  covers %zu part%s:\n", r.references.covered.size(),
              r.references.covered.size() == 1 ? "" : "s");
  for (const std::string& part : r.references.covered) std::printf("    %s\n", part.c_str());
}

const char kEveryPartCovered[] = "every part is covered";

void PrintCoverage(const std::vector<std::string>& uncovered) {
  if (uncovered.empty()) {
    std::printf("%s\n", kEveryPartCovered);
    return;
  }
  std::printf("not covered by a valid signature (%zu part%s):\n", uncovered.size(),
              uncovered.size() == 1 ? "" : "s");
  for (const std::string& part : uncovered) std::printf("  %s\n", part.c_str());
}

}  // namespace

const CommandSpec& VerifyCommand() {
  static const CommandSpec spec = {
      "verify",
      "DOC.ofd [--json]",
      "check the document's signatures",
      "Checks every signature listed in the document's Signatures.xml: the digests\n"
      "of the signed parts, the digest of Signature.xml in the signed value, the\n"
      "signer's signature and the seal maker's. One line per signature, or JSON.\n"
      "States: valid, modified (parts changed after signing), invalid (a signature\n"
      "does not verify), unverifiable (with the reason). Each signature lists the\n"
      "parts its references cover; then the document says \"every part is covered\"\n"
      "or lists the parts no valid signature covers (a valid signature also covers\n"
      "its own Signature.xml, signed value and seal file; Signatures.xml, which\n"
      "signatures are added to, is never counted).\n"
      "This is integrity, not identity: certificates are not checked against any\n"
      "trust anchor.\n",
      {{"Options", {{"json", "", "print JSON instead of text"}}}},
      "Exit status: 0 every signature valid, 3 any is not, 1 the document cannot be\n"
      "read, 2 usage error.\n",
      "  varnel verify doc.ofd\n"
      "  varnel verify doc.ofd --json > report.json\n"};
  return spec;
}

int RunVerify(const std::vector<std::string>& words) {
  const char* name = "verify";
  Args args;
  std::string error;
  if (!args.Parse(words, VerifyCommand(), error)) return Fail(name, kExitUsage, error);
  if (args.Positionals().size() != 1) return Fail(name, kExitUsage, "needs one DOC.ofd");
  const std::string path = args.Positionals()[0];
  varnel::host::Error failure;
  varnel::host::Verification verification;
  std::shared_ptr<varnel::host::Package> package = varnel::host::Package::Open(path, failure);
  if (!package || !varnel::host::VerifyPackage(*package, verification, failure)) {
    return Fail(name, kExitFailed, failure.message);
  }
  for (const std::string& warning : verification.warnings) {
    std::fprintf(stderr, "varnel %s: %s\n", name, warning.c_str());
  }
  const std::vector<OFD_SignatureReport>& reports = verification.reports;
  bool allValid = true;
  for (const OFD_SignatureReport& r : reports) allValid &= r.state == OFD_SignatureState::kValid;
  if (args.Has("json")) {
    std::printf("%s\n", varnel::host::VerificationValue(path, verification).ToJson().c_str());
  } else {
    if (reports.empty()) std::printf("%s: no signatures\n", path.c_str());
    for (const OFD_SignatureReport& r : reports) PrintReport(r);
    PrintCoverage(verification.uncovered);
    std::printf("%s\n", varnel::host::kIntegrityOnly);
  }
  return allValid ? kExitOk : kExitNotValid;
}

}  // namespace cli
