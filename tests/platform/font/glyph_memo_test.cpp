// A font remembers its answers after the first: what a warm font says
// must be what FreeType says, for every code and glyph, in every style, and
// a FreeType failure must never be kept as the answer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "font/ca_font_cache.h"
#include "font/ca_font_internal.h"
#include "font/ca_freetype.h"
#include "platform/ca_object.h"
#include "support/fixtures.h"
#include "test_fonts.h"

namespace {

CA_FontRequest EmbeddedRegular(int weight, bool italic) {
  CA_FontRequest request;
  request.fontName = "Embedded Only";
  request.embeddedKey = "regular";
  request.readEmbedded = [](std::vector<unsigned char>& bytes) {
    bytes = testsupport::ReadFile(fonttest::Regular());
    return !bytes.empty();
  };
  request.weight = weight;
  request.italic = italic;
  return request;
}

struct Style {
  const char* name;
  int weight;
  bool italic;
};
// Regular, synthesised bold, synthesised slant and both: one face, four
// outlines of every glyph.
const Style kStyles[] = {
    {"regular", 400, false}, {"bold", 700, false}, {"slant", 400, true}, {"bold-slant", 700, true}};

bool SameOutline(const CA_FontOutline& a, const CA_FontOutline& b) {
  if (a.evenOdd != b.evenOdd || a.unitsPerEm != b.unitsPerEm ||
      a.segments.size() != b.segments.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.segments.size(); ++i) {
    const CA_FontOutline::Segment& s = a.segments[i];
    const CA_FontOutline::Segment& t = b.segments[i];
    if (s.kind != t.kind) return false;
    for (int k = 0; k < 3; ++k) {
      if (s.x[k] != t.x[k] || s.y[k] != t.y[k]) return false;
    }
  }
  return true;
}

// A library of FT_Init_FreeType owns its memory record too: only
// FT_Done_FreeType gives that back.
struct FreeTypeDone {
  void operator()(FT_Library library) const {
    if (library) FT_Done_FreeType(library);
  }
};

class GlyphMemoTest : public testing::Test {
 protected:
  void SetUp() override {
    bytes_ = testsupport::ReadFile(fonttest::Regular());
    ASSERT_FALSE(bytes_.empty());
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    library_.reset(library);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Memory_Face(library, bytes_.data(), static_cast<FT_Long>(bytes_.size()), 0,
                                 &face),
              0);
    face_.reset(face);
  }
  int GlyphCount() const { return static_cast<int>(face_->num_glyphs); }

  std::vector<unsigned char> bytes_;
  std::unique_ptr<FT_LibraryRec_, FreeTypeDone> library_;
  CA_FTFacePtr face_;  // FreeType itself, apart from any font of ours
};

TEST_F(GlyphMemoTest, WarmGlyphIndicesAreFreeTypesForEveryCode) {
  CA_FontCache cache;
  CCA_Font* font = cache.TextFont(EmbeddedRegular(400, false));
  ASSERT_NE(font, nullptr);
  int mismatches = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (unsigned int code = 0; code <= 0xFFFF; ++code) {
      bool surrogate = code >= 0xD800 && code <= 0xDFFF;
      unsigned int expected = surrogate ? 0 : FT_Get_Char_Index(face_.get(), code);
      if (font->GlyphIndexFromCharCode(code) != expected) ++mismatches;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST_F(GlyphMemoTest, WarmMetricsAndOutlinesMatchAColdFontInEveryStyle) {
  // `warm` draws every style of a glyph one after the other over one face;
  // each `cold` cache sees only one style, so nothing it answers was kept
  // for another.
  CA_FontCache warm;
  for (const Style& style : kStyles) {
    SCOPED_TRACE(style.name);
    CA_FontCache cold;
    CCA_Font* fresh = cold.TextFont(EmbeddedRegular(style.weight, style.italic));
    CCA_Font* font = warm.TextFont(EmbeddedRegular(style.weight, style.italic));
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(font, nullptr);
    int mismatches = 0;
    for (unsigned int glyph = 0; glyph <= unsigned(GlyphCount()); ++glyph) {
      CA_FontOutline expected;
      bool drawn = CA_GetGlyphOutline(fresh, glyph, &expected);
      const int advance = fresh->GetGlyphWidth(glyph);
      const int height = fresh->GetGlyphHeight(glyph);
      for (int pass = 0; pass < 2; ++pass) {
        CA_FontOutline outline;
        if (CA_GetGlyphOutline(font, glyph, &outline) != drawn) ++mismatches;
        if (drawn && !SameOutline(outline, expected)) ++mismatches;
        if (font->GetGlyphWidth(glyph) != advance) ++mismatches;
        if (font->GetGlyphHeight(glyph) != height) ++mismatches;
      }
    }
    EXPECT_EQ(mismatches, 0);
  }
}

// FreeType's memory is the platform's: every allocation in turn fails once,
// and whatever failed is asked of FreeType again afterwards.
TEST_F(GlyphMemoTest, AFailedLoadIsNotKept) {
  CA_FontCache reference;
  CCA_Font* expectedFont = reference.TextFont(EmbeddedRegular(700, true));
  ASSERT_NE(expectedFont, nullptr);
  const unsigned int glyph = expectedFont->GlyphIndexFromCharCode(u'A');
  ASSERT_NE(glyph, 0u);
  CA_FontOutline expected;
  ASSERT_TRUE(CA_GetGlyphOutline(expectedFont, glyph, &expected));
  const int height = expectedFont->GetGlyphHeight(glyph);

  bool failedOnce = false;
  for (long count = 0; count < 200; ++count) {
    CA_FontCache cache;
    CCA_Font* font = cache.TextFont(EmbeddedRegular(700, true));
    ASSERT_NE(font, nullptr);
    CA_FontOutline outline;
    CA_SetAllocationFailAfter(count);
    bool drawn = CA_GetGlyphOutline(font, glyph, &outline);
    int measured = font->GetGlyphHeight(glyph);
    CA_SetAllocationFailAfter(-1);
    failedOnce = failedOnce || !drawn || measured != height;
    CA_FontOutline again;
    ASSERT_TRUE(CA_GetGlyphOutline(font, glyph, &again)) << "after failing at " << count;
    EXPECT_TRUE(SameOutline(again, expected)) << "after failing at " << count;
    EXPECT_EQ(font->GetGlyphHeight(glyph), height) << "after failing at " << count;
    if (drawn && measured == height) break;
  }
  EXPECT_TRUE(failedOnce);
}

}  // namespace
