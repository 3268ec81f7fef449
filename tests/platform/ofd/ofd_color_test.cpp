/*
 * Checks how colour values and colour elements become one packed number, with alpha in the top
 * byte, then red, green and blue. The first test feeds component strings straight to the
 * conversion for a given colour space; the second goes through XML elements, including shadings
 * and patterns that must be reduced to a single colour. A failed reading returns false and leaves
 * the caller's colour as it was, which both tests show by filling it beforehand. The last test
 * scales the alpha of a finished colour.
 */
#include "ofd/ofd_color.h"

#include <gtest/gtest.h>

#include "ofd/ofd_resources.h"
#include "ofd/ofd_colorparse.h"

namespace {

struct ComponentCase {
  const char* value;
  OFD_ColorSpace::Type type;
  int bits;
  bool ok;
  uint32_t expected;
};

TEST(OfdColor, ComponentsInEachSpace) {
  // Components are scaled by the largest value the bit depth allows, so 15 at 4 bits is full red.
  // In CMYK, full magenta and yellow without cyan leave red, and full black alone gives black. Too
  // few components for the space is a failure, apart from the lone grey value.
  const ComponentCase cases[] = {
      {"255 0 0", OFD_ColorSpace::kRGB, 8, true, 0xFFFF0000u},
      {"#FF #80 #0", OFD_ColorSpace::kRGB, 8, true, 0xFFFF8000u},
      {"128", OFD_ColorSpace::kGray, 8, true, 0xFF808080u},
      {"128", OFD_ColorSpace::kRGB, 8, true, 0xFF808080u},  // a lone value is grey
      {"0 255 255 0", OFD_ColorSpace::kCMYK, 8, true, 0xFFFF0000u},
      {"0 0 0 255", OFD_ColorSpace::kCMYK, 8, true, 0xFF000000u},
      {"0 0 0 0", OFD_ColorSpace::kCMYK, 8, true, 0xFFFFFFFFu},
      {"15 0 0", OFD_ColorSpace::kRGB, 4, true, 0xFFFF0000u},
      {"300 -5 0", OFD_ColorSpace::kRGB, 8, true, 0xFFFF0000u},  // clamped
      {"1 2", OFD_ColorSpace::kRGB, 8, false, 0x12345678u},
      {"", OFD_ColorSpace::kGray, 8, false, 0x12345678u},
      {"0 0 0", OFD_ColorSpace::kCMYK, 8, false, 0x12345678u},
  };
  for (const ComponentCase& c : cases) {
    OFD_ColorSpace cs;
    cs.type = c.type;
    cs.bitsPerComponent = c.bits;
    // Set anew for each row, so a refused value must still show this number afterwards.
    uint32_t argb = 0x12345678u;
    EXPECT_EQ(OFD_ComponentsToArgb(c.value, &cs, argb), c.ok) << c.value;
    EXPECT_EQ(argb, c.expected) << c.value;
  }
}

TEST(OfdColor, ElementWithAlphaAndDefaults) {
  // pugixml treats the ofd: prefix as part of the element name, so the fragment needs no namespace
  // declaration. The checks below walk the children in the order they are written here.
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(
      "<r><ofd:FillColor Value=\"0 0 255\" Alpha=\"128\"/><ofd:StrokeColor/>"
      "<ofd:FillColor Value=\"bad\"/>"
      "<ofd:FillColor><ofd:AxialShd><ofd:Segment Position=\"0\"><ofd:Color Value=\"0 255 0\"/>"
      "</ofd:Segment></ofd:AxialShd></ofd:FillColor>"
      "<ofd:FillColor><ofd:Pattern Width=\"1\" Height=\"1\"><ofd:CellContent/></ofd:Pattern>"
      "</ofd:FillColor>"
      "<ofd:FillColor><ofd:RadialShd><ofd:Segment Position=\"0\"><ofd:Color Value=\"0 255 0\"/>"
      "</ofd:Segment><ofd:Segment Position=\"0.25\"><ofd:Color Value=\"0 0 0\"/></ofd:Segment>"
      "<ofd:Segment Position=\"0.75\"><ofd:Color Value=\"200 0 100\"/></ofd:Segment>"
      "</ofd:RadialShd></ofd:FillColor></r>"));
  OFD_ResourceSet resources(nullptr);
  pugi::xml_node first = doc.first_child().first_child();
  uint32_t argb = 0;
  ASSERT_TRUE(OFD_ParseColor(first, resources, argb));
  // Alpha 128 is 0x80 in the top byte; an element without Alpha is opaque, as the next one shows.
  EXPECT_EQ(argb, 0x800000FFu);
  ASSERT_TRUE(OFD_ParseColor(first.next_sibling(), resources, argb));
  EXPECT_EQ(argb, 0xFF000000u);  // no value: black
  argb = 7;
  EXPECT_FALSE(OFD_ParseColor(first.next_sibling().next_sibling(), resources, argb));
  EXPECT_EQ(argb, 7u);
  ASSERT_TRUE(OFD_ParseColor(first.next_sibling().next_sibling().next_sibling(), resources, argb));
  EXPECT_EQ(argb, 0xFF00FF00u);  // a one-stop shading is that stop's colour
  pugi::xml_node pattern = first.next_sibling().next_sibling().next_sibling().next_sibling();
  // The call succeeds for a pattern, so the result must be overwritten with 0 and not keep the
  // green from the check before.
  ASSERT_TRUE(OFD_ParseColor(pattern, resources, argb));
  EXPECT_EQ(argb, 0u);  // a pattern paints nothing
  ASSERT_TRUE(OFD_ParseColor(pattern.next_sibling(), resources, argb));
  // Red is (0 + 200) / 2 = 100 = 0x64 and blue (0 + 100) / 2 = 50 = 0x32. The green stop at 0
  // plays no part.
  EXPECT_EQ(argb, 0xFF640032u);  // half-way between the stops at 0.25 and 0.75
}

TEST(OfdColor, ApplyAlpha) {
  EXPECT_EQ(OFD_ApplyAlpha(0xFF102030u, 1), 0xFF102030u);
  EXPECT_EQ(OFD_ApplyAlpha(0xFF102030u, 0), 0x00102030u);
  // The factor multiplies the alpha already there, 0x80 to 0x40, and does not replace it.
  EXPECT_EQ(OFD_ApplyAlpha(0x80102030u, 0.5f), 0x40102030u);
}

}  // namespace
