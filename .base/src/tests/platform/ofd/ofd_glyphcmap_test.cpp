/*
 * Checks OFD_MakeGlyphIndexedFont, which rewrites a font so that the character code
 * OFD_GLYPH_CODE_BASE + n selects glyph n. The same font is opened before and after the rewrite,
 * and the original supplies the glyph indices and widths that the rewritten one must reproduce.
 * Input that is not a usable font must be refused with the output left alone.
 */
#include "ofd/ofd_glyphcmap.h"

#include <gtest/gtest.h>

#include <memory>

#include "font/ca_font_internal.h"
#include "platform/cca_font.h"
#include "support/fixtures.h"

namespace {

std::vector<unsigned char> TestFont() {
  return testsupport::ReadFile(testsupport::SourcePath("tests/fixtures/fonts/VarnelTest.ttf"));
}

TEST(OfdGlyphCmap, CodesMapOntoGlyphIndices) {
  std::vector<unsigned char> font = TestFont();
  ASSERT_FALSE(font.empty());
  std::unique_ptr<CCA_Font> original(CA_CreateFontFromMemory(font.data(), font.size()));
  ASSERT_NE(original, nullptr);
  std::vector<unsigned char> indexed;
  ASSERT_TRUE(OFD_MakeGlyphIndexedFont(font, indexed));
  std::unique_ptr<CCA_Font> mapped(CA_CreateFontFromMemory(indexed.data(), indexed.size()));
  ASSERT_NE(mapped, nullptr);
  for (unsigned code : {u'W', u'i', u'中', u'm'}) {
    unsigned glyph = original->GlyphIndexFromCharCode(code);
    // Glyph 0 stands for a missing character and is also what an unmapped code returns, so without
    // this check the comparison below could pass with nothing mapped.
    ASSERT_NE(glyph, 0u);
    EXPECT_EQ(mapped->GlyphIndexFromCharCode(OFD_GLYPH_CODE_BASE + glyph), glyph);
    // Equal widths show that the glyphs kept their places and metrics and that only the character
    // mapping changed.
    EXPECT_EQ(mapped->GetGlyphWidth(glyph), original->GetGlyphWidth(glyph));
  }
  // The characters themselves are no longer mapped.
  EXPECT_EQ(mapped->GlyphIndexFromCharCode(u'W'), 0u);
}

TEST(OfdGlyphCmap, RefusesWhatIsNoFont) {
  std::vector<unsigned char> font = TestFont();
  ASSERT_FALSE(font.empty());
  // The font header takes 12 bytes and each table record 16, so 40 bytes end inside the second
  // record.
  std::vector<unsigned char> truncated(font.begin(), font.begin() + 40);
  std::vector<unsigned char> lying = font;
  // The first table record starts at byte 12 and its offset field 8 bytes later. The field is
  // stored high byte first, so 0x7F here makes the offset at least 0x7F000000.
  lying[12 + 8] = 0x7F;  // the first table's offset points far past the end
  const std::vector<std::vector<unsigned char>> bad = {
      {}, {'w', 'O', 'F', 'F', 0, 0, 0, 0, 0, 0, 0, 0}, truncated, lying};
  for (const auto& bytes : bad) {
    std::vector<unsigned char> out{1, 2, 3};
    EXPECT_FALSE(OFD_MakeGlyphIndexedFont(bytes, out));
    EXPECT_EQ(out.size(), 3u);
  }
}

}  // namespace
