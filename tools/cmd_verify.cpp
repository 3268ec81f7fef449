// varnel verify: the state and trust of every signature of a document.
#include "commands.h"

#include <cstdio>

#include "cli_args.h"
#include "trust_options.h"
#include "varnel/host.h"

namespace cli {

namespace {

using varnel::host::CheckName;

// Kept apart from the general failure and usage codes, so a script can tell a bad signature from a
// document that could not be read.
constexpr int kExitNotValid = 3;
constexpr int kExitNotTrusted = 4;

// Puts the separator between parts only: "a" and "b" with " < " give "a < b", and an empty list
// gives an empty string.
std::string Joined(const std::vector<std::string>& parts, const char* between) {
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : between) + part;
  return out;
}

// Prints the trust result, which is separate from the integrity shown above it. Chains, timestamp
// and warnings appear only when there are any; the state and signing time lines are always
// printed.
void PrintTrust(const OFD_TrustFacts& t) {
  std::printf("  trust: %s%s%s\n", OFD_TrustStateName(t.state), t.reason.empty() ? "" : ": ",
              t.reason.c_str());
  if (!t.chain.empty()) std::printf("  chain: %s\n", Joined(t.chain, " < ").c_str());
  if (!t.makerChain.empty()) std::printf("  maker chain: %s\n", Joined(t.makerChain, " < ").c_str());
  // The note on validity now is added only for a check that failed; one that was not made adds
  // nothing.
  std::printf("  signing time: %s (%s)%s\n", t.signingTime.c_str(), t.signingTimeSource.c_str(),
              t.validNow == OFD_Check::kFailed ? ", certificates not valid now" : "");
  if (t.timestamp.present) {
    // A check that was not made is worded here as "not checked"; the other outcomes get their
    // words from CheckName.
    std::printf("  timestamp: %s by %s, %s%s%s\n", t.timestamp.time.c_str(),
                t.timestamp.tsa.empty() ? "an unknown TSA" : t.timestamp.tsa.c_str(),
                t.timestamp.check == OFD_Check::kAbsent
                    ? "not checked"
                    : CheckName(t.timestamp.check, "valid", "invalid"),
                t.timestamp.reason.empty() ? "" : ": ", t.timestamp.reason.c_str());
  }
  for (const std::string& warning : t.warnings) std::printf("  trust warning: %s\n", warning.c_str());
}

// What a file names is quoted in part: a list can give an ID of megabytes.
std::string Quoted(const std::string& text) {
  const std::size_t kMost = 100;
  if (text.size() <= kMost) return text;
  // Moves the cut back while the first byte to be dropped is a UTF-8 continuation byte, so no
  // character is split. If a three-byte character starts at byte 98, bytes 100 and 99 are
  // continuations, the cut ends at 98 and the whole character is left out.
  std::size_t cut = kMost;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut) + "...";
}

// Returns a pointer into its argument, so the string has to outlive the use. Pass it a member of
// the report, not a temporary.
const char* Named(const std::string& algorithm) {
  return algorithm.empty() ? "(none named)" : algorithm.c_str();
}

// Prints one signature: state and reason first, then signer, seal and algorithms where known, then
// the checks, the parts covered and the trust.
void PrintReport(const OFD_SignatureReport& r) {
  // The list itself, when it cannot be read or passes its limit.
  if (r.id.empty() && r.type.empty()) {
    std::printf("signature list: %s\n  reason: %s\n", OFD_SignatureStateName(r.state),
                r.reason.c_str());
    return;
  }
  // The strings made by Quoted are temporaries that live until the end of this whole statement,
  // which is why c_str() on them can be used inside the printf but must not be kept in a variable.
  std::printf("signature %s (%s, %s): %s\n", Quoted(r.id).c_str(), Quoted(r.type).c_str(),
              r.format.c_str(),
              OFD_SignatureStateName(r.state));
  if (!r.reason.empty()) std::printf("  reason: %s\n", r.reason.c_str());
  if (r.signer.present) {
    std::printf("  signer: %s (issuer %s, serial %s, valid %s to %s)\n", r.signer.subject.c_str(),
                r.signer.issuer.c_str(), r.signer.serial.c_str(), r.signer.notBefore.c_str(),
                r.signer.notAfter.c_str());
  }
  if (!r.signedAt.empty()) std::printf("  signed at: %s\n", r.signedAt.c_str());
  if (r.seal.present) {
    std::printf("  seal: %s (esID %s, %s %lldx%lld mm, maker signature %s)\n",
                Quoted(r.seal.name).c_str(), Quoted(r.seal.esID).c_str(), r.seal.pictureType.c_str(), r.seal.widthMm, r.seal.heightMm,
                CheckName(r.seal.makerSignature, "valid", "invalid"));
  }
  // Printed when either name is known; the missing one then shows as "(none named)". The maker's
  // algorithm is added only when there is a seal.
  if (!r.signatureAlgorithm.empty() || !r.digestAlgorithm.empty()) {
    std::printf("  algorithms: signature %s, digest %s", Named(r.signatureAlgorithm),
                Named(r.digestAlgorithm));
    if (r.seal.present) std::printf(", seal maker %s", Named(r.seal.makerAlgorithm));
    std::printf("\n");
  }
  // For example "3 of 4 match", with the parts that did not match listed below it.
  std::printf("  references: %d of %d match\n", r.references.matching, r.references.total);
  for (const std::string& part : r.references.failed) std::printf("    failed: %s\n", part.c_str());
  std::printf("  dataHash: %s, signature: %s\n", CheckName(r.dataHash, "match", "mismatch"),
              CheckName(r.signature, "valid", "invalid"));
  for (const std::string& warning : r.warnings) std::printf("  warning: %s\n", warning.c_str());
  // Only a count of exactly 1 takes the singular, so nothing covered reads "0 parts".
  std::printf("  covers %zu part%s:\n", r.references.covered.size(),
              r.references.covered.size() == 1 ? "" : "s");
  for (const std::string& part : r.references.covered) std::printf("    %s\n", part.c_str());
  PrintTrust(r.trust);
}

// The help text of this command quotes the same words, so a change here has to be made there as
// well.
const char kEveryPartCovered[] = "every part is covered";

// Speaks for the document as a whole and is printed once, after the reports of the single
// signatures.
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

// The help text spells out the exit statuses that RunVerify returns, so the two have to be kept in
// step.
const CommandSpec& VerifyCommand() {
  static const CommandSpec spec = {
      "verify",
      "DOC.ofd [--json] [--trust PATH]... [--intermediates PATH]... [--crl PATH]...",
      "check the document's signatures and who made them",
      "Checks every signature listed in the document's Signatures.xml: the digests\n"
      "of the signed parts, the digest of Signature.xml in the signed value, the\n"
      "signer's signature and the seal maker's. One line per signature, or JSON.\n"
      "States: valid, modified (parts changed after signing), invalid (a signature\n"
      "does not verify), unverifiable (with the reason). Each signature lists the\n"
      "parts its references cover; then the document says \"every part is covered\"\n"
      "or lists the parts no valid signature covers (a valid signature also covers\n"
      "its own Signature.xml, signed value and seal file; Signatures.xml, which\n"
      "signatures are added to, is never counted).\n"
      "That is integrity. Trust is apart: with trust anchors (--trust, or the paths\n"
      "in VARNEL_TRUST) the signer's and the seal maker's certificates are checked\n"
      "up to one of them (chains built from the signature's own certificates, the\n"
      "seal's list and --intermediates): each certificate's signature, validity at\n"
      "the signing time, key usage, revocation by the --crl lists, and the seal's\n"
      "validity. A timestamp token the signature carries is checked (RFC 3161) and\n"
      "its time becomes the signing time. Trust: trusted, untrusted (with the\n"
      "reason), or unknown when no anchors are given; the chain is shown.\n",
      {{"Options", {{"json", "", "print JSON instead of text"}}}, TrustOptions()},
      "Exit status: 0 every signature valid and, with anchors, trusted; 3 one is not\n"
      "valid; 4 all are valid but one is not trusted; 1 the document or a trust file\n"
      "cannot be read; 2 usage error.\n",
      "  varnel verify doc.ofd\n"
      "  varnel verify doc.ofd --json > report.json\n"
      "  varnel verify doc.ofd --trust root.pem --crl ca.crl\n"};
  return spec;
}

// Loads the trust files, opens the package, checks it in one call, prints the reports as text or
// JSON, and turns them into the exit status.
int RunVerify(const std::vector<std::string>& words) {
  const char* name = "verify";
  Args args;
  std::string error;
  if (!args.Parse(words, VerifyCommand(), error)) return Fail(name, kExitUsage, error);
  if (args.Positionals().size() != 1) return Fail(name, kExitUsage, "needs one DOC.ofd");
  const std::string path = args.Positionals()[0];
  // Owned here and lent to options as a bare pointer, so it must live at least until VerifyPackage
  // has returned.
  std::unique_ptr<OFD_TrustStore> trust;
  if (!LoadTrust(args, trust, error)) return Fail(name, kExitFailed, error);
  varnel::host::Error failure;
  varnel::host::Verification verification;
  varnel::host::VerifyOptions options;
  options.trust = trust.get();
  std::shared_ptr<varnel::host::Package> package = varnel::host::Package::Open(path, failure);
  // The package is dereferenced only after a successful open. Both steps report through the same
  // failure, so one message serves for either.
  if (!package || !varnel::host::VerifyPackage(*package, verification, failure, options)) {
    return Fail(name, kExitFailed, failure.message);
  }
  // Goes to standard error so that JSON on standard output can be parsed as it stands.
  for (const std::string& warning : verification.warnings) {
    std::fprintf(stderr, "varnel %s: %s\n", name, warning.c_str());
  }
  const std::vector<OFD_SignatureReport>& reports = verification.reports;
  // Both flags start true and can only be cleared, so a single signature decides for the document.
  // With no reports they stay true.
  bool allValid = true;
  bool allTrusted = true;
  for (const OFD_SignatureReport& r : reports) {
    allValid &= r.state == OFD_SignatureState::kValid;
    allTrusted &= r.trust.state == OFD_TrustState::kTrusted;
  }
  if (args.Has("json")) {
    // Only the printing differs: both forms go on to the same exit status below.
    std::printf("%s\n", varnel::host::VerificationValue(path, verification).ToJson().c_str());
  } else {
    if (reports.empty()) std::printf("%s: no signatures\n", path.c_str());
    for (const OFD_SignatureReport& r : reports) PrintReport(r);
    PrintCoverage(verification.uncovered);
    // The closing line says whether trust was checked at all or whether the result is about
    // integrity alone.
    std::printf("%s\n", verification.anchors ? varnel::host::kTrustChecked
                                              : varnel::host::kIntegrityOnly);
  }
  // Validity is decided before trust: a document with one modified signature and one untrusted
  // signature exits with 3, not 4.
  if (!allValid) return kExitNotValid;
  // Without anchors the trust states do not count, so valid signatures are enough for 0.
  return verification.anchors && !allTrusted ? kExitNotTrusted : kExitOk;
}

}  // namespace cli
