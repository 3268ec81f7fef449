/*
 * Checks a timestamp token over a signature value and decides whether its time may serve as the
 * signing time. The token is read, its signer's certificate is found in the token or in the trust
 * store, and then signature and message imprint are checked. Failures on the way are collected
 * rather than ending the check at the first one, and the TSA's chain is looked at only when none
 * was found. The result keeps a token that is wrong in itself apart from one whose TSA is merely
 * unknown. OpenSSL objects are held by owning pointers, while certificates from signer lookups are
 * borrowed from the token or the store.
 */
#include "sign/sign_timestamp.h"

#include <openssl/err.h>

#include <cstring>

#include "ses/ses_model.h"
#include "sign/sign_certificate.h"
#include "sign/sign_digest.h"
#include "sign/sign_truststore_impl.h"

namespace {

// PKCS7_dataInit hands back a chain of BIOs (digests over the content).
struct BioChainFree {
  // BIO_free would release only the first BIO and leak the rest of the chain.
  void operator()(BIO* p) const { BIO_free_all(p); }
};

struct SignerStackFree {
  // PKCS7_get0_signers lends the certificates; only the stack is ours.
  void operator()(STACK_OF(X509)* p) const { sk_X509_free(p); }
};

void Fail(SIGN_TimestampResult& result, const std::string& details) {
  // Recording a failure does not stop the check, but it keeps CheckTsa from running and makes the
  // final result kFailed.
  result.problems.push_back(SIGN_Problem{"bad timestamp", details});
}

// OpenSSL's PKCS#7 code signs and checks SM2 without the user ID; TSAs of
// the GM profile use it, so such a token is checked as the document's
// PKCS#7 signatures are.
bool Sm2SignatureHolds(ses::Bytes bytes, X509* tsa) {
  // The first call only measures. The second writes and moves the pointer it is given, hence `at`
  // beside der.data().
  const int size = i2d_X509(tsa, nullptr);
  if (size <= 0) return false;
  std::vector<unsigned char> der(static_cast<std::size_t>(size));
  unsigned char* at = der.data();
  i2d_X509(tsa, &at);
  std::unique_ptr<SIGN_Certificate> cert = SIGN_Certificate::Parse(ses::Bytes{der.data(), der.size()});
  ses::DerElement element;
  ses::DerError error;
  ses::Pkcs7SignedData data;
  std::string reason;
  // The order matters: `data` may be read only after the parse has succeeded. Exactly one signer
  // is required, as the TSA's certificate given here can answer for one only.
  if (!cert || !cert->HasSm2Key() || !ses::DerReadSingle(bytes, element, error) ||
      !ses::ParsePkcs7SignedData(element, data, reason) || data.signers.size() != 1 ||
      !data.hasContent) {
    return false;
  }
  const ses::Pkcs7SignerInfo& signer = data.signers.front();
  std::vector<unsigned char> digest;
  // The signature covers the attributes, not the content. Only the messageDigest attribute ties
  // the content to it, so without this comparison a valid signature could stand beside another
  // time or imprint.
  if (!signer.hasSignedAttrs || !signer.hasMessageDigest ||
      !SIGN_Digest(SIGN_DigestKindOf(signer.digestAlgorithm), nullptr, 0, data.content.data,
                   data.content.size, digest) ||
      !(ses::Bytes{digest.data(), digest.size()} == signer.messageDigest)) {
    return false;
  }
  const std::vector<unsigned char> signedBytes = ses::Pkcs7SignedBytes(data, signer);
  return cert->VerifySm2(signedBytes.data(), signedBytes.size(), signer.signature);
}

bool SignatureHolds(PKCS7* token, X509* tsa) {
  STACK_OF(PKCS7_SIGNER_INFO)* infos = PKCS7_get_signer_info(token);
  if (!infos || sk_PKCS7_SIGNER_INFO_num(infos) != 1) return false;
  // With no BIO given, the content is read from the token itself.
  std::unique_ptr<BIO, BioChainFree> data(PKCS7_dataInit(token, nullptr));
  if (!data) return false;
  unsigned char buffer[4096];
  // Reading is what feeds the digest BIOs; the bytes themselves are not needed. Without draining
  // the chain the digest would not cover the content and the verification below would fail.
  while (BIO_read(data.get(), buffer, sizeof buffer) > 0) {
  }
  // Errors can come back as negative values, so only a result above zero counts.
  return PKCS7_signatureVerify(data.get(), token, sk_PKCS7_SIGNER_INFO_value(infos, 0), tsa) > 0;
}

bool ImprintCovers(TS_TST_INFO* info, const std::vector<ses::Bytes>& covered) {
  TS_MSG_IMPRINT* imprint = TS_TST_INFO_get_msg_imprint(info);
  const X509_ALGOR* algorithm = imprint ? TS_MSG_IMPRINT_get_algo(imprint) : nullptr;
  const ASN1_OCTET_STRING* stored = imprint ? TS_MSG_IMPRINT_get_msg(imprint) : nullptr;
  const EVP_MD* md = algorithm ? EVP_get_digestbyobj(algorithm->algorithm) : nullptr;
  // A digest OpenSSL does not know cannot be recomputed, so it counts as not covering.
  if (!md || !stored) return false;
  for (const ses::Bytes& bytes : covered) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // The digest is the one the token names, and one matching form is enough. With a SHA-256
    // imprint each form gives 32 bytes; if the first form differs and the second agrees, the token
    // covers the signature. An empty `covered` gives false.
    if (EVP_Digest(bytes.data, bytes.size, digest, &size, md, nullptr) == 1 &&
        static_cast<int>(size) == ASN1_STRING_length(stored) &&
        std::memcmp(digest, ASN1_STRING_get0_data(stored), size) == 0) {
      return true;
    }
  }
  return false;
}

std::vector<std::vector<unsigned char>> TokenCertificates(PKCS7* token) {
  std::vector<std::vector<unsigned char>> out;
  // d.sign is a member of a union and may be read only when the token is signedData. A token
  // without certificates leaves `certs` null, and the loop does not run.
  STACK_OF(X509)* certs = PKCS7_type_is_signed(token) ? token->d.sign->cert : nullptr;
  for (int i = 0; certs && i < sk_X509_num(certs); ++i) {
    unsigned char* der = nullptr;
    // Given a null pointer, i2d allocates the buffer, which must be freed with OPENSSL_free.
    const int size = i2d_X509(sk_X509_value(certs, i), &der);
    if (size > 0) out.emplace_back(der, der + size);
    OPENSSL_free(der);
  }
  return out;
}

void CheckTsa(X509* tsa, PKCS7* token, const OFD_TrustStore::Impl* store,
              SIGN_TimestampResult& result) {
  // The request below holds views into `certs` and `leaf`, so both must live until SIGN_CheckChain
  // returns.
  const std::vector<std::vector<unsigned char>> certs = TokenCertificates(token);
  unsigned char* der = nullptr;
  const int size = i2d_X509(tsa, &der);
  std::vector<unsigned char> leaf;
  if (size > 0) leaf.assign(der, der + size);
  OPENSSL_free(der);
  SIGN_ChainRequest request;
  request.leaf = ses::Bytes{leaf.data(), leaf.size()};
  for (const std::vector<unsigned char>& cert : certs) {
    request.untrusted.push_back(ses::Bytes{cert.data(), cert.size()});
  }
  // The chain is asked about at the token's own time, not the present one.
  request.at = result.seconds;
  request.purpose = SIGN_KeyPurpose::kTimestamping;
  request.role = "the TSA's certificate";
  SIGN_ChainResult chain = SIGN_CheckChain(store, request);
  result.warnings.insert(result.warnings.end(), chain.warnings.begin(), chain.warnings.end());
  const bool anchors = store && !store->anchors.empty();
  bool onlyUnknownIssuer = true;
  for (const SIGN_Problem& problem : chain.problems) {
    // An unknown issuer says something about the given anchors, not about the token, so it does
    // not become a problem here.
    if (problem.name == "unknown issuer") continue;
    onlyUnknownIssuer = false;
    // With no anchors only what is wrong in the certificates themselves counts.
    if (anchors || problem.name == "bad certificate signature" || problem.name == "wrong key usage") {
      Fail(result, problem.name + ": " + problem.details);
    }
  }
  // With anchors, "unknown issuer" together with another problem ends here as a bad timestamp;
  // "unknown issuer" alone goes on to the reason and warning below.
  if (!result.problems.empty()) return;
  if (!anchors) {
    result.facts.reason = "no trust anchors given";
    return;
  }
  if (!chain.problems.empty() && onlyUnknownIssuer) {
    result.facts.reason = "unknown issuer: " + chain.problems.front().details;
    result.warnings.push_back("the timestamp's TSA is not trusted (" + result.facts.reason +
                              "), so its time is not used");
    return;
  }
  result.usable = true;
}

// The token's signer among the given intermediates and anchors; they stay
// the store's.
X509* GivenTsaCertificate(PKCS7* token, const OFD_TrustStore::Impl* store) {
  if (!store) return nullptr;
  // Borrowed pointers without added references; the deleter frees the stack and leaves the
  // certificates to the store.
  std::unique_ptr<STACK_OF(X509), SignerStackFree> given(sk_X509_new_null());
  if (!given) return nullptr;
  for (const auto* list : {&store->intermediates, &store->anchors}) {
    for (const SIGN_Owned<X509>& cert : *list) {
      if (!sk_X509_push(given.get(), cert.get())) return nullptr;
    }
  }
  std::unique_ptr<STACK_OF(X509), SignerStackFree> signers(
      PKCS7_get0_signers(token, given.get(), 0));
  // A signer that is not found leaves entries in OpenSSL's error queue, which later calls on this
  // thread could mistake for their own.
  ERR_clear_error();
  return signers && sk_X509_num(signers.get()) == 1 ? sk_X509_value(signers.get(), 0) : nullptr;
}

// The token itself, or the one inside a whole TimeStampResp, as some
// producers store that instead; `der` is then the token's own encoding.
SIGN_Owned<PKCS7> ReadToken(ses::Bytes bytes, std::vector<unsigned char>& der) {
  if (bytes.empty()) return nullptr;
  const unsigned char* at = bytes.data;
  SIGN_Owned<PKCS7> token(d2i_PKCS7(nullptr, &at, static_cast<long>(bytes.size)));
  if (token) {
    // The caller's bytes are kept as they came, for the SM2 check that parses them again.
    der = bytes.ToVector();
    return token;
  }
  at = bytes.data;
  SIGN_Owned<TS_RESP> response(d2i_TS_RESP(nullptr, &at, static_cast<long>(bytes.size)));
  PKCS7* inner = response ? TS_RESP_get_token(response.get()) : nullptr;
  const int size = inner ? i2d_PKCS7(inner, nullptr) : 0;
  if (size <= 0) return nullptr;
  der.resize(static_cast<std::size_t>(size));
  unsigned char* out = der.data();
  i2d_PKCS7(inner, &out);
  // The inner token belongs to the response, which is freed on return, so the caller gets a copy
  // of its own.
  return SIGN_Owned<PKCS7>(PKCS7_dup(inner));
}

}  // namespace

SIGN_TimestampResult SIGN_CheckTimestamp(ses::Bytes bytes, const std::vector<ses::Bytes>& covered,
                                         const OFD_TrustStore::Impl* store) {
  SIGN_TimestampResult result;
  result.facts.present = true;
  std::vector<unsigned char> der;
  SIGN_Owned<PKCS7> token = ReadToken(bytes, der);
  // The type is tested first because the conversion is meant for signedData only.
  SIGN_Owned<TS_TST_INFO> info(token && PKCS7_type_is_signed(token.get())
                                   ? PKCS7_to_TS_TST_INFO(token.get())
                                   : nullptr);
  if (!info) {
    Fail(result, "the token is no RFC 3161 timestamp token");
  } else {
    if (!SIGN_TimeSeconds(TS_TST_INFO_get_time(info.get()), result.seconds)) {
      Fail(result, "its time cannot be read");
    } else {
      result.facts.time = SIGN_SecondsText(result.seconds);
    }
    std::unique_ptr<STACK_OF(X509), SignerStackFree> signers(
        PKCS7_get0_signers(token.get(), nullptr, 0));
    X509* tsa = signers && sk_X509_num(signers.get()) == 1 ? sk_X509_value(signers.get(), 0) : nullptr;
    // A TSA asked for no certificates leaves them out of the token: the
    // user may give its certificate instead.
    const bool given = !tsa && (tsa = GivenTsaCertificate(token.get(), store)) != nullptr;
    if (!tsa) {
      Fail(result, "the token carries no TSA certificate for its signer");
    } else {
      // The TSA is named before its signature is checked, so a failed token still shows whom it
      // claims as its signer.
      result.facts.tsa = SIGN_NameText(X509_get_subject_name(tsa));
      // Given certificates were prepared when read, and are shared between threads.
      if (!given) SIGN_PrepareCertificate(tsa);
      // OpenSSL's own check goes first, and the SM2 one runs only when that fails; either is
      // enough.
      if (!SignatureHolds(token.get(), tsa) && !Sm2SignatureHolds(ses::Bytes{der.data(), der.size()}, tsa)) {
        Fail(result, "the token's signature does not verify");
      }
    }
    if (!ImprintCovers(info.get(), covered)) {
      Fail(result, "its message imprint does not cover this signature's value");
    }
    // CheckTsa relies on the time read above, so it must not run after a failure to read it.
    if (tsa && result.problems.empty()) CheckTsa(tsa, token.get(), store, result);
  }
  ERR_clear_error();
  if (!result.problems.empty()) {
    result.usable = false;
    result.facts.check = OFD_Check::kFailed;
    for (const SIGN_Problem& problem : result.problems) {
      // Details are joined with "; ", so a token with a bad signature and a wrong imprint tells of
      // both.
      result.facts.reason += (result.facts.reason.empty() ? "" : "; ") + problem.details;
    }
  } else if (result.usable) {
    result.facts.check = OFD_Check::kPassed;
  } else if (!result.facts.reason.empty() && result.facts.reason != "no trust anchors given") {
    // An unknown TSA fails the check without adding a problem. With no anchors the check is left
    // unset, and that case is told by the reason's text, which must stay equal to the one CheckTsa
    // writes.
    result.facts.check = OFD_Check::kFailed;
  }
  return result;
}
