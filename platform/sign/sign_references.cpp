/*
 * Checks the digests a signature lists for the parts of a package. SIGN_CheckReferences picks the
 * digest from the check method, finds the part behind each Reference through FindPart, and
 * compares the part's digest with the stored value. Results are added to the caller's facts, and
 * digests are cached by part for the length of one call.
 */
#include "sign/sign_references.h"

#include <map>
#include <set>
#include <vector>

#include "ofd/ofd_location.h"
#include "sign/sign_certificate.h"
#include "sign/sign_digest.h"

namespace {

// Tries the package root first, then the signature's folder, the latter only for a reference
// without a leading slash. "//Doc_0/a.xml" has 2 slashes and is looked up as "/Doc_0/a.xml" alone.
// An empty or all-slash reference finds nothing.
bool FindPart(const COFD_Package::Impl& package, const std::string& fileRef,
              const std::string& signatureFolder, std::string& part) {
  std::size_t slashes = fileRef.find_first_not_of("/\\");
  if (slashes == std::string::npos) return false;
  const std::string fromRoot = "/" + fileRef.substr(slashes);
  if (package.ResolveExisting({""}, fromRoot, part)) return true;
  return slashes == 0 && package.ResolveExisting({signatureFolder}, fileRef, part);
}

// A stored value may be wrapped or indented in the XML, while SIGN_Base64 gives one unbroken line.
std::string WithoutSpace(const std::string& text) {
  std::string out;
  for (char ch : text) {
    if (ch != ' ' && ch != '\t' && ch != '\r' && ch != '\n') out += ch;
  }
  return out;
}

}  // namespace

void SIGN_CheckReferences(const COFD_Package::Impl& package, const pugi::xml_node& signedInfo,
                          const std::string& signatureFolder, const SIGN_Certificate* signer,
                          OFD_ReferenceFacts& facts, std::string& unsupported) {
  const pugi::xml_node references = SIGN_Child(signedInfo, "References");
  const std::string method = SIGN_Attr(references, "CheckMethod");
  const SIGN_DigestKind kind = SIGN_DigestKindOf(method);
  std::vector<unsigned char> z;
  if (kind == SIGN_DigestKind::kUnknown) {
    unsupported = "unsupported algorithm: reference check method \"" + SIGN_Bounded(method) + "\"";
  } else if (kind == SIGN_DigestKind::kSm3WithZ && !(signer && signer->Sm2Z(z))) {
    unsupported = "no certificate: references need the signer's SM2 key";
  }
  // A part named by several references is read and digested once; "" marks
  // a part that cannot be read.
  std::map<std::string, std::string> digests;
  // The returned reference stays valid as the cache grows, since std::map does not move its
  // entries. `z` is empty unless the method is kSm3WithZ, so other digests cover the part's bytes
  // alone.
  auto digestOf = [&](const std::string& part) -> const std::string& {
    auto found = digests.find(part);
    if (found != digests.end()) return found->second;
    std::vector<unsigned char> bytes, digest;
    std::string text;
    if (package.ReadPart(part, bytes) &&
        SIGN_Digest(kind, z.data(), z.size(), bytes.data(), bytes.size(), digest)) {
      text = SIGN_Base64(digest);
    }
    return digests.emplace(part, text).first->second;
  };
  // Starts from what the facts already hold, so earlier entries are kept; the set drops duplicates
  // and leaves the list sorted.
  std::set<std::string> covered(facts.covered.begin(), facts.covered.end());
  for (pugi::xml_node ref = references.first_child(); ref; ref = ref.next_sibling()) {
    if (!SIGN_IsTag(ref, "Reference")) continue;
    ++facts.total;
    const std::string fileRef = SIGN_Attr(ref, "FileRef");
    std::string part;
    const bool found = FindPart(package, fileRef, signatureFolder, part);
    // Done before the `unsupported` test, so coverage is recorded even when no digest can be
    // checked.
    if (found) covered.insert(SIGN_StoredPart(package, part));
    // References that cannot be checked are neither matching nor failed.
    if (!unsupported.empty()) continue;
    // The emptiness test keeps an unreadable part from matching an empty CheckValue. The second
    // digestOf call is answered from the cache.
    const bool matches = found && !digestOf(part).empty() &&
                         digestOf(part) == WithoutSpace(SIGN_Text(SIGN_Child(ref, "CheckValue")));
    if (matches) {
      ++facts.matching;
    } else {
      facts.failed.push_back(fileRef);
    }
  }
  facts.covered.assign(covered.begin(), covered.end());
}

std::string SIGN_StoredPart(const COFD_Package::Impl& package, const std::string& part) {
  return "/" + package.StoredName(part);
}
