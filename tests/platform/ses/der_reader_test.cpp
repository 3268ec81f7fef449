// The DER reader on well-formed and hostile headers, depth and values.
#include "ses/der.h"

#include <gtest/gtest.h>

#include "der_build.h"

namespace {

using dertest::Der;
using ses::Bytes;
using ses::DerElement;
using ses::DerError;

// Borrows the bytes without copying, so the Der must outlive whatever is read from the view. A
// temporary is fine only within the same expression.
Bytes View(const Der& der) { return Bytes{der.data(), der.size()}; }

// Each input breaks one rule, and the reader must name that rule. The nine length bytes spell the
// small value 1, so it is their number that is refused, not the size. The tag 81 80 80 80 00 has
// five groups of seven bits and stands for 2 to the power 28, the first number that needs a 29th
// bit.
TEST(DerReader, MalformedHeadersAreRefusedWithTheirReason) {
  struct Case {
    const char* what;
    Der bytes;
    DerError error;
  } cases[] = {
      {"empty", {}, DerError::kTruncated},
      {"identifier only", {0x30}, DerError::kTruncated},
      {"content past the end", {0x04, 0x05, 1, 2}, DerError::kTruncated},
      {"indefinite length", {0x30, 0x80, 0, 0}, DerError::kIndefiniteLength},
      {"reserved length form", {0x04, 0xFF, 0}, DerError::kBadLength},
      {"nine length bytes", {0x04, 0x89, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}, DerError::kBadLength},
      {"length bytes missing", {0x04, 0x82, 0x01}, DerError::kTruncated},
      {"huge length",
       {0x04, 0x88, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
       DerError::kTruncated},
      {"high tag unfinished", {0x1F, 0x81}, DerError::kTruncated},
      {"high tag with leading 0x80", {0x1F, 0x80, 0x01, 0x00}, DerError::kBadTag},
      {"high tag beyond 28 bits", {0x1F, 0x81, 0x80, 0x80, 0x80, 0x00, 0x00}, DerError::kBadTag},
      {"trailing byte", {0x05, 0x00, 0x00}, DerError::kTrailingData},
  };
  for (const Case& c : cases) {
    DerElement element;
    // Reset for each case, so a refusal that sets no error shows up as a mismatch instead of
    // passing on the previous case's value.
    DerError error = DerError::kNone;
    EXPECT_FALSE(ses::DerReadSingle(View(c.bytes), element, error)) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
}

// The identifier 9F combines the context class with the marker for a long tag number. The groups
// 81 00 then give 1 * 128 + 0 = 128, and the last 00 is the length.
TEST(DerReader, LengthFormsAndTagsAreRead) {
  struct Case {
    const char* what;
    Der bytes;
    std::uint32_t tag;
    ses::DerClass tagClass;
    bool constructed;
    std::size_t contentSize;
  } cases[] = {
      {"short form", {0x04, 0x02, 7, 8}, 4, ses::DerClass::kUniversal, false, 2},
      {"long form, one byte", dertest::Octets(Der(200, 1)), 4, ses::DerClass::kUniversal, false,
       200},
      {"long form, two bytes", dertest::Octets(Der(300, 1)), 4, ses::DerClass::kUniversal, false,
       300},
      // Sloppy but unambiguous: kept as stored, since signatures cover it.
      {"non-minimal long form", {0x04, 0x81, 0x01, 9}, 4, ses::DerClass::kUniversal, false, 1},
      {"empty content", {0x05, 0x00}, 5, ses::DerClass::kUniversal, false, 0},
      {"context constructed", {0xA3, 0x00}, 3, ses::DerClass::kContext, true, 0},
      {"high tag number", {0x9F, 0x81, 0x00, 0x00}, 128, ses::DerClass::kContext, false, 0},
  };
  for (const Case& c : cases) {
    DerElement element;
    DerError error = DerError::kNone;
    ASSERT_TRUE(ses::DerReadSingle(View(c.bytes), element, error)) << c.what;
    EXPECT_EQ(element.tagNumber, c.tag) << c.what;
    EXPECT_EQ(element.tagClass, c.tagClass) << c.what;
    EXPECT_EQ(element.constructed, c.constructed) << c.what;
    EXPECT_EQ(element.content.size, c.contentSize) << c.what;
    // The element covers header and content and points at the caller's own first byte, so nothing
    // was copied. Checking the size as well proves that a non-minimal header is kept as it was.
    EXPECT_EQ(element.whole.data, c.bytes.data()) << c.what;
    EXPECT_EQ(element.whole.size, c.bytes.size()) << c.what;
  }
}

TEST(DerReader, ChildrenKeepTheirExactSpansAndStopAtTheParentsEnd) {
  Der a = dertest::Int(5);
  Der b = dertest::Octets(std::string("xyz"));
  Der seq = dertest::Seq({a, b});
  // The parent is 30 08, then 02 01 05, then 04 03 and "xyz". The sibling 02 01 09 follows
  // directly, so a child reader that ran on past the parent would find a valid element there.
  Der buffer = dertest::Cat({seq, dertest::Int(9)});  // a sibling after the parent
  ses::DerReader top(View(buffer));
  DerElement parent;
  ASSERT_TRUE(top.Next(parent));
  ses::DerReader children = ses::DerReader::Children(parent);
  DerElement first, second, none;
  ASSERT_TRUE(children.Next(first));
  ASSERT_TRUE(children.Next(second));
  // Running out of children also returns false, so AtEnd is what tells a normal end from a
  // failure.
  EXPECT_FALSE(children.Next(none));
  EXPECT_TRUE(children.AtEnd());
  EXPECT_EQ(first.whole, View(a));
  EXPECT_EQ(second.whole, View(b));
  EXPECT_EQ(first.depth, 1);
  // The first child starts right after the parent's two header bytes.
  EXPECT_EQ(first.whole.data, buffer.data() + 2);
}

TEST(DerReader, AChildLongerThanItsParentFails) {
  // The SEQUENCE says 3 bytes, its child claims 5 that the buffer has.
  Der buffer = {0x30, 0x03, 0x04, 0x05, 1, 2, 3, 4, 5};
  ses::DerReader top(View(buffer));
  DerElement parent;
  // The parent itself is sound, because its three content bytes 04 05 01 are present. Only the
  // child is wrong: it claims five bytes where the parent leaves one, and the limit must come from
  // the parent, not the buffer.
  ASSERT_TRUE(top.Next(parent));
  ses::DerReader children = ses::DerReader::Children(parent);
  DerElement child;
  EXPECT_FALSE(children.Next(child));
  EXPECT_EQ(children.error(), DerError::kTruncated);
}

TEST(DerReader, PrimitiveOrAbsentParentsHaveNoChildren) {
  // The content is a valid INTEGER on purpose, so only the primitive form of the OCTET STRING
  // keeps Children from finding it.
  Der octets = dertest::Octets(dertest::Int(1));
  DerElement element;
  DerError error;
  ASSERT_TRUE(ses::DerReadSingle(View(octets), element, error));
  DerElement child;
  EXPECT_FALSE(ses::DerReader::Children(element).Next(child));
  // A default element stands for a field that was not there, so callers can ask for its children
  // without checking first.
  EXPECT_FALSE(ses::DerReader::Children(DerElement()).Next(child));
  // The content of an OCTET STRING can still be read as DER on purpose.
  ses::DerReader wrapped = ses::DerReader::Wrapped(element.content, element.depth);
  ASSERT_TRUE(wrapped.Next(child));
  // The depth handed to Wrapped is carried on: the OCTET STRING is at depth 0, so what it wraps is
  // at depth 1.
  EXPECT_EQ(child.depth, 1);
}

TEST(DerReader, OptionalFieldsArePeekedWithoutMoving) {
  Der seq = dertest::Seq({dertest::Ctx(0, {dertest::Int(1)}), dertest::Int(2)});
  DerElement parent, element;
  DerError error;
  ASSERT_TRUE(ses::DerReadSingle(View(seq), parent, error));
  ses::DerReader reader = ses::DerReader::Children(parent);
  // Neither miss may consume the [0] element or put the reader into its failed state, otherwise
  // the two matching reads below could not succeed in order.
  EXPECT_FALSE(reader.NextIfContext(1, element));
  EXPECT_FALSE(reader.NextIs(ses::der_tag::kInteger, element));
  EXPECT_FALSE(reader.failed());
  EXPECT_TRUE(reader.NextIfContext(0, element));
  EXPECT_TRUE(reader.NextIs(ses::der_tag::kInteger, element));
  EXPECT_TRUE(reader.AtEnd());
}

// Wraps from the inside out, one SEQUENCE a level. Nested(2) is 30 05 30 03 02 01 00, with the
// INTEGER at depth 2.
Der Nested(int levels) {
  Der der = dertest::Int(0);
  for (int i = 0; i < levels; ++i) der = dertest::Seq({der});
  return der;
}

TEST(DerReader, NestingIsLimitedWithoutRecursion) {
  DerError error;
  // kDerMaxDepth SEQUENCEs put the INTEGER at depth kDerMaxDepth: allowed.
  EXPECT_TRUE(ses::DerCheckTree(View(Nested(ses::kDerMaxDepth)), error));
  // One more SEQUENCE pushes the INTEGER one level past the limit.
  EXPECT_FALSE(ses::DerCheckTree(View(Nested(ses::kDerMaxDepth + 1)), error));
  EXPECT_EQ(error, DerError::kTooDeep);
  // A hundred thousand nested headers: refused, and no stack is spent on them.
  Der hostile;
  // Six bytes a header: the tag, 84 for four length bytes, and the length itself, which the next
  // loop fills in.
  for (int i = 0; i < 100000; ++i) hostile.insert(hostile.end(), {0x30, 0x84, 0, 0, 0, 0});
  for (std::size_t i = 0; i < 100000; ++i) {
    // Each header must claim exactly the bytes behind it, so that depth is the only thing wrong.
    // The first of the 600000 bytes' headers claims 599994 and the last claims 0.
    std::size_t remaining = hostile.size() - (i + 1) * 6;
    for (int b = 0; b < 4; ++b) {
      // Written high byte first, as DER lengths are: 599994 becomes 00 09 27 BA.
      hostile[i * 6 + 2 + b] = static_cast<unsigned char>(remaining >> (24 - 8 * b));
    }
  }
  EXPECT_FALSE(ses::DerCheckTree(View(hostile), error));
  EXPECT_EQ(error, DerError::kTooDeep);
}

TEST(DerReader, CheckTreeFindsADamagedLeafDeepInside) {
  Der good = dertest::Seq({dertest::Seq({dertest::Octets(std::string("a")), dertest::Int(1)})});
  DerError error;
  EXPECT_TRUE(ses::DerCheckTree(View(good), error));
  Der bad = good;
  // The tree is 30 08 30 06 04 01 61 02 01 01, so index 5 is the length byte of the OCTET STRING.
  // The headers above it stay intact, and only a walk down to the leaves can notice the damage.
  bad[5] = 0x80;  // the OCTET STRING's length becomes indefinite
  EXPECT_FALSE(ses::DerCheckTree(View(bad), error));
  EXPECT_EQ(error, DerError::kIndefiniteLength);
}

// The sizes sit on both sides of each change of form: 127 still fits one byte, 128 needs 81 80,
// and 256 needs a second digit. 70000 is 0x011170 and takes three.
TEST(DerWriter, EncodesLengthsInTheShortestForm) {
  struct Case {
    std::size_t size;
    Der header;
  } cases[] = {{0, {0x30, 0x00}},
               {127, {0x30, 0x7F}},
               {128, {0x30, 0x81, 0x80}},
               {255, {0x30, 0x81, 0xFF}},
               {256, {0x30, 0x82, 0x01, 0x00}},
               {70000, {0x30, 0x83, 0x01, 0x11, 0x70}}};
  for (const Case& c : cases) {
    Der content(c.size, 0x55);
    Der encoded = ses::DerEncode(0x30, View(content));
    ASSERT_EQ(encoded.size(), c.header.size() + c.size) << c.size;
    // Compares only the header, after the total size has been checked.
    EXPECT_EQ(Der(encoded.begin(), encoded.begin() + c.header.size()), c.header) << c.size;
  }
  Der a = dertest::Int(1), b = dertest::Ia5("x");
  // The library's writer must agree byte for byte with the separate test builder.
  EXPECT_EQ(ses::DerWrapSequence({View(a), View(b)}), dertest::Seq({a, b}));
}

}  // namespace
