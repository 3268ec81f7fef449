/*
 * Builds the chain of one certificate with OpenSSL and turns what is wrong with it into named
 * problems and warnings. SIGN_CheckChain parses the leaf, then runs the verification with
 * OnVerifyError collecting the errors instead of stopping at the first. On the chain that comes
 * out it makes its own checks: the top against the given anchors, self-signatures, key usage and
 * revocation lists. Problems pass through AddProblem, which keeps the first of a name, so the
 * order of these checks decides which details are reported. SM2 signatures that fail in the normal
 * way get a second try without a user ID.
 */
#include "sign/sign_chain.h"

#include <openssl/err.h>

#include <ctime>

#include "sign/sign_certificate.h"
#include "sign/sign_truststore_impl.h"

namespace {

// One error of the OpenSSL run, kept until Describe puts it into words. The depth counts from the
// leaf, which is 0.
struct VerifyError {
  int code;
  int depth;
  X509* cert;  // borrowed from the context's chain
};

// Reaches OnVerifyError as the context's app data, so it has to live until X509_verify_cert
// returns.
struct Collector {
  std::vector<VerifyError> errors;
};

std::string SubjectOf(const X509* cert) { return SIGN_NameText(X509_get_subject_name(cert)); }

std::string IssuerOf(const X509* cert) { return SIGN_NameText(X509_get_issuer_name(cert)); }

// The certificate in `der`, or null when it is empty, malformed or followed by other bytes.
SIGN_Owned<X509> ParseOne(ses::Bytes der) {
  if (der.empty()) return nullptr;
  const unsigned char* at = der.data;
  SIGN_Owned<X509> cert(d2i_X509(nullptr, &at, static_cast<long>(der.size)));
  // d2i_X509 moves `at` past what it consumed, so stopping short of the end means trailing bytes.
  if (!cert || at != der.data + der.size) return nullptr;
  SIGN_PrepareCertificate(cert.get());
  return cert;
}

// Some authorities sign SM2 certificates with an empty user ID; such a
// signature is still the issuer's, so it is checked that way too.
bool SignedWithoutId(X509* cert, X509* issuer) {
  EVP_PKEY* key = issuer ? X509_get0_pubkey(issuer) : nullptr;
  if (!key || X509_get_signature_nid(cert) != NID_SM2_with_SM3) return false;
  // The first i2d_X509 call only measures. The second writes and moves `at` to the end, which is
  // why the buffer's start is read from `der` afterwards.
  const int length = i2d_X509(cert, nullptr);
  if (length <= 0) return false;
  std::vector<unsigned char> der(static_cast<std::size_t>(length));
  unsigned char* at = der.data();
  i2d_X509(cert, &at);
  ses::DerElement whole, tbs, algorithm, bits;
  ses::DerError error;
  ses::Bytes signature;
  if (!ses::DerReadSingle(ses::Bytes{der.data(), der.size()}, whole, error)) return false;
  ses::DerReader fields = ses::DerReader::Children(whole);
  // A certificate is a SEQUENCE of the signed body, the algorithm and the signature bits. The
  // signature covers the body with its own tag and length, hence tbs.whole. The null ID selects
  // the check without a user ID.
  return fields.NextIs(ses::der_tag::kSequence, tbs) &&
         fields.NextIs(ses::der_tag::kSequence, algorithm) &&
         fields.NextIs(ses::der_tag::kBitString, bits) && ses::DerToBitString(bits, signature) &&
         SIGN_VerifySm2Key(key, tbs.whole.data, tbs.whole.size, signature, nullptr);
}

// Tries the certificate's own key on its signature, first OpenSSL's way and then as SM2 without a
// user ID. An unreadable key fails both.
bool OwnSignatureHolds(X509* cert) {
  EVP_PKEY* key = X509_get0_pubkey(cert);
  return (key && X509_verify(cert, key) == 1) || SignedWithoutId(cert, cert);
}

// Same names with no other issuer named, or an authority key identifier
// that is its own: the certificate says it signed itself. An edited name
// breaks the first sign but not the second.
bool ClaimsSelfSigned(X509* cert) {
  const ASN1_OCTET_STRING* own = X509_get0_subject_key_id(cert);
  const ASN1_OCTET_STRING* authority = X509_get0_authority_key_id(cert);
  if (own && authority && ASN1_OCTET_STRING_cmp(own, authority) == 0) return true;
  return X509_NAME_cmp(X509_get_subject_name(cert), X509_get_issuer_name(cert)) == 0 &&
         (!authority || (own && ASN1_OCTET_STRING_cmp(own, authority) == 0));
}

// OpenSSL calls this for passed steps too, with `ok` set; only failures are recorded. Returning 1
// overrides the failure, so the collector, not OpenSSL's verdict, holds what went wrong.
int OnVerifyError(int ok, X509_STORE_CTX* ctx) {
  if (ok) return 1;
  Collector* collector = static_cast<Collector*>(X509_STORE_CTX_get_app_data(ctx));
  const int code = X509_STORE_CTX_get_error(ctx);
  const int depth = X509_STORE_CTX_get_error_depth(ctx);
  X509* cert = X509_STORE_CTX_get_current_cert(ctx);
  if (code == X509_V_ERR_CERT_SIGNATURE_FAILURE && cert) {
    STACK_OF(X509)* chain = X509_STORE_CTX_get0_chain(ctx);
    const int count = chain ? sk_X509_num(chain) : 0;
    // The issuer sits one place higher in the chain; the top is checked against itself. In a chain
    // of 3, depth 1 takes the certificate at 2, while depth 2 gives 3 < 3, which is false, and
    // falls back to `cert`.
    X509* issuer = depth + 1 < count ? sk_X509_value(chain, depth + 1) : cert;
    if (SignedWithoutId(cert, issuer)) return 1;
  }
  collector->errors.push_back(VerifyError{code, depth, cert});
  return 1;  // go on, so that every problem of the chain is seen
}

// Names a certificate for the details: the caller's role text for the leaf, "the issuing
// certificate" for anything above it, and "?" as subject when OpenSSL reported no certificate.
std::string Role(const SIGN_ChainRequest& request, int depth, X509* cert) {
  const std::string subject = cert ? SubjectOf(cert) : std::string("?");
  if (depth == 0) return request.role + " (" + subject + ")";
  return "the issuing certificate " + subject;
}

// Keeps one problem for a name; a later one with the same name is dropped together with its
// details. Two expired certificates in a chain thus give one "expired at signing time", worded for
// the one reported first.
void AddProblem(SIGN_ChainResult& result, const std::string& name, const std::string& details) {
  for (const SIGN_Problem& problem : result.problems) {
    if (problem.name == name) return;
  }
  result.problems.push_back(SIGN_Problem{name, details});
}

// Maps an OpenSSL error code to a problem name and details. Several codes share a name, so one
// missing issuer that OpenSSL reports under two codes still yields a single "unknown issuer".
void Describe(const VerifyError& error, const SIGN_ChainRequest& request, SIGN_ChainResult& result) {
  const std::string who = Role(request, error.depth, error.cert);
  const std::string at = SIGN_SecondsText(request.at);
  switch (error.code) {
    case X509_V_ERR_CERT_SIGNATURE_FAILURE:
    case X509_V_ERR_UNABLE_TO_DECRYPT_CERT_SIGNATURE:
    case X509_V_ERR_UNABLE_TO_DECODE_ISSUER_PUBLIC_KEY:
      AddProblem(result, "bad certificate signature",
                 "the signature on " + who + " does not verify with its issuer's key");
      return;
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
      AddProblem(result, "unknown issuer", who + " is self-signed and not a given trust anchor");
      return;
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
    case X509_V_ERR_CERT_UNTRUSTED:
      AddProblem(result, "unknown issuer",
                 "no given trust anchor issued " + who +
                     (error.cert ? ", issued by " + IssuerOf(error.cert) : std::string()));
      return;
    case X509_V_ERR_CERT_HAS_EXPIRED:
      // With no certificate there is no date to quote, so the general wording after the switch is
      // used.
      if (!error.cert) break;
      AddProblem(result, "expired at signing time",
                 who + " expired " + SIGN_TimeText(X509_get0_notAfter(error.cert)) +
                     "; signed " + at);
      return;
    case X509_V_ERR_CERT_NOT_YET_VALID:
      if (!error.cert) break;
      AddProblem(result, "not yet valid at signing time",
                 who + " is valid from " + SIGN_TimeText(X509_get0_notBefore(error.cert)) +
                     "; signed " + at);
      return;
    case X509_V_ERR_INVALID_CA:
    case X509_V_ERR_KEYUSAGE_NO_CERTSIGN:
    case X509_V_ERR_INVALID_PURPOSE:
      AddProblem(result, "wrong key usage", who + " may not issue certificates");
      return;
    default:
      break;
  }
  AddProblem(result, "bad certificate", who + ": " + X509_verify_cert_error_string(error.code));
}

// Checks the leaf only; the right of the certificates above it to issue is judged by OpenSSL and
// worded in Describe.
void CheckKeyUsage(X509* leaf, const SIGN_ChainRequest& request, SIGN_ChainResult& result) {
  const std::string who = request.role + " (" + SubjectOf(leaf) + ")";
  if (request.purpose == SIGN_KeyPurpose::kTimestamping) {
    if (X509_check_purpose(leaf, X509_PURPOSE_TIMESTAMP_SIGN, 0) != 1) {
      AddProblem(result, "wrong key usage",
                 who + " lacks the timestamping key purpose (critical extended key usage)");
    }
    return;
  }
  // No key usage extension allows every use.
  const std::uint32_t usage = X509_get_key_usage(leaf);
  // X509_get_key_usage gives UINT32_MAX when the extension is absent. Otherwise one of the two
  // signing bits is enough.
  if (usage != UINT32_MAX && !(usage & (KU_DIGITAL_SIGNATURE | KU_NON_REPUDIATION))) {
    AddProblem(result, "wrong key usage",
               who + " is not for signing (key usage lacks digitalSignature and nonRepudiation)");
  }
}

// A list from an SM2 authority may be signed with or without the user ID.
bool CrlSignedBy(const SIGN_Crl& entry, X509* issuer) {
  EVP_PKEY* key = X509_get0_pubkey(issuer);
  if (!key) return false;
  // Other algorithms involve no user ID, so OpenSSL's own check settles them.
  if (X509_CRL_get_signature_nid(entry.crl.get()) != NID_SM2_with_SM3) {
    return X509_CRL_verify(entry.crl.get(), key) == 1;
  }
  ses::DerElement whole, tbs, algorithm, bits;
  ses::DerError error;
  ses::Bytes signature;
  if (!ses::DerReadSingle(ses::Bytes{entry.der.data(), entry.der.size()}, whole, error)) {
    return false;
  }
  ses::DerReader fields = ses::DerReader::Children(whole);
  if (!fields.NextIs(ses::der_tag::kSequence, tbs) ||
      !fields.NextIs(ses::der_tag::kSequence, algorithm) ||
      !fields.NextIs(ses::der_tag::kBitString, bits) || !ses::DerToBitString(bits, signature)) {
    return false;
  }
  // The standard ID is tried first, then none; either one makes the list usable.
  return SIGN_VerifySm2Key(key, tbs.whole.data, tbs.whole.size, signature, kSignSm2Id) ||
         SIGN_VerifySm2Key(key, tbs.whole.data, tbs.whole.size, signature, nullptr);
}

// Looks up each certificate that has an issuer in the chain in the store's lists from that issuer.
// A list counts only after its signature verifies with the issuer's key, since a matching name
// alone proves nothing.
void CheckRevocation(const OFD_TrustStore::Impl& store, STACK_OF(X509)* chain,
                     const SIGN_ChainRequest& request, SIGN_ChainResult& result) {
  const int count = sk_X509_num(chain);
  for (int i = 0; i < count; ++i) {
    X509* cert = sk_X509_value(chain, i);
    if (i + 1 >= count) break;  // the top has no issuer here to have listed it
    X509* issuer = sk_X509_value(chain, i + 1);
    for (const SIGN_Crl& entry : store.crls) {
      if (X509_NAME_cmp(X509_CRL_get_issuer(entry.crl.get()), X509_get_subject_name(issuer)) != 0) {
        continue;
      }
      if (!CrlSignedBy(entry, issuer)) {
        result.warnings.push_back("a given revocation list of " + SubjectOf(issuer) +
                                  " does not verify with its key and was not used");
        continue;
      }
      X509_REVOKED* revoked = nullptr;
      // The lookup returns 1 for a revoked serial, 0 for one not listed and 2 for an entry that
      // lifts an earlier hold; the last two are passed over.
      if (X509_CRL_get0_by_serial(entry.crl.get(), &revoked, X509_get0_serialNumber(cert)) != 1 ||
          !revoked) {
        continue;
      }
      const ASN1_TIME* when = X509_REVOKED_get0_revocationDate(revoked);
      std::int64_t seconds = 0;
      const std::string who = Role(request, i, cert);
      // Only a checked timestamp proves the signature came before the revocation.
      if (request.timeProven && SIGN_TimeSeconds(when, seconds) && request.at < seconds) {
        result.warnings.push_back(who + " was revoked " + SIGN_TimeText(when) +
                                  ", after the timestamp");
        continue;
      }
      AddProblem(result, "revoked",
                 who + " was revoked " + SIGN_TimeText(when) + " (a list of " +
                     SubjectOf(issuer) + ")");
    }
  }
}

// X509_cmp_current_time is negative for a time that has passed, positive for one to come and 0 on
// error, so an unreadable date makes the certificate not valid.
bool ValidNow(X509* cert) {
  return X509_cmp_current_time(X509_get0_notBefore(cert)) < 0 &&
         X509_cmp_current_time(X509_get0_notAfter(cert)) > 0;
}

// The certificate encoded as DER, empty when encoding fails.
std::vector<unsigned char> DerOf(X509* cert) {
  std::vector<unsigned char> der;
  const int size = i2d_X509(cert, nullptr);
  if (size <= 0) return der;
  der.resize(static_cast<std::size_t>(size));
  unsigned char* at = der.data();
  i2d_X509(cert, &at);
  return der;
}

// OpenSSL takes a chain's top for an anchor when it matches one by name
// and fingerprint; a certificate whose key cannot be read slips through
// that, so the top must be an anchor byte for byte.
bool IsGivenAnchor(const OFD_TrustStore::Impl& store, X509* cert) {
  const std::vector<unsigned char> der = DerOf(cert);
  for (const SIGN_Owned<X509>& anchor : store.anchors) {
    // The emptiness test keeps two failed encodings from counting as equal.
    if (!der.empty() && DerOf(anchor.get()) == der) return true;
  }
  return false;
}

SIGN_Owned<STACK_OF(X509)> NewStack() { return SIGN_Owned<STACK_OF(X509)>(sk_X509_new_null()); }

// Adds `cert` to the stack with a reference of its own, because the stack's deleter frees its
// elements as well. If the push fails, that reference is given back.
bool PushShared(STACK_OF(X509)* stack, X509* cert) {
  if (!cert || X509_up_ref(cert) != 1) return false;
  if (sk_X509_push(stack, cert) > 0) return true;
  X509_free(cert);
  return false;
}

}  // namespace

SIGN_ChainResult SIGN_CheckChain(const OFD_TrustStore::Impl* store,
                                 const SIGN_ChainRequest& request) {
  SIGN_ChainResult result;
  SIGN_Owned<X509> leaf = ParseOne(request.leaf);
  if (!leaf) return result;
  result.readable = true;
  SIGN_Owned<STACK_OF(X509)> untrusted = NewStack();
  SIGN_Owned<X509_STORE> anchors(X509_STORE_new());
  // The context borrows the store, the leaf and the untrusted stack. Being declared after them, it
  // is destroyed before them; keep that order.
  SIGN_Owned<X509_STORE_CTX> ctx(X509_STORE_CTX_new());
  if (!untrusted || !anchors || !ctx) {
    AddProblem(result, "bad certificate", "out of memory");
    return result;
  }
  // Certificates that came with the signature but do not parse are skipped; a gap they leave shows
  // up as a missing issuer.
  for (const ses::Bytes& der : request.untrusted) {
    SIGN_Owned<X509> cert = ParseOne(der);
    if (cert) PushShared(untrusted.get(), cert.get());
  }
  if (store) {
    // Intermediates join the untrusted certificates: they can link a chain but not end it. Only
    // the anchors go into the store that OpenSSL trusts.
    for (const SIGN_Owned<X509>& cert : store->intermediates) PushShared(untrusted.get(), cert.get());
    for (const SIGN_Owned<X509>& cert : store->anchors) X509_STORE_add_cert(anchors.get(), cert.get());
  }
  Collector collector;
  if (X509_STORE_CTX_init(ctx.get(), anchors.get(), leaf.get(), untrusted.get()) != 1) {
    AddProblem(result, "bad certificate", "out of memory");
    return result;
  }
  // The first flag lets an anchor that is not self-signed end a chain; the second has the
  // signature of a self-signed top checked too, which OpenSSL otherwise leaves out.
  X509_STORE_CTX_set_flags(ctx.get(), X509_V_FLAG_PARTIAL_CHAIN | X509_V_FLAG_CHECK_SS_SIGNATURE);
  // Validity is judged at the requested time instead of the clock's; ValidNow covers the present
  // separately.
  X509_STORE_CTX_set_time(ctx.get(), 0, static_cast<time_t>(request.at));
  X509_STORE_CTX_set_verify_cb(ctx.get(), OnVerifyError);
  X509_STORE_CTX_set_app_data(ctx.get(), &collector);
  X509_verify_cert(ctx.get());

  SIGN_Owned<STACK_OF(X509)> chain(X509_STORE_CTX_get1_chain(ctx.get()));
  const int count = chain ? sk_X509_num(chain.get()) : 0;
  // Certificates taken from the anchors' store are not counted as untrusted. Leaf, intermediate
  // and anchor give 3 > 2, so anchored; a leaf and an intermediate alone give 2 > 2, so not.
  result.anchored = count > X509_STORE_CTX_get_num_untrusted(ctx.get());
  if (result.anchored && !(store && IsGivenAnchor(*store, sk_X509_value(chain.get(), count - 1)))) {
    result.anchored = false;
    AddProblem(result, "bad certificate",
               Role(request, count - 1, sk_X509_value(chain.get(), count - 1)) +
                   " resembles a given anchor but is not one");
  }
  if (!X509_get0_pubkey(leaf.get())) {
    AddProblem(result, "bad certificate", Role(request, 0, leaf.get()) + ": its key cannot be read");
  }
  // The leaf stands for itself when no chain could be built at all.
  if (count == 0) result.subjects.push_back(SubjectOf(leaf.get()));
  for (int i = 0; i < count; ++i) {
    X509* cert = sk_X509_value(chain.get(), i);
    result.subjects.push_back(SubjectOf(cert));
    // An anchor was matched byte for byte with a given one, so its self-signature needs no proof
    // here.
    const bool isAnchor = result.anchored && i == count - 1;
    if (!isAnchor && ClaimsSelfSigned(cert) && !OwnSignatureHolds(cert)) {
      AddProblem(result, "bad certificate signature",
                 "the signature on " + Role(request, i, cert) +
                     ", which says it signed itself, does not verify: it was changed");
    }
    result.validNow = result.validNow && ValidNow(cert);
  }
  if (count == 0 && ClaimsSelfSigned(leaf.get()) && !OwnSignatureHolds(leaf.get())) {
    AddProblem(result, "bad certificate signature",
               "the signature on " + Role(request, 0, leaf.get()) +
                   ", which says it signed itself, does not verify: it was changed");
  }
  // Runs after the self-signature checks, so their more exact "bad certificate signature" text is
  // the one kept. It also has to run while `ctx` is alive, because the collected certificates are
  // borrowed from its chain.
  for (const VerifyError& error : collector.errors) Describe(error, request, result);
  CheckKeyUsage(leaf.get(), request, result);
  if (store && chain) CheckRevocation(*store, chain.get(), request, result);
  // Attempts that failed on the way leave entries in the thread's OpenSSL error queue, where later
  // OpenSSL calls could mistake them for their own.
  ERR_clear_error();
  return result;
}
