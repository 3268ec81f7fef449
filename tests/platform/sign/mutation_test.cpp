// Every part of every signed package changed in every way a forger or a
// broken copy would: bytes flipped in many places, cut short, grown, dropped,
// swapped with a sibling part or with the same part of another package. A
// signature whose covered bytes changed must never come out valid, and one
// that stays valid must still report the signer, time and seal it had.
//
// What a signature covers is worked out from the package itself: the parts
// its references name, its Signature.xml (dataHash), its signed value and
// the seal file beside it (compared with the signed seal). Anything else
// (Signatures.xml, parts nobody references) may change without breaking a
// signature, though a valid report must still tell the same facts.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "loaded_document.h"
#include "support/fixtures.h"
#include "zip_entries.h"

namespace {

const char* const kFixtures[] = {"signed-2020.ofd", "signed-2014.ofd", "signed-2020-raw-rs.ofd",
                                 "signed-2014-negative-rs.ofd", "signed-2020-z-refs.ofd",
                                 "signed-pkcs7.ofd", "signed-pkcs7-noattrs.ofd", "signed-two.ofd",
                                 "signed-expired-cert.ofd"};
const char* const kSamples[] = {"999.ofd", "draw_param_ref.ofd", "test.ofd", "v4signed.ofd",
                                "SESV4SignDoc.ofd"};

std::vector<unsigned char> FixtureBytes(const std::string& name) {
  return testsupport::ReadFile(testsupport::SourcePath("tests/fixtures/sign/" + name));
}

std::string Text(const ZipEntries& entries, const std::string& name) {
  for (const auto& entry : entries) {
    if (entry.first == name) return std::string(entry.second.begin(), entry.second.end());
  }
  return std::string();
}

const std::vector<unsigned char>& Entry(const ZipEntries& entries, const std::string& name) {
  static const std::vector<unsigned char> none;
  for (const auto& entry : entries) {
    if (entry.first == name) return entry.second;
  }
  return none;
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool Has(const ZipEntries& entries, const std::string& name) {
  return std::any_of(entries.begin(), entries.end(),
                     [&](const auto& entry) { return entry.first == name; });
}

std::string FolderOf(const std::string& part) {
  const std::size_t slash = part.rfind('/');
  return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// A location as an entry name: "/x" and "//x" from the root, else from
// `folder` when that names an entry, else from the root.
std::string EntryName(const ZipEntries& entries, const std::string& folder, std::string loc) {
  const std::size_t start = loc.find_first_not_of("/\\");
  if (start == std::string::npos) return std::string();
  if (start > 0) return loc.substr(start);
  if (Has(entries, folder + loc)) return folder + loc;
  return loc;
}

std::string Unprefixed(const std::string& xml, const std::string& tag) {
  const std::regex element("<(?:[A-Za-z0-9_]+:)?" + tag + "(?:\\s[^>]*)?>\\s*([^<]*?)\\s*<");
  std::smatch m;
  return std::regex_search(xml, m, element) ? m[1].str() : std::string();
}

// The entries each signature covers, by signature ID.
std::map<std::string, std::set<std::string>> CoveredParts(const ZipEntries& entries) {
  std::map<std::string, std::set<std::string>> covered;
  const std::regex signaturesRef("<(?:[A-Za-z0-9_]+:)?Signatures>\\s*([^<]+?)\\s*<");
  const std::regex entry("<(?:[A-Za-z0-9_]+:)?Signature\\s[^>]*>");
  const std::regex id("\\sID=\"([^\"]*)\"");
  const std::regex baseLoc("\\sBaseLoc=\"([^\"]*)\"");
  const std::regex fileRef("FileRef=\"([^\"]*)\"");
  const std::string root = Text(entries, "OFD.xml");
  for (auto body = std::sregex_iterator(root.begin(), root.end(), signaturesRef);
       body != std::sregex_iterator(); ++body) {
    const std::string listPart = EntryName(entries, "", (*body)[1].str());
    const std::string list = Text(entries, listPart);
    for (auto it = std::sregex_iterator(list.begin(), list.end(), entry);
         it != std::sregex_iterator(); ++it) {
      const std::string tag = it->str();
      std::smatch idMatch, locMatch;
      if (!std::regex_search(tag, idMatch, id) || !std::regex_search(tag, locMatch, baseLoc)) continue;
      std::string sigPart = EntryName(entries, FolderOf(listPart), locMatch[1].str());
      std::set<std::string>& parts = covered[idMatch[1].str()];
      parts.insert(sigPart);
      const std::string sig = Text(entries, sigPart);
      for (auto ref = std::sregex_iterator(sig.begin(), sig.end(), fileRef);
           ref != std::sregex_iterator(); ++ref) {
        parts.insert(EntryName(entries, FolderOf(sigPart), (*ref)[1].str()));
      }
      parts.insert(EntryName(entries, FolderOf(sigPart), Unprefixed(sig, "SignedValue")));
      const std::size_t seal = sig.find("Seal>");
      if (seal != std::string::npos) {
        parts.insert(EntryName(entries, FolderOf(sigPart), Unprefixed(sig.substr(seal), "BaseLoc")));
      }
    }
  }
  return covered;
}

// One DER element: where its contents start and end.
struct Element {
  unsigned char tag = 0;
  std::size_t start = 0, contents = 0, end = 0;
};

bool ReadElement(const std::vector<unsigned char>& der, std::size_t at, std::size_t limit,
                 Element& out) {
  if (at + 2 > limit) return false;
  out.tag = der[at];
  out.start = at;
  std::size_t length = der[at + 1], pos = at + 2;
  if (length & 0x80) {
    const std::size_t bytes = length & 0x7f;
    if (bytes == 0 || bytes > 4 || pos + bytes > limit) return false;
    length = 0;
    for (std::size_t i = 0; i < bytes; ++i) length = length << 8 | der[pos++];
  }
  if (length > limit - pos) return false;
  out.contents = pos;
  out.end = pos + length;
  return true;
}

std::vector<Element> Children(const std::vector<unsigned char>& der, const Element& parent) {
  std::vector<Element> out;
  Element child;
  for (std::size_t at = parent.contents; at < parent.end && ReadElement(der, at, parent.end, child);
       at = child.end) {
    out.push_back(child);
  }
  return out;
}

// The bytes of a PKCS#7 signedData that its signature rests on: the signed
// attributes (or the content), the signature and the first certificate's
// key. The rest (versions, algorithm lists, the signer's identifier and the
// certificate's names and dates) no signature covers.
std::vector<std::pair<std::size_t, std::size_t>> Pkcs7SignedRanges(
    const std::vector<unsigned char>& der) {
  std::vector<std::pair<std::size_t, std::size_t>> ranges;
  Element info;
  if (!ReadElement(der, 0, der.size(), info)) return ranges;
  const std::vector<Element> outer = Children(der, info);
  if (outer.size() < 2) return ranges;
  const std::vector<Element> wrapped = Children(der, outer[1]);
  if (wrapped.empty()) return ranges;
  for (const Element& field : Children(der, wrapped[0])) {
    if (field.tag == 0x30) {  // encapContentInfo: its content, when present
      for (const Element& part : Children(der, field)) {
        if (part.tag == 0xA0) ranges.push_back({part.start, part.end});
      }
    } else if (field.tag == 0xA0) {  // certificates: the first one's key
      const std::vector<Element> certs = Children(der, field);
      if (certs.empty()) continue;
      const std::vector<Element> cert = Children(der, certs[0]);
      if (cert.empty()) continue;
      std::vector<Element> tbs = Children(der, cert[0]);
      if (!tbs.empty() && tbs[0].tag == 0xA0) tbs.erase(tbs.begin());
      if (tbs.size() > 5) ranges.push_back({tbs[5].start, tbs[5].end});
    } else if (field.tag == 0x31) {  // signerInfos: the first one's
      const std::vector<Element> signers = Children(der, field);
      if (signers.empty()) continue;
      for (const Element& part : Children(der, signers[0])) {
        if (part.tag == 0xA0 || part.tag == 0x04) ranges.push_back({part.start, part.end});
      }
    }
  }
  return ranges;
}

bool IsPkcs7(const std::string& label) { return label.find("pkcs7") != std::string::npos; }

struct Mutation {
  std::string what;
  ZipEntries entries;
  std::string part;  // the entry changed
  std::size_t at = std::string::npos;  // the byte flipped, when one was
};

std::vector<Mutation> Mutations(const ZipEntries& original, const ZipEntries* other) {
  std::vector<Mutation> out;
  auto add = [&](const std::string& what, std::size_t e, std::vector<unsigned char> bytes,
                 std::size_t at = std::string::npos) {
    if (bytes == original[e].second) return;
    Mutation m{original[e].first + ": " + what, original, original[e].first, at};
    m.entries[e].second = std::move(bytes);
    out.push_back(std::move(m));
  };
  for (std::size_t e = 0; e < original.size(); ++e) {
    const std::vector<unsigned char>& bytes = original[e].second;
    const std::size_t size = bytes.size();
    if (size == 0) continue;  // a folder entry
    const std::size_t step = size / 37 + 1;
    for (std::size_t at = 0; at < size; at += step) {
      for (unsigned char mask : {0x01, 0x80}) {
        std::vector<unsigned char> changed = bytes;
        changed[at] ^= mask;
        add("byte " + std::to_string(at) + " ^ " + std::to_string(mask), e, changed, at);
      }
    }
    std::vector<unsigned char> last = bytes;
    last.back() ^= 0x04;
    add("last byte flipped", e, last, size - 1);
    for (std::size_t keep : {std::size_t{0}, std::size_t{1}, size / 2, size - 1}) {
      add("cut to " + std::to_string(keep), e,
          std::vector<unsigned char>(bytes.begin(), bytes.begin() + keep));
    }
    for (unsigned char tail : {'\n', '\0'}) {
      std::vector<unsigned char> grown = bytes;
      grown.push_back(tail);
      add("grown by " + std::to_string(tail), e, grown);
    }
    std::vector<unsigned char> doubled = bytes;
    doubled.insert(doubled.end(), bytes.begin(), bytes.end());
    add("doubled", e, doubled);
    // Swapped with the parts listed next to it, which are of its kind
    // (pages with pages, one signature's files with the other's).
    for (std::size_t n = 1, swapped = 0; n < original.size() && swapped < 4; ++n) {
      const auto& sibling = original[(e + n) % original.size()];
      if (sibling.second.empty()) continue;
      add("swapped with " + sibling.first, e, sibling.second);
      ++swapped;
    }
    if (other) {
      for (const auto& theirs : *other) {
        if (theirs.first == original[e].first) add("taken from another package", e, theirs.second);
      }
    }
    Mutation dropped{original[e].first + ": dropped", original, original[e].first};
    dropped.entries.erase(dropped.entries.begin() + static_cast<std::ptrdiff_t>(e));
    out.push_back(std::move(dropped));
  }
  return out;
}

void ExpectSameFacts(const OFD_SignatureReport& now, const OFD_SignatureReport& before,
                     const std::string& trace) {
  EXPECT_EQ(now.signer.subject, before.signer.subject) << trace;
  EXPECT_EQ(now.signer.issuer, before.signer.issuer) << trace;
  EXPECT_EQ(now.signer.serial, before.signer.serial) << trace;
  EXPECT_EQ(now.signedAt, before.signedAt) << trace;
  EXPECT_EQ(now.seal.name, before.seal.name) << trace;
  EXPECT_EQ(now.seal.esID, before.seal.esID) << trace;
  EXPECT_EQ(now.references.total, before.references.total) << trace;
}

void CheckMutations(const std::string& label, const std::vector<unsigned char>& bytes,
                    const std::vector<unsigned char>& otherBytes) {
  ZipEntries original, other;
  ASSERT_TRUE(ReadZipEntries(bytes, original)) << label;
  ASSERT_TRUE(ReadZipEntries(otherBytes, other));
  std::map<std::string, OFD_SignatureReport> before;
  for (const OFD_SignatureReport& r : VerifyBytes(WriteStoredZip(original))) {
    ASSERT_EQ(r.state, OFD_SignatureState::kValid) << label << " " << r.id << ": " << r.reason;
    before[r.id] = r;
  }
  const std::map<std::string, std::set<std::string>> covered = CoveredParts(original);
  ASSERT_EQ(covered.size(), before.size()) << label;
  for (const auto& sig : covered) {
    ASSERT_TRUE(before.count(sig.first)) << label << " " << sig.first;
    for (const std::string& part : sig.second) {
      ASSERT_TRUE(Has(original, part)) << label << ": " << part << " is not in the package";
    }
  }
  for (const Mutation& m : Mutations(original, &other)) {
    const std::string trace = label + ", " + m.what;
    if (IsPkcs7(label) && m.at != std::string::npos && EndsWith(m.part, "SignedValue.dat")) {
      const auto ranges = Pkcs7SignedRanges(Entry(original, m.part));
      ASSERT_FALSE(ranges.empty()) << label;
      const bool signedByte = std::any_of(ranges.begin(), ranges.end(), [&](const auto& range) {
        return m.at >= range.first && m.at < range.second;
      });
      if (!signedByte) continue;
    }
    for (const OFD_SignatureReport& r : VerifyBytes(WriteStoredZip(m.entries))) {
      if (r.state != OFD_SignatureState::kValid) continue;
      const auto parts = covered.find(r.id);
      if (parts == covered.end()) continue;  // Signatures.xml changed: another signature
      // The entry now names another signature's genuine signed value:
      // that signature shown twice, nothing forged.
      const bool another = std::any_of(before.begin(), before.end(), [&](const auto& b) {
        return b.first != r.id && b.second.signedValue == r.signedValue;
      });
      if (another) continue;
      EXPECT_EQ(parts->second.count(m.part), 0u) << trace << " leaves signature " << r.id << " valid";
      ExpectSameFacts(r, before[r.id], trace);
    }
  }
}

class MutatedFixture : public testing::TestWithParam<std::size_t> {};

TEST_P(MutatedFixture, ChangedCoveredBytesAreNeverValid) {
  const std::size_t count = sizeof kFixtures / sizeof kFixtures[0];
  CheckMutations(kFixtures[GetParam()], FixtureBytes(kFixtures[GetParam()]),
                 FixtureBytes(kFixtures[(GetParam() + 1) % count]));
}

INSTANTIATE_TEST_SUITE_P(Mutation, MutatedFixture,
                         testing::Range(std::size_t{0}, sizeof kFixtures / sizeof kFixtures[0]));

class MutatedSample : public testing::TestWithParam<const char*> {};

TEST_P(MutatedSample, ChangedCoveredBytesAreNeverValid) {
  const std::string path = testsupport::SamplesPath(std::string("documents/") + GetParam());
  if (path.empty()) GTEST_SKIP() << "no samples folder";
  CheckMutations(GetParam(), testsupport::ReadFile(path), FixtureBytes("signed-2020.ofd"));
}

INSTANTIATE_TEST_SUITE_P(Mutation, MutatedSample, testing::ValuesIn(kSamples));

}  // namespace
