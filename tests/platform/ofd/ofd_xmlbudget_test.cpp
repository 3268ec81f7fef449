/*
 * Checks the scanner that estimates from raw bytes what an XML part costs in memory, and the parse
 * step that limits elements, depth and that cost. The scan tests hold the scanner against the tree
 * pugixml builds, which it must not fall below, and against a plain restatement of its rule, which
 * it must match however the input is cut. The part tests then push Parse past its limits and
 * compare the messages.
 */
#include "ofd/ofd_xmlbudget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "ofd/ofd_xmlpart.h"

namespace {

// Counting too much is allowed, too little is not. The fourth entry has two real elements but
// scores six, because the CDATA section, the comment and the tags quoted inside them count as
// well.
const char* const kParts[] = {
    "<a/>",
    "<a b=\"1\" c='2'><d>text</d><e/> tail </a>",
    "<?xml version=\"1.0\"?>\n<a>\n  <b x=\"a>b\" y=\"=\"/>\n  <c> </c>\n</a>",
    "<a><![CDATA[<not> an element]]><!-- <x/> = --><b/></a>",
    "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;&amp;<b>1</b>2<c/>3</a>",
    "<a>\r\n\t<b/>\r\n\t<c>x</c>\r\n</a>",
};

struct TreeCount {
  long long nodes = 0;
  long long attributes = 0;
  long long elements = 0;
};

// What the parser really makes, node by node.
TreeCount CountTree(const pugi::xml_node& node) {
  // Counts what lies below the node, not the node itself. The second entry of kParts gives 5 nodes
  // (a, d, "text", e, " tail "), 3 elements and 2 attributes.
  TreeCount count;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    TreeCount inner = CountTree(child);
    count.nodes += 1 + inner.nodes;
    count.attributes += inner.attributes;
    count.elements += inner.elements + (child.type() == pugi::node_element ? 1 : 0);
    for (pugi::xml_attribute a = child.first_attribute(); a; a = a.next_attribute()) {
      ++count.attributes;
    }
  }
  return count;
}

TEST(OfdXmlScan, NeverCountsLessThanTheParserMakes) {
  for (const char* text : kParts) {
    SCOPED_TRACE(text);
    std::string xml(text);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(xml.data(), xml.size(),
                                pugi::parse_default | pugi::parse_ws_pcdata_single));
    TreeCount tree = CountTree(doc);
    OFD_XmlScan scan;
    scan.Feed(reinterpret_cast<const unsigned char*>(xml.data()), xml.size());
    EXPECT_GE(scan.elements(), tree.elements);
    // The parser's own sizes: 64 bytes a node, 40 an attribute.
    EXPECT_GE(scan.EstimatedBytes(),
              static_cast<long long>(xml.size()) + 64 * tree.nodes + 40 * tree.attributes);
  }
}

// The rule the scan follows, byte by byte: an element at every '<' not
// followed by '/' or '?', an attribute at every '=', a text node where the
// first byte after a '>' that is not white space is not '<'.
struct ByteRule {
  long long elements = 0;
  long long attributes = 0;
  long long texts = 0;
  explicit ByteRule(const std::string& xml) {
    for (std::size_t i = 0; i < xml.size(); ++i) {
      char ch = xml[i];
      if (ch == '<' && i + 1 < xml.size() && xml[i + 1] != '/' && xml[i + 1] != '?') ++elements;
      if (ch == '=') ++attributes;
      if (ch != '>') continue;
      // strchr also finds the NUL that ends its set, so the byte is tested as well and a NUL ends
      // the white space. A '>' with nothing but white space up to the end adds no text.
      std::size_t next = i + 1;
      while (next < xml.size() && std::strchr(" \t\r\n", xml[next]) && xml[next]) ++next;
      if (next < xml.size() && xml[next] != '<') ++texts;
    }
  }
  long long Bytes(std::size_t size) const {
    // One node is charged beyond those found. A 14-byte part with one element, one attribute and
    // one text gives 14 + 3 * kNodeBytes + kAttributeBytes.
    return static_cast<long long>(size) + (elements + texts + 1) * OFD_XmlScan::kNodeBytes +
           attributes * OFD_XmlScan::kAttributeBytes;
  }
};

TEST(OfdXmlScan, FollowsTheByteRuleOnAnyInputInAnySplit) {
  std::vector<std::string> inputs(std::begin(kParts), std::end(kParts));
  // Random strings over the bytes the rule looks at.
  const char alphabet[] = "<>/?= \t\na\"";
  // The fixed seed gives the same strings on every run. Characters are taken from bit 16 up, since
  // the low bits of such a generator repeat quickly.
  unsigned seed = 12345;
  for (int n = 0; n < 300; ++n) {
    std::string text;
    std::size_t length = 1 + n % 40;
    for (std::size_t i = 0; i < length; ++i) {
      seed = seed * 1103515245u + 12345u;
      text += alphabet[(seed >> 16) % (sizeof alphabet - 1)];
    }
    inputs.push_back(text);
  }
  for (const std::string& xml : inputs) {
    SCOPED_TRACE(xml);
    const ByteRule rule(xml);
    const auto* data = reinterpret_cast<const unsigned char*>(xml.data());
    // Size 1 cuts between all neighbouring bytes, so the scanner must carry an undecided '<', or a
    // '>' followed by white space, from one Feed to the next.
    for (std::size_t piece = 1; piece <= xml.size(); ++piece) {
      OFD_XmlScan scan;
      for (std::size_t at = 0; at < xml.size(); at += piece) {
        scan.Feed(data + at, std::min(piece, xml.size() - at));
      }
      ASSERT_EQ(scan.elements(), rule.elements) << "pieces of " << piece;
      ASSERT_EQ(scan.EstimatedBytes(), rule.Bytes(xml.size())) << "pieces of " << piece;
    }
  }
}

TEST(OfdXmlScan, PiecesCountAsTheWhole) {
  for (const char* text : kParts) {
    SCOPED_TRACE(text);
    std::string xml(text);
    const auto* data = reinterpret_cast<const unsigned char*>(xml.data());
    OFD_XmlScan whole;
    whole.Feed(data, xml.size());
    for (std::size_t piece = 1; piece <= xml.size(); ++piece) {
      OFD_XmlScan split;
      for (std::size_t at = 0; at < xml.size(); at += piece) {
        split.Feed(data + at, std::min(piece, xml.size() - at));
      }
      EXPECT_EQ(split.elements(), whole.elements()) << "pieces of " << piece;
      EXPECT_EQ(split.EstimatedBytes(), whole.EstimatedBytes()) << "pieces of " << piece;
    }
  }
}

std::vector<unsigned char> Bytes(const std::string& text) {
  return std::vector<unsigned char>(text.begin(), text.end());
}

std::string Flat(int elements) {
  std::string xml = "<r>";
  // Starts at 1 because the root counts too: Flat(3) is r with two x children.
  for (int i = 1; i < elements; ++i) xml += "<x/>";
  return xml + "</r>";
}

TEST(OfdXmlPart, ElementLimitIsInclusive) {
  std::string error;
  for (int count : {1, 2, 99, 100, 101, 1000}) {
    SCOPED_TRACE(count);
    // Depth, elements and budget, in that order. With 100 elements the part still passes, with 101
    // it is refused.
    OFD_XmlLimits limits{256, 100, nullptr};
    auto part = OFD_XmlPart::Parse(Bytes(Flat(count)), limits, error);
    EXPECT_EQ(part != nullptr, count <= 100);
    if (!part) {
      EXPECT_EQ(error, "has more than 100 XML elements, the limit of a part");
    }
  }
}

TEST(OfdXmlPart, DepthLimitIsInclusive) {
  for (int depth : {1, 10, 11, 50}) {
    SCOPED_TRACE(depth);
    std::string xml;
    for (int i = 0; i < depth; ++i) xml += "<a>";
    for (int i = 0; i < depth; ++i) xml += "</a>";
    std::string error;
    // The root is depth 1, so ten nested elements pass and eleven fail. The element limit of 1000
    // is too high to interfere.
    auto part = OFD_XmlPart::Parse(Bytes(xml), OFD_XmlLimits{10, 1000, nullptr}, error);
    EXPECT_EQ(part != nullptr, depth <= 10);
    if (!part) {
      EXPECT_EQ(error, "nests XML elements deeper than 10, the limit of a part");
    }
  }
}

TEST(OfdXmlPart, BudgetIsChargedWhileAPartLivesAndGivenBack) {
  const std::string xml = Flat(50);
  OFD_XmlScan scan;
  scan.Feed(reinterpret_cast<const unsigned char*>(xml.data()), xml.size());
  const long long one = scan.EstimatedBytes();
  // Holds exactly two copies, so the second fills it completely and still passes. It is declared
  // before the parts and so destroyed after them, as a part gives its charge back when it goes.
  OFD_XmlBudget budget(2 * one);
  OFD_XmlLimits limits{256, 1000, &budget};
  std::string error;
  auto first = OFD_XmlPart::Parse(Bytes(xml), limits, error);
  auto second = OFD_XmlPart::Parse(Bytes(xml), limits, error);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(budget.used(), 2 * one);
  auto third = OFD_XmlPart::Parse(Bytes(xml), limits, error);
  EXPECT_EQ(third, nullptr);
  EXPECT_NE(error.find("budget of a document"), std::string::npos) << error;
  EXPECT_EQ(budget.used(), 2 * one) << "a refused part charges nothing";
  first.reset();
  EXPECT_EQ(budget.used(), one);
  third = OFD_XmlPart::Parse(Bytes(xml), limits, error);
  EXPECT_NE(third, nullptr);
  second.reset();
  third.reset();
  EXPECT_EQ(budget.used(), 0);
}

TEST(OfdXmlPart, MalformedPartsSayWhatIsWrong) {
  struct {
    const char* xml;
    const char* error;
  } cases[] = {
      {"<a><b></a>", "is not well-formed XML ("},
      {"   ", "is not well-formed XML (No document element"},
      {"", "is empty"},
      {"<?xml version=\"1.0\" encoding=\"GBK\"?><a>\xff</a>", "is not valid gbk"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    std::string error;
    EXPECT_EQ(OFD_XmlPart::Parse(Bytes(c.xml), OFD_XmlLimits{256, 1000, nullptr}, error), nullptr);
    // Position 0 makes this a prefix check, leaving the detail after it free to vary.
    EXPECT_EQ(error.find(c.error), 0u) << error;
  }
}

}  // namespace
