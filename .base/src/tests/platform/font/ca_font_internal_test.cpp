/*
 * Checks the helpers that reach from a CCA_Font, or from its face handle, to the FreeType face
 * beneath, and those that build a font from bytes or from a file path. A font without a face, null
 * input and unusable data must give null. Loaded fonts are recognised by numbers from the fixture
 * files, such as 1000 units per em or the advance of one letter.
 */
#include "font/ca_font_internal.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "font/ca_freetype.h"
#include "support/fixtures.h"
#include "test_fonts.h"

namespace {

TEST(FontInternalTest, FaceOfAFont) {
  EXPECT_EQ(CA_GetFTFace(nullptr), nullptr);
  EXPECT_EQ(CA_GetFTFaceFromHandle(nullptr), nullptr);
  CCA_Font font;
  EXPECT_EQ(CA_GetFTFace(&font), nullptr);
  ASSERT_TRUE(font.LoadFontFile(fonttest::Regular().c_str()));
  FT_Face face = CA_GetFTFace(&font);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(CA_GetFTFaceFromHandle(font.GetFontFace()), face);
  EXPECT_EQ(face->units_per_EM, 1000);
  EXPECT_STREQ(face->family_name, "Varnel Test");
}

TEST(FontInternalTest, FontFromMemoryCopiesTheBytes) {
  std::vector<unsigned char> bytes = testsupport::ReadFile(fonttest::Italic());
  ASSERT_FALSE(bytes.empty());
  std::unique_ptr<CCA_Font> font(CA_CreateFontFromMemory(bytes.data(), bytes.size()));
  ASSERT_NE(font, nullptr);
  // Overwrites the caller's buffer in place, without freeing it: a font still reading from there
  // would find zeros, so the advance of 850 below has to come from its own copy.
  bytes.assign(bytes.size(), 0);
  EXPECT_EQ(fonttest::AdvanceOf(*font, u'm'), 850);
  EXPECT_STREQ(font->GetLoadedFamily().c_str(), "Varnel Test");
  ASSERT_NE(CA_GetFTFace(font.get()), nullptr);
  EXPECT_NE(CA_GetFTFace(font.get())->style_flags & FT_STYLE_FLAG_ITALIC, 0);
}

TEST(FontInternalTest, FontFromUnusableDataIsNull) {
  const std::vector<unsigned char> bytes = testsupport::ReadFile(fonttest::Regular());
  const std::vector<unsigned char> garbage(1024, 0x00);
  EXPECT_EQ(CA_CreateFontFromMemory(nullptr, 10), nullptr);
  EXPECT_EQ(CA_CreateFontFromMemory(bytes.data(), 0), nullptr);
  // A cut font starts like a real one but runs out of data; the zeros after it don't even start
  // like one.
  EXPECT_EQ(CA_CreateFontFromMemory(bytes.data(), bytes.size() / 3), nullptr);
  EXPECT_EQ(CA_CreateFontFromMemory(garbage.data(), garbage.size()), nullptr);
  EXPECT_EQ(CA_CreateFontFromFile("/nonexistent/font.ttf"), nullptr);
  EXPECT_EQ(CA_CreateFontFromFile(nullptr), nullptr);
  std::unique_ptr<CCA_Font> file(CA_CreateFontFromFile(fonttest::Scaled().c_str()));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(fonttest::AdvanceOf(*file, u'A'), 600);
}

}  // namespace

