/*
 * Wraps an OpenSSL certificate and verifies SM2 signatures made with SM3. SIGN_Certificate::Parse
 * accepts exactly one DER certificate, and the accessors turn its names, serial and times into
 * text or seconds, with an empty string or false when a value cannot be had. VerifySm2 checks the
 * kind of key and hands over to SIGN_VerifySm2Key, which rewrites the signature in standard DER
 * and lets OpenSSL compute the digest with the ID. Sm2Z computes the key's Z value by itself, from
 * the same ID.
 */
#include "sign/sign_certificate.h"

#include <openssl/asn1.h>
#include <openssl/core_names.h>
#include <openssl/obj_mac.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "sign/sign_digest.h"

// The default user ID of SM2. It must stay an array: Sm2Z takes its length, 16, by sizeof.
const char kSignSm2Id[] = "1234567812345678";

namespace {

// Bytes in one SM2 coordinate, in r or s, and in an SM3 digest.
constexpr std::size_t kCoordinate = 32;

}  // namespace

std::string SIGN_NameText(const X509_NAME* name) {
  SIGN_Owned<BIO> bio(BIO_new(BIO_s_mem()));
  if (!bio || !name) return std::string();
  // Clearing ESC_MSB leaves characters outside ASCII readable rather than as backslash escapes.
  if (X509_NAME_print_ex(bio.get(), name, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB) < 0) {
    return std::string();
  }
  char* data = nullptr;
  long size = BIO_get_mem_data(bio.get(), &data);
  return size > 0 ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

namespace {

bool TimeOf(const ASN1_TIME* time, std::tm& tm) {
  std::memset(&tm, 0, sizeof tm);
  // ASN1_TIME_to_tm takes null as the current time, so null is turned away first.
  return time && ASN1_TIME_to_tm(time, &tm) == 1;
}

std::string IsoOf(const std::tm& tm) {
  // Room for six numbers of up to 11 characters, six separators and the NUL: 73 bytes at most.
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

std::string IsoText(const ASN1_TIME* time) {
  std::tm tm;
  return TimeOf(time, tm) ? IsoOf(tm) : std::string();
}

bool Seconds(const ASN1_TIME* time, std::int64_t& seconds) {
  std::tm tm;
  if (!TimeOf(time, tm)) return false;
  // timegm reads the fields as UTC; mktime would shift them by the local time zone.
  seconds = static_cast<std::int64_t>(timegm(&tm));
  return true;
}

// Pads on the left to 32 bytes, so 1 becomes 31 zero bytes and 01. A value that does not fit
// fails, and out is then unchanged.
bool AppendFixed(const BIGNUM* value, std::vector<unsigned char>& out) {
  unsigned char buffer[kCoordinate];
  if (!value || BN_bn2binpad(value, buffer, kCoordinate) != static_cast<int>(kCoordinate)) {
    return false;
  }
  out.insert(out.end(), buffer, buffer + kCoordinate);
  return true;
}

// r and s as BIGNUMs from the stored signature value.
bool SignatureNumbers(ses::Bytes signature, SIGN_Owned<BIGNUM>& r, SIGN_Owned<BIGNUM>& s) {
  // Two forms are accepted: a DER SEQUENCE of two INTEGERs, or 64 bare bytes with r in the first
  // 32 and s in the rest. A SEQUENCE that fails a test falls through to the length test of the
  // bare form.
  ses::DerElement sequence;
  ses::DerError error;
  if (ses::DerReadSingle(signature, sequence, error) && sequence.Is(ses::der_tag::kSequence)) {
    ses::DerReader reader = ses::DerReader::Children(sequence);
    ses::DerElement re, se;
    ses::Bytes rb, sb;
    // The limit of 32 applies to the magnitude: a DER INTEGER whose top bit is set carries a
    // leading zero byte and so takes 33.
    if (reader.NextIs(ses::der_tag::kInteger, re) && reader.NextIs(ses::der_tag::kInteger, se) &&
        reader.AtEnd() && ses::DerToUnsignedMagnitude(re, rb) &&
        ses::DerToUnsignedMagnitude(se, sb) && rb.size <= kCoordinate && sb.size <= kCoordinate) {
      r.reset(BN_bin2bn(rb.data, static_cast<int>(rb.size), nullptr));
      s.reset(BN_bin2bn(sb.data, static_cast<int>(sb.size), nullptr));
      return r && s;
    }
  }
  if (signature.size != 2 * kCoordinate) return false;
  r.reset(BN_bin2bn(signature.data, kCoordinate, nullptr));
  s.reset(BN_bin2bn(signature.data + kCoordinate, kCoordinate, nullptr));
  return r && s;
}

// The standard DER form of the signature, which OpenSSL insists on.
bool CanonicalSignature(ses::Bytes signature, std::vector<unsigned char>& der) {
  SIGN_Owned<BIGNUM> r, s;
  if (!SignatureNumbers(signature, r, s)) return false;
  SIGN_Owned<ECDSA_SIG> sig(ECDSA_SIG_new());
  if (!sig || ECDSA_SIG_set0(sig.get(), r.get(), s.get()) != 1) return false;
  // ECDSA_SIG_set0 took both numbers over, so they are let go here; a second owner would free them
  // twice.
  r.release();
  s.release();
  int size = i2d_ECDSA_SIG(sig.get(), nullptr);
  if (size <= 0) return false;
  der.resize(static_cast<std::size_t>(size));
  unsigned char* at = der.data();
  return i2d_ECDSA_SIG(sig.get(), &at) == size;
}

}  // namespace

std::string SIGN_TimeText(const ASN1_TIME* time) { return IsoText(time); }

bool SIGN_TimeSeconds(const ASN1_TIME* time, std::int64_t& seconds) { return Seconds(time, seconds); }

std::string SIGN_SecondsText(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm;
  if (!gmtime_r(&t, &tm)) return std::string();
  return IsoOf(tm);
}

std::unique_ptr<SIGN_Certificate> SIGN_Certificate::Parse(ses::Bytes der) {
  if (der.empty() || der.size > static_cast<std::size_t>(1 << 20)) return nullptr;
  const unsigned char* at = der.data;
  X509* cert = d2i_X509(nullptr, &at, static_cast<long>(der.size));
  if (!cert) return nullptr;
  // d2i_X509 stops at the end of the certificate, so any trailing bytes leave at short of the end
  // and the input is refused.
  if (at != der.data + der.size) {
    X509_free(cert);
    return nullptr;
  }
  return std::unique_ptr<SIGN_Certificate>(new SIGN_Certificate(cert));
}

std::string SIGN_Certificate::Subject() const { return SIGN_NameText(X509_get_subject_name(cert_.get())); }

std::string SIGN_Certificate::Issuer() const { return SIGN_NameText(X509_get_issuer_name(cert_.get())); }

// Gives upper-case hex in whole bytes without separators: 10 becomes "0A".
std::string SIGN_Certificate::Serial() const {
  SIGN_Owned<BIGNUM> serial(ASN1_INTEGER_to_BN(X509_get0_serialNumber(cert_.get()), nullptr));
  if (!serial) return std::string();
  char* hex = BN_bn2hex(serial.get());
  if (!hex) return std::string();
  std::string text(hex);
  OPENSSL_free(hex);
  return text;
}

std::string SIGN_Certificate::NotBefore() const { return IsoText(X509_get0_notBefore(cert_.get())); }

std::string SIGN_Certificate::NotAfter() const { return IsoText(X509_get0_notAfter(cert_.get())); }

bool SIGN_Certificate::NotBeforeSeconds(std::int64_t& seconds) const {
  return Seconds(X509_get0_notBefore(cert_.get()), seconds);
}

bool SIGN_Certificate::NotAfterSeconds(std::int64_t& seconds) const {
  return Seconds(X509_get0_notAfter(cert_.get()), seconds);
}

namespace {

template <typename T, typename Encode>
bool EncodesAs(const T* value, Encode encode, ses::Bytes der) {
  // With out null the encoder allocates the buffer itself, and it is freed below whether or not
  // the bytes match. A null value gives size -1 and so no match.
  unsigned char* out = nullptr;
  const int size = value ? encode(value, &out) : -1;
  const bool same = size > 0 && static_cast<std::size_t>(size) == der.size &&
                    std::memcmp(out, der.data, der.size) == 0;
  OPENSSL_free(out);
  return same;
}

}  // namespace

// Both arguments are full encodings with tag and length, compared byte by byte: serial 5 must come
// as 02 01 05.
bool SIGN_Certificate::IsIssuerAndSerial(ses::Bytes issuer, ses::Bytes serial) const {
  return EncodesAs(X509_get_issuer_name(cert_.get()),
                   [](const X509_NAME* n, unsigned char** out) { return i2d_X509_NAME(n, out); },
                   issuer) &&
         EncodesAs(X509_get0_serialNumber(cert_.get()),
                   [](const ASN1_INTEGER* n, unsigned char** out) { return i2d_ASN1_INTEGER(n, out); },
                   serial);
}

// OpenSSL may present such a key as type SM2 or as EC on the SM2 curve, so both are accepted.
bool SIGN_Certificate::HasSm2Key() const {
  EVP_PKEY* key = X509_get0_pubkey(cert_.get());
  if (!key) return false;
  if (EVP_PKEY_is_a(key, "SM2")) return true;
  char curve[64] = {0};
  std::size_t length = 0;
  return EVP_PKEY_is_a(key, "EC") &&
         EVP_PKEY_get_utf8_string_param(key, OSSL_PKEY_PARAM_GROUP_NAME, curve, sizeof curve,
                                        &length) == 1 &&
         (std::strcmp(curve, "SM2") == 0 || std::strcmp(curve, "sm2") == 0);
}

bool SIGN_Certificate::Sm2Z(std::vector<unsigned char>& z) const {
  EVP_PKEY* key = X509_get0_pubkey(cert_.get());
  if (!key || !HasSm2Key()) return false;
  BIGNUM* xRaw = nullptr;
  BIGNUM* yRaw = nullptr;
  // Each call allocates its number; a failed one leaves the pointer null, which the test below
  // catches.
  EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_EC_PUB_X, &xRaw);
  EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_EC_PUB_Y, &yRaw);
  SIGN_Owned<BIGNUM> x(xRaw), y(yRaw);
  SIGN_Owned<EC_GROUP> group(EC_GROUP_new_by_curve_name(NID_sm2));
  SIGN_Owned<BN_CTX> ctx(BN_CTX_new());
  SIGN_Owned<BIGNUM> p(BN_new()), a(BN_new()), b(BN_new()), gx(BN_new()), gy(BN_new());
  if (!x || !y || !group || !ctx || !p || !a || !b || !gx || !gy ||
      EC_GROUP_get_curve(group.get(), p.get(), a.get(), b.get(), ctx.get()) != 1 ||
      EC_POINT_get_affine_coordinates(group.get(), EC_GROUP_get0_generator(group.get()), gx.get(),
                                      gy.get(), ctx.get()) != 1) {
    return false;
  }
  // Z is SM3 over the ID's length in bits, the ID, a, b, the generator and the public key. 16
  // characters are 128 bits, written as 00 80, and the whole input is 2 + 16 + 6 * 32 = 210 bytes.
  const std::size_t idBits = 8 * (sizeof kSignSm2Id - 1);
  std::vector<unsigned char> input{static_cast<unsigned char>(idBits >> 8),
                                   static_cast<unsigned char>(idBits & 0xFF)};
  input.insert(input.end(), kSignSm2Id, kSignSm2Id + sizeof kSignSm2Id - 1);
  if (!AppendFixed(a.get(), input) || !AppendFixed(b.get(), input) ||
      !AppendFixed(gx.get(), input) || !AppendFixed(gy.get(), input) ||
      !AppendFixed(x.get(), input) || !AppendFixed(y.get(), input)) {
    return false;
  }
  z = SIGN_Sm3(input.data(), input.size());
  return z.size() == kCoordinate;
}

// data is the message itself: OpenSSL puts Z in front when it hashes, so a caller must not add it.
bool SIGN_Certificate::VerifySm2(const unsigned char* data, std::size_t size,
                                 ses::Bytes signature) const {
  return HasSm2Key() &&
         SIGN_VerifySm2Key(X509_get0_pubkey(cert_.get()), data, size, signature, kSignSm2Id);
}

bool SIGN_VerifySm2Key(EVP_PKEY* key, const unsigned char* data, std::size_t size,
                       ses::Bytes signature, const char* id) {
  std::vector<unsigned char> der;
  if (!key || !CanonicalSignature(signature, der)) return false;
  SIGN_Owned<EVP_MD_CTX> ctx(EVP_MD_CTX_new());
  if (!ctx) return false;
  EVP_PKEY_CTX* keyCtx = nullptr;  // owned by ctx
  // OpenSSL 3.0 takes the SM2 ID only on the context the init hands back;
  // without it the ID is empty and every real signature fails.
  if (EVP_DigestVerifyInit_ex(ctx.get(), &keyCtx, "SM3", nullptr, nullptr, key, nullptr) != 1 ||
      !keyCtx ||
      (id && EVP_PKEY_CTX_set1_id(keyCtx, id, static_cast<int>(std::strlen(id))) != 1)) {
    return false;
  }
  // EVP_DigestVerify gives 0 for a mismatch and may give a negative number for an error; both
  // become false.
  return EVP_DigestVerify(ctx.get(), der.data(), der.size(), data, size) == 1;
}
