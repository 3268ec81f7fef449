// Seals, signed values and signedData built field by field, and what is
// not one of them.
#include "ses/ses_model.h"

#include <gtest/gtest.h>

#include "der_build.h"
#include "test_seals.h"

namespace {

using dertest::Der;
using ses::Bytes;

// Points into the Der without owning it. Where a temporary is passed, as in the comparisons below,
// it lives until the end of that expression.
Bytes View(const Der& der) { return Bytes{der.data(), der.size()}; }

// Where `part` sits inside `whole`, which must hold it exactly once.
bool Contains(const Der& whole, const Der& part) {
  // Compares bytes, not addresses, and is satisfied by the first copy it finds.
  return std::search(whole.begin(), whole.end(), part.begin(), part.end()) != whole.end();
}

// One spec drives both sides: it builds the seal and supplies the expected values, so a change to
// the spec's defaults has to be matched by the literals here.
TEST(SesSeal, BothLayoutsExposeTheirFields) {
  for (bool layout2014 : {true, false}) {
    SCOPED_TRACE(layout2014 ? "2014" : "2020");
    dertest::SealSpec spec;
    spec.layout2014 = layout2014;
    // Set so that each layout is tested with a version of its own. The parser must hand back this
    // number as stored.
    spec.version = layout2014 ? 1 : 4;
    Der der = dertest::Seal(spec);
    ses::SesObject object = ses::ParseSesObject(View(der));
    ASSERT_EQ(object.kind, ses::SesKind::kSeal) << object.reason;
    const ses::SesSeal& seal = object.seal;
    EXPECT_EQ(seal.layout, layout2014 ? ses::SesLayout::k2014 : ses::SesLayout::k2020);
    EXPECT_EQ(seal.element.whole, View(der));
    // SealInfo is built a second time from the same spec. Equality means that the parser's span
    // covers the whole element, header included, and nothing around it.
    EXPECT_EQ(seal.sealInfo.whole, View(dertest::SealInfo(spec)));
    EXPECT_EQ(seal.header.id, "ES");
    EXPECT_EQ(seal.header.version, spec.version);
    EXPECT_EQ(seal.header.vid, "VID");
    EXPECT_EQ(seal.esID, "ES-0001");
    EXPECT_EQ(seal.property.name, "Test seal");
    EXPECT_EQ(seal.property.certListType, layout2014 ? -1 : 1);
    ASSERT_EQ(seal.property.certificates.size(), 1u);
    EXPECT_EQ(seal.property.certificates[0], View(dertest::Certificate("LIST-CERT")));
    // The time is kept as the text found in the file, so the 2014 layout shows a two-digit year
    // from a UTCTime and the 2020 layout four digits from a GeneralizedTime.
    EXPECT_EQ(seal.property.validEndText, layout2014 ? "220422021807Z" : "20220422021807Z");
    EXPECT_TRUE(seal.property.validEnd.Is(layout2014 ? ses::der_tag::kUtcTime
                                                     : ses::der_tag::kGeneralizedTime));
    EXPECT_EQ(seal.picture.type, "png");
    EXPECT_EQ(seal.picture.data.ToString(), spec.pictureData);
    EXPECT_EQ(seal.picture.widthMm, 40);
    EXPECT_EQ(seal.picture.heightMm, 30);
    EXPECT_EQ(seal.makerCertificate, View(dertest::Certificate("MAKER-CERT")));
    EXPECT_EQ(seal.makerAlgorithm, ses::oid::kSm2WithSm3);
    EXPECT_EQ(seal.makerSignature.ToString(), std::string(64, '\x44'));
    // Only the 2014 layout has this part. For 2020 it must stay an absent element, as the
    // timestamp does for both because the spec did not ask for one.
    EXPECT_EQ(seal.signInfo.present(), layout2014);
    EXPECT_FALSE(seal.timestamp.present());
  }
}

// Each row pairs a layout with a version that does not suit it, even 99 and -3. The shape alone
// must settle the layout, and the odd number must neither cause a refusal nor be corrected.
TEST(SesSeal, TheStructureDecidesTheLayoutNotTheVersion) {
  struct Case {
    bool layout2014;
    int version;
  } cases[] = {{true, 4}, {false, 1}, {true, 99}, {false, -3}};
  for (const Case& c : cases) {
    dertest::SealSpec spec;
    spec.layout2014 = c.layout2014;
    spec.version = c.version;
    Der der = dertest::Seal(spec);
    ses::SesObject object = ses::ParseSesObject(View(der));
    ASSERT_EQ(object.kind, ses::SesKind::kSeal) << object.reason;
    EXPECT_EQ(object.seal.layout, c.layout2014 ? ses::SesLayout::k2014 : ses::SesLayout::k2020);
    EXPECT_EQ(object.seal.header.version, c.version);
  }
}

// Absent and empty both give a count of 0, so only hasExtDatas tells them apart. The check runs
// for both layouts.
TEST(SesSeal, ExtDatasAbsentEmptyOrFilled) {
  struct Case {
    dertest::ExtDatas kind;
    bool has;
    std::size_t count;
  } cases[] = {{dertest::ExtDatas::kAbsent, false, 0},
               {dertest::ExtDatas::kEmpty, true, 0},
               {dertest::ExtDatas::kFilled, true, 2}};
  for (bool layout2014 : {true, false}) {
    for (const Case& c : cases) {
      dertest::SealSpec spec;
      spec.layout2014 = layout2014;
      spec.extDatas = c.kind;
      Der der = dertest::Seal(spec);
      ses::SesObject object = ses::ParseSesObject(View(der));
      ASSERT_EQ(object.kind, ses::SesKind::kSeal) << object.reason;
      EXPECT_EQ(object.seal.hasExtDatas, c.has);
      // Has to stop the test on a mismatch, because the entries are indexed right after it.
      ASSERT_EQ(object.seal.extDatas.size(), c.count);
      if (c.count) {
        EXPECT_EQ(object.seal.extDatas[0].oid, "1.2.3.4");
        // The first entry states its critical flag. The second omits it and must fall back to
        // false.
        EXPECT_TRUE(object.seal.extDatas[0].critical);
        EXPECT_EQ(object.seal.extDatas[0].value.ToString(), "first");
        EXPECT_FALSE(object.seal.extDatas[1].critical);  // BOOLEAN left out
        EXPECT_EQ(object.seal.extDatas[1].value.ToString(), "second");
      }
    }
  }
}

TEST(SesSeal, TimestampOf2020) {
  dertest::SealSpec spec;
  spec.timestamp = true;
  Der der = dertest::Seal(spec);
  ses::SesObject object = ses::ParseSesObject(View(der));
  ASSERT_EQ(object.kind, ses::SesKind::kSeal) << object.reason;
  // The timestamp is recognised by its context tag [0], which is how an optional last field can be
  // told from the others.
  EXPECT_TRUE(object.seal.timestamp.IsContext(0));
}

// What the maker signed depends on the layout. For 2020 it is the SealInfo element alone; for 2014
// it is a new SEQUENCE of SealInfo, the maker certificate as an OCTET STRING, and the algorithm
// identifier.
TEST(SesSeal, MakerSignedBytesFollowTheLayout) {
  dertest::SealSpec spec;
  Der info = dertest::SealInfo(spec);
  Der der2020 = dertest::Seal(spec);
  ses::SesObject seal2020 = ses::ParseSesObject(View(der2020));
  ASSERT_EQ(seal2020.kind, ses::SesKind::kSeal);
  // der2020 must still be alive here, because the seal's fields are spans into it.
  EXPECT_EQ(ses::MakerSignedBytes(seal2020.seal), info);

  spec.layout2014 = true;
  // Rebuilt because the layout flag changes the content of SealInfo itself. The bytes from the
  // 2020 half would not match.
  info = dertest::SealInfo(spec);
  Der der2014 = dertest::Seal(spec);
  ses::SesObject seal2014 = ses::ParseSesObject(View(der2014));
  ASSERT_EQ(seal2014.kind, ses::SesKind::kSeal);
  // These bytes do not lie in the file in this form, so the function has to assemble them. The
  // expected value is put together independently with the test builders.
  Der expected = dertest::Seq({info, dertest::Octets(dertest::Certificate("MAKER-CERT")),
                               dertest::Oid("1.2.156.10197.1.501")});
  EXPECT_EQ(ses::MakerSignedBytes(seal2014.seal), expected);
}

TEST(SesSignature, BothLayoutsExposeTheirFields) {
  for (bool layout2014 : {true, false}) {
    SCOPED_TRACE(layout2014 ? "2014" : "2020");
    dertest::SignatureSpec spec;
    spec.layout2014 = layout2014;
    // The signature and the seal inside it have separate layout flags. Both must be set, since the
    // test expects the two to agree.
    spec.seal.layout2014 = layout2014;
    spec.version = layout2014 ? 2 : 4;
    Der der = dertest::Signature(spec);
    ses::SesObject object = ses::ParseSesObject(View(der));
    ASSERT_EQ(object.kind, ses::SesKind::kSignature) << object.reason;
    const ses::SesSignature& signature = object.signature;
    EXPECT_EQ(signature.layout, layout2014 ? ses::SesLayout::k2014 : ses::SesLayout::k2020);
    EXPECT_EQ(signature.version, spec.version);
    EXPECT_EQ(signature.toSign.whole, View(dertest::ToSign(spec)));
    // The embedded seal must match a seal built on its own from the same spec, so embedding
    // changes none of its bytes.
    EXPECT_EQ(signature.seal.element.whole, View(dertest::Seal(spec.seal)));
    EXPECT_EQ(signature.seal.layout, signature.layout);
    // Kept as the text each layout stores, with no conversion to a common form.
    EXPECT_EQ(signature.timeInfo, layout2014 ? "2020-10-12 11:14:03" : "20201012111403Z");
    EXPECT_EQ(signature.dataHash.ToString(), spec.dataHash);
    EXPECT_EQ(signature.propertyInfo, "/Doc_0/Signs/Sign_0/Signature.xml");
    EXPECT_EQ(signature.signerCertificate, View(dertest::Certificate("SIGNER-CERT")));
    EXPECT_EQ(signature.algorithm, ses::oid::kSm2WithSm3);
    EXPECT_EQ(signature.signature.ToString(), spec.signature);
    // The spans lie in the caller's buffer.
    EXPECT_GE(signature.dataHash.data, der.data());
    // Together with the check above, this shows that the digest is a view into the input and not a
    // copy, so the input must outlive the parsed object.
    EXPECT_LE(signature.dataHash.end(), der.data() + der.size());
    // The seal lies within the part that is signed, so a signature over that part covers the seal
    // as well.
    EXPECT_TRUE(
        Contains(signature.toSign.whole.ToVector(), signature.seal.element.whole.ToVector()));
  }
}

// Asks for both optional parts at once, so the parser has to tell the extension list from the
// timestamp and not take one for the other.
TEST(SesSignature, OptionalPartsOf2020) {
  dertest::SignatureSpec spec;
  spec.extDatas = true;
  spec.timestamp = true;
  Der der = dertest::Signature(spec);
  ses::SesObject object = ses::ParseSesObject(View(der));
  ASSERT_EQ(object.kind, ses::SesKind::kSignature) << object.reason;
  EXPECT_TRUE(object.signature.hasExtDatas);
  EXPECT_EQ(object.signature.extDatas.size(), 2u);
  EXPECT_TRUE(object.signature.timestamp.IsContext(0));
}

// Runs all four combinations, since signed attributes and embedded content are independent of each
// other. Together they decide which bytes the signature covers, as the end of the loop checks.
TEST(Pkcs7SignedData, WithAndWithoutSignedAttrsDetachedOrNot) {
  for (bool attrs : {true, false}) {
    for (bool content : {true, false}) {
      SCOPED_TRACE(std::string(attrs ? "signedAttrs" : "no signedAttrs") +
                   (content ? ", content" : ", detached"));
      dertest::Pkcs7Spec spec;
      spec.signedAttrs = attrs;
      spec.content = content;
      Der der = dertest::Pkcs7(spec);
      ses::SesObject object = ses::ParseSesObject(View(der));
      ASSERT_EQ(object.kind, ses::SesKind::kPkcs7) << object.reason;
      const ses::Pkcs7SignedData& data = object.pkcs7;
      EXPECT_EQ(data.contentType, ses::oid::kGmSignedData);
      EXPECT_EQ(data.encapsulatedType, ses::oid::kGmData);
      ASSERT_EQ(data.digestAlgorithms.size(), 1u);
      EXPECT_EQ(data.digestAlgorithms[0], ses::oid::kSm3);
      // The flag is what separates detached data from embedded content, so the content is compared
      // only where the spec put some in.
      EXPECT_EQ(data.hasContent, content);
      if (content) {
        EXPECT_EQ(data.content.ToString(), spec.contentBytes);
      }
      ASSERT_EQ(data.certificates.size(), 2u);
      EXPECT_EQ(data.certificates[0], View(dertest::Certificate("SIGNER")));
      ASSERT_EQ(data.signers.size(), 1u);
      const ses::Pkcs7SignerInfo& signer = data.signers[0];
      EXPECT_EQ(signer.digestAlgorithm, ses::oid::kSm3);
      EXPECT_EQ(signer.signatureAlgorithm, ses::oid::kSm2);
      EXPECT_EQ(signer.signature.ToString(), "SIG");
      std::int64_t serial = 0;
      // The serial number stays a raw element, because serials may exceed 64 bits. This one is
      // small enough to decode.
      EXPECT_TRUE(ses::DerToInt64(signer.serialNumber, serial));
      EXPECT_EQ(serial, 0x1234);
      EXPECT_EQ(signer.hasSignedAttrs, attrs);
      // The message digest is itself one of the signed attributes, so the two flags rise and fall
      // together.
      EXPECT_EQ(signer.hasMessageDigest, attrs);
      if (attrs) {
        EXPECT_EQ(signer.messageDigest.ToString(), spec.digest);
        EXPECT_EQ(signer.attributes.size(), 3u);
        EXPECT_TRUE(signer.signingTime.Is(ses::der_tag::kUtcTime));
        // With attributes present, the signature covers them and not the content. CMS has them
        // signed as a SET OF with tag 0x31, although they are stored under the context tag [0].
        EXPECT_EQ(ses::Pkcs7SignedBytes(data, signer), dertest::SignedAttrs(spec));
        // Read after the call above, so it also shows that building the signed bytes did not alter
        // the caller's buffer.
        EXPECT_EQ(signer.signedAttrs.whole.data[0], 0xA0);  // the stored bytes stay
      } else {
        // Without attributes the signature covers the content bytes directly. For detached data
        // there are none here, and the result is empty.
        EXPECT_EQ(ses::Pkcs7SignedBytes(data, signer),
                  content ? dertest::Text(spec.contentBytes) : Der());
      }
    }
  }
}

// Starts from valid objects and spoils one thing at a time, next to input of quite another kind.
// All of it must end as kUnknown, not as a partly filled result.
TEST(SesObject, AnythingElseIsUnknownWithAReason) {
  dertest::SealSpec sealSpec;
  Der seal = dertest::Seal(sealSpec);
  // The outer length still claims the byte that was cut off.
  Der truncated(seal.begin(), seal.end() - 1);
  // The seal itself is complete. The single byte after it must be enough for a refusal.
  Der trailing = dertest::Cat({seal, {0x00}});
  dertest::SignatureSpec signatureSpec;
  Der signature = dertest::Signature(signatureSpec);
  // Has the four outer fields of a 2020 seal, but SealInfo ends after an empty property, where the
  // picture should follow.
  Der sealWithoutPicture = dertest::Seq(
      {dertest::Seq({dertest::Seq({dertest::Ia5("ES"), dertest::Int(4), dertest::Ia5("V")}),
                     dertest::Ia5("id"), dertest::Seq({})}),
       dertest::Octets(std::string("c")), dertest::Oid("1.2.3"), dertest::Bits(std::string("s"))});
  // Replacing one byte keeps the lengths valid, so the structure stays readable and only the
  // header's identifier is wrong.
  Der wrongHeader = seal;
  wrongHeader[std::search(seal.begin(), seal.end(), std::begin("ES"), std::begin("ES") + 2) -
              seal.begin()] = 'X';
  // Has the outer shape of signedData, an identifier followed by [0], so only the identifier can
  // rule it out.
  Der otherContent = dertest::Seq({dertest::Oid("1.2.840.113549.1.7.1"), dertest::Ctx(0, {})});
  // The final SET, which would hold the signers, is empty. The content type is the one for
  // signedData, so the refusal has to come from inside.
  Der noSigner = dertest::Seq(
      {dertest::Oid("1.2.156.10197.6.1.4.2.2"),
       dertest::Ctx(0, {dertest::Seq({dertest::Int(1), dertest::Set({}),
                                      dertest::Seq({dertest::Oid("1.2.156.10197.6.1.4.2.1")}),
                                      dertest::Set({})})})});
  // Adds an INTEGER after the signature, where a 2020 seal may have only a timestamp under [0].
  Der extraField =
      dertest::Seq({dertest::SealInfo(sealSpec), dertest::Octets(std::string("c")),
                    dertest::Oid("1.2.3"), dertest::Bits(std::string("s")), dertest::Int(7)});
  // The raw r||s row looks like DER at first: its bytes are all 0x30, which reads as a SEQUENCE of
  // 48 bytes. That accounts for 50 of the 64 bytes and leaves 14 behind it.
  struct Case {
    const char* what;
    Der bytes;
  } cases[] = {
      {"text", dertest::Text("<?xml version=\"1.0\"?><Signature/>")},
      {"nothing", {}},
      {"a bare signature", dertest::Bits(std::string(64, 'x'))},
      {"a raw r||s", dertest::Text(std::string(64, '\x30'))},
      {"an empty SEQUENCE", dertest::Seq({})},
      {"a SEQUENCE of integers", dertest::Seq({dertest::Int(1), dertest::Int(2)})},
      {"a truncated seal", truncated},
      {"a seal with a byte after it", trailing},
      {"a seal lacking its picture", sealWithoutPicture},
      {"a header that is not ES", wrongHeader},
      {"a seal with an extra field", extraField},
      {"a ContentInfo of plain data", otherContent},
      {"signedData without signers", noSigner},
      {"a signature cut short", Der(signature.begin(), signature.begin() + signature.size() / 2)},
  };
  for (const Case& c : cases) {
    ses::SesObject object = ses::ParseSesObject(View(c.bytes));
    EXPECT_EQ(object.kind, ses::SesKind::kUnknown) << c.what;
    // A refusal must explain itself, since the other tests print this reason when a parse fails.
    EXPECT_FALSE(object.reason.empty()) << c.what;
    // No seal may be offered from an unknown object, even where a large part of one was present,
    // as in the truncated seal.
    EXPECT_EQ(object.AnySeal(), nullptr) << c.what;
  }
}

TEST(SesObject, EveryTruncationOfASignatureIsRefused) {
  // The structure is read field by field; no prefix may pass as complete.
  dertest::SignatureSpec spec;
  // Sets both flags, so the outer signature and its seal share the 2014 layout.
  spec.layout2014 = spec.seal.layout2014 = true;
  Der der = dertest::Signature(spec);
  // Runs from the empty input up to one byte short of the whole. The full length is left out
  // because it is the one that parses.
  for (std::size_t size = 0; size < der.size(); ++size) {
    // Shortens only the view. The buffer keeps its full size, so a parser that trusted the inner
    // lengths over the given size would still find the missing bytes and wrongly succeed.
    ses::SesObject object = ses::ParseSesObject(Bytes{der.data(), size});
    ASSERT_EQ(object.kind, ses::SesKind::kUnknown) << size;
  }
}

}  // namespace
