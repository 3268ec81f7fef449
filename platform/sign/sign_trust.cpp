/*
 * Judges whether a signature's certificates can be trusted at the time it was made. That time is
 * settled first: the present, replaced by the claimed time, replaced in turn by a usable
 * timestamp's. The chains of the signer and the seal maker and the seal's period are then all held
 * against it. Problems from every step gather in one list, which is cut down when there are no
 * anchors, sorted by weight and turned into the state, the reason and the problem names.
 */
#include "sign/sign_trust.h"

#include <algorithm>
#include <ctime>
#include <mutex>

#include "sign/sign_certificate.h"
#include "sign/sign_chain.h"
#include "sign/sign_time.h"
#include "sign/sign_timestamp.h"
#include "sign/sign_truststore_impl.h"

namespace {

// The weightiest first: a changed certificate, then who, then when, then use.
int Rank(const std::string& name) {
  static const char* const kOrder[] = {
      "no certificate",          "bad certificate signature",     "bad certificate",
      "unknown issuer",          "revoked",                       "bad timestamp",
      "expired at signing time", "not yet valid at signing time", "wrong key usage",
      "seal expired",            "seal not yet valid"};
  // Names are matched as exact text, so one spelled differently where it is raised loses its
  // place. "revoked" gives 4 and "seal expired" 9; a name not listed gives 11 and sorts last.
  for (std::size_t i = 0; i < sizeof kOrder / sizeof kOrder[0]; ++i) {
    if (name == kOrder[i]) return static_cast<int>(i);
  }
  return static_cast<int>(sizeof kOrder / sizeof kOrder[0]);
}

std::vector<ses::Bytes> Views(const std::vector<std::vector<unsigned char>>& blocks) {
  std::vector<ses::Bytes> out;
  // Only views are made, so the blocks must outlive them and stay unchanged.
  for (const std::vector<unsigned char>& block : blocks) out.push_back(ses::Bytes{block.data(), block.size()});
  return out;
}

void Append(std::vector<SIGN_Problem>& to, const std::vector<SIGN_Problem>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

void CheckSealPeriod(const SIGN_TrustInputs& inputs, std::int64_t at,
                     std::vector<SIGN_Problem>& problems) {
  SIGN_Time start, end;
  const bool hasStart = SIGN_ParseTime(inputs.sealValidStart, inputs.sealTimesUtc, start);
  const bool hasEnd = SIGN_ParseTime(inputs.sealValidEnd, inputs.sealTimesUtc, end);
  const std::string period = "the seal is valid " + (hasStart ? start.iso : std::string("?")) +
                             " to " + (hasEnd ? end.iso : std::string("?")) + "; signed " +
                             SIGN_SecondsText(at);
  // Both ends belong to the period: a signature in its last second is still inside. An end that
  // cannot be read is not tested and shows as "?" in the text.
  if (hasEnd && at > end.seconds) problems.push_back(SIGN_Problem{"seal expired", period});
  if (hasStart && at < start.seconds) problems.push_back(SIGN_Problem{"seal not yet valid", period});
}

}  // namespace

void SIGN_CheckTrust(const OFD_TrustStore::Impl* store, const SIGN_TrustInputs& inputs,
                     const std::string& claimedAt, const std::string& claimSource,
                     OFD_TrustFacts& facts) {
  std::unique_lock<std::mutex> checking;
  // Held until the function returns, so checks that share a store run one after another. Without a
  // store there is nothing to lock.
  if (store) checking = std::unique_lock<std::mutex>(store->checking);
  const bool anchors = store && !store->anchors.empty();
  std::vector<SIGN_Problem> problems;
  SIGN_Time claim;
  std::int64_t at = static_cast<std::int64_t>(std::time(nullptr));
  facts.signingTimeSource = "now";
  // An empty or unreadable claim keeps the present time and the source "now".
  if (SIGN_ParseTime(claimedAt, false, claim)) {
    at = claim.seconds;
    facts.signingTimeSource = claimSource;
  }
  bool proven = false;
  if (!inputs.timestamp.empty()) {
    SIGN_TimestampResult stamp = SIGN_CheckTimestamp(
        ses::Bytes{inputs.timestamp.data(), inputs.timestamp.size()}, Views(inputs.stamped), store);
    facts.timestamp = stamp.facts;
    // These join the common list, so with anchors given a bad timestamp alone makes the signature
    // untrusted.
    Append(problems, stamp.problems);
    facts.warnings.insert(facts.warnings.end(), stamp.warnings.begin(), stamp.warnings.end());
    if (stamp.usable) {
      at = stamp.seconds;
      proven = true;
      facts.signingTimeSource = "timestamp";
    }
  }
  facts.signingTime = SIGN_SecondsText(at);

  // The pool only offers issuers for building chains; being in it does not make a certificate an
  // anchor.
  std::vector<ses::Bytes> pool = Views(inputs.valueCertificates);
  for (const ses::Bytes& cert : Views(inputs.sealCertificates)) pool.push_back(cert);
  bool validNow = true;
  bool checked = false;
  // Captures by reference, so time, `proven` and pool must be final before the first call.
  auto check = [&](const std::vector<unsigned char>& leaf, const char* role,
                   std::vector<std::string>& subjects) {
    SIGN_ChainRequest request;
    request.leaf = ses::Bytes{leaf.data(), leaf.size()};
    request.untrusted = pool;
    request.at = at;
    request.timeProven = proven;
    request.role = role;
    SIGN_ChainResult chain = SIGN_CheckChain(store, request);
    // An unreadable certificate returns before `checked` is set, so it has no part in validNow.
    if (!chain.readable) {
      problems.push_back(SIGN_Problem{"no certificate", std::string(role) + " cannot be read"});
      return;
    }
    checked = true;
    subjects = chain.subjects;
    validNow = validNow && chain.validNow;
    Append(problems, chain.problems);
    facts.warnings.insert(facts.warnings.end(), chain.warnings.begin(), chain.warnings.end());
  };
  if (inputs.signer.empty()) {
    problems.push_back(SIGN_Problem{"no certificate", "the signature carries no signer's certificate"});
  } else {
    check(inputs.signer, "the signer's certificate", facts.chain);
  }
  if (!inputs.maker.empty()) check(inputs.maker, "the seal maker's certificate", facts.makerChain);
  if (inputs.hasSeal) CheckSealPeriod(inputs, at, problems);
  // Passes only if each certificate read is valid today, whatever the signing time; with none read
  // the field is left alone.
  if (checked) facts.validNow = validNow ? OFD_Check::kPassed : OFD_Check::kFailed;

  if (!anchors) {
    // Without anchors nothing is trusted, but a certificate that fails its
    // own signature is known to be forged all the same.
    problems.erase(std::remove_if(problems.begin(), problems.end(),
                                  [](const SIGN_Problem& p) {
                                    return p.name != "bad certificate signature";
                                  }),
                   problems.end());
    if (problems.empty()) {
      facts.state = OFD_TrustState::kUnknown;
      facts.reason = "no trust anchors given";
      facts.problems = {facts.reason};
      return;
    }
  }
  // Stable, so problems of equal rank keep the order found: the signer's before the seal maker's.
  std::stable_sort(problems.begin(), problems.end(), [](const SIGN_Problem& a, const SIGN_Problem& b) {
    return Rank(a.name) < Rank(b.name);
  });
  facts.state = problems.empty() ? OFD_TrustState::kTrusted : OFD_TrustState::kUntrusted;
  for (const SIGN_Problem& problem : problems) {
    // The reason tells each problem with its details, while the list holds a name once. If signer
    // and maker had both expired, the reason has two parts and the list one "expired at signing
    // time".
    facts.reason += (facts.reason.empty() ? "" : "; ") + problem.name + ": " + problem.details;
    if (std::find(facts.problems.begin(), facts.problems.end(), problem.name) == facts.problems.end()) {
      facts.problems.push_back(problem.name);
    }
  }
}
