// How LoadFont finds a family: registered fonts, installed fonts, substitutes.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "font/ca_font_internal.h"
#include "font/ca_freetype.h"
#include "platform/cca_font.h"
#include "support/fixtures.h"
#include "test_fonts.h"
#include "support/allocation_walk.h"

namespace {

using fonttest::AdvanceOf;
using fonttest::LoadAsLibrary;
using fonttest::W;

// Every test gets a newly created context, so fonts registered in one test, and lookups the
// context has cached, do not reach the next. A test has to register each family it relies on
// itself.
class FontResolutionTest : public testing::Test {
 protected:
  // Destroy runs before Create so that a context left over from elsewhere in the test program is
  // not carried in. A failed assertion here keeps the test body from running with a null context_.
  void SetUp() override {
    CCA_Context::Destroy();
    context_ = CCA_Context::Create();
    ASSERT_NE(context_, nullptr);
  }
  void TearDown() override { CCA_Context::Destroy(); }

  // Puts three faces under one family name. The advance of "m" then tells which one was picked:
  // 800, 900 or 850. An ASSERT in a helper returns only from the helper, so after a failure the
  // calling test still goes on.
  void RegisterFamily(const char* family) {
    ASSERT_TRUE(context_->RegisterFontFile(W(family), fonttest::Regular().c_str()));
    ASSERT_TRUE(context_->RegisterFontFile(W(family), fonttest::Bold().c_str()));
    ASSERT_TRUE(context_->RegisterFontFile(W(family), fonttest::Italic().c_str()));
  }

  // Released through CCA_Context::Destroy in TearDown, so tests must not delete it.
  CCA_Context* context_ = nullptr;
};

TEST_F(FontResolutionTest, RegisteredFileLoadsUnderItsFamilyCaseBlind) {
  ASSERT_TRUE(context_->RegisterFontFile(W("Varnel Test"), fonttest::Regular().c_str()));
  for (const char* family : {"Varnel Test", "varnel test", "VARNEL TEST"}) {
    SCOPED_TRACE(family);
    CCA_Font font;
    ASSERT_NE(LoadAsLibrary(font, family), 0);
    EXPECT_NE(font.GetFontFace(), nullptr);
    EXPECT_EQ(AdvanceOf(font, u'm'), 800);
    // The family reported is spelled as it was registered, not as the caller typed it.
    EXPECT_STREQ(font.GetLoadedFamily().c_str(), "Varnel Test");
  }
  // Only case is forgiven: a name one letter short and one without its space both miss.
  CCA_Font near_miss;
  EXPECT_EQ(LoadAsLibrary(near_miss, "Varnel Tes"), 0);
  EXPECT_EQ(LoadAsLibrary(near_miss, "VarnelTest"), 0);
}

TEST_F(FontResolutionTest, RegisteredMemoryIsCopiedAndMayCarryAnyName) {
  std::vector<unsigned char> bytes = testsupport::ReadFile(fonttest::Bold());
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(context_->RegisterFontMemory(W("方正小标宋简体"), bytes.data(), bytes.size()));
  // Overwrites the caller's buffer with zeros while the registration is still in use. The advances
  // below can come out right only if the context reads bytes of its own.
  bytes.assign(bytes.size(), 0);
  CCA_Font font;
  ASSERT_NE(LoadAsLibrary(font, "方正小标宋简体"), 0);
  EXPECT_EQ(AdvanceOf(font, u'm'), 900);
  EXPECT_EQ(AdvanceOf(font, u'中'), 1000);
  EXPECT_STREQ(font.GetLoadedFamily().c_str(), "方正小标宋简体");
}

TEST_F(FontResolutionTest, RegistrationRefusesWhatFreeTypeCannotOpen) {
  const std::vector<unsigned char> garbage(2048, 0x5A);
  const std::vector<unsigned char> bytes = testsupport::ReadFile(fonttest::Regular());
  EXPECT_FALSE(context_->RegisterFontFile(W("Broken"), "/nonexistent/broken.ttf"));
  EXPECT_FALSE(context_->RegisterFontFile(W("Broken"), nullptr));
  EXPECT_FALSE(context_->RegisterFontMemory(W("Broken"), garbage.data(), garbage.size()));
  // From here each call spoils one argument: a null pointer with a length, good bytes with length
  // zero, then an empty family name for memory and for a file.
  EXPECT_FALSE(context_->RegisterFontMemory(W("Broken"), nullptr, 10));
  EXPECT_FALSE(context_->RegisterFontMemory(W("Broken"), bytes.data(), 0));
  EXPECT_FALSE(context_->RegisterFontMemory(CCA_WString(), bytes.data(), bytes.size()));
  EXPECT_FALSE(context_->RegisterFontFile(CCA_WString(), fonttest::Regular().c_str()));
  CCA_Font font;
  // None of the refused calls may leave an entry behind, and a load that fails leaves the font
  // without a face.
  EXPECT_EQ(LoadAsLibrary(font, "Broken"), 0);
  EXPECT_EQ(font.GetFontFace(), nullptr);
}

TEST_F(FontResolutionTest, WeightItalicAndStylePickTheRegisteredFace) {
  RegisterFamily("Varnel Test");
  struct Case {
    int weight;
    int italic;
    int m_advance;
  };
  // 800 Regular, 900 Bold, 850 Italic. There is no bold italic face: weight
  // counts for more than slant.
  const Case cases[] = {{400, 0, 800}, {599, 0, 800}, {600, 0, 900}, {700, 0, 900},
                        {100, 0, 800}, {400, 1, 850}, {400, 7, 850}, {700, 1, 900}};
  // 599 and 600 pin the step from regular to bold, and italic 7 shows that a nonzero value other
  // than 1 also asks for the slant. At 700 with italic set, the result is the bold 900 and not the
  // italic 850.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "weight " << c.weight << " italic " << c.italic);
    CCA_Font font;
    ASSERT_NE(LoadAsLibrary(font, "Varnel Test", c.weight, c.italic), 0);
    EXPECT_EQ(AdvanceOf(font, u'm'), c.m_advance);
  }
  CCA_Font named;
  // A style name outranks the numbers: weight 700 with italic 0 would give 900, yet "Italic" gives
  // 850.
  ASSERT_NE(named.LoadFont(W("Varnel Test"), W("Italic"), 3, 700, 0), 0);
  EXPECT_EQ(AdvanceOf(named, u'm'), 850);
}

TEST_F(FontResolutionTest, AFamilyWithOneFaceServesEveryWeight) {
  ASSERT_TRUE(context_->RegisterFontFile(W("Only Bold"), fonttest::Bold().c_str()));
  CCA_Font font;
  // Asks for regular weight with a slant, neither of which the family has. The load must still
  // succeed, with the bold face's 900.
  ASSERT_NE(LoadAsLibrary(font, "Only Bold", 400, 1), 0);
  EXPECT_EQ(AdvanceOf(font, u'm'), 900);
}

TEST_F(FontResolutionTest, LaterRegistrationOfTheSameFaceKindWins) {
  if (!fonttest::Installed(fonttest::kDejaVuSans)) GTEST_SKIP() << "DejaVu Sans not installed";
  ASSERT_TRUE(context_->RegisterFontFile(W("Seal"), fonttest::kDejaVuSans));
  // Same family, weight and slant as the file before it, so this one takes its place; 800 is this
  // file's advance for "m".
  ASSERT_TRUE(context_->RegisterFontFile(W("Seal"), fonttest::Regular().c_str()));
  CCA_Font font;
  ASSERT_NE(LoadAsLibrary(font, "Seal"), 0);
  EXPECT_EQ(AdvanceOf(font, u'm'), 800);
}

TEST_F(FontResolutionTest, RegisteredFontsComeBeforeInstalledOnes) {
  RegisterFamily("DejaVu Sans");
  CCA_Font font;
  ASSERT_NE(LoadAsLibrary(font, "DejaVu Sans"), 0);
  EXPECT_EQ(AdvanceOf(font, u'm'), 800);
}

TEST_F(FontResolutionTest, InstalledFamilyLoadsWithItsBoldAndObliqueFaces) {
  if (!fonttest::Installed(fonttest::kDejaVuSans)) GTEST_SKIP() << "DejaVu Sans not installed";
  struct Case {
    int weight;
    int italic;
    bool bold;
    bool slanted;
  };
  const Case cases[] = {{400, 0, false, false}, {700, 0, true, false},
                        {400, 1, false, true},  {700, 1, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "weight " << c.weight << " italic " << c.italic);
    CCA_Font font;
    ASSERT_NE(LoadAsLibrary(font, "DejaVu Sans", c.weight, c.italic), 0);
    EXPECT_STREQ(font.GetLoadedFamily().c_str(), "DejaVu Sans");
    FT_Face face = CA_GetFTFace(&font);
    ASSERT_NE(face, nullptr);
    // Checks the name inside the opened face as well, since the loaded family alone would not show
    // that another family's file had been opened.
    EXPECT_STREQ(face->family_name, "DejaVu Sans");
    EXPECT_EQ((face->style_flags & FT_STYLE_FLAG_BOLD) != 0, c.bold);
    EXPECT_EQ((face->style_flags & FT_STYLE_FLAG_ITALIC) != 0, c.slanted);
    EXPECT_NE(font.GlyphIndexFromCharCode(u'A'), 0u);
  }
  CCA_Font lower;
  EXPECT_NE(LoadAsLibrary(lower, "dejavu sans"), 0);
  // A face named by style, whatever the weight says.
  CCA_Font named;
  ASSERT_NE(named.LoadFont(W("DejaVu Sans"), W("Bold Oblique"), 3, 400, 0), 0);
  const FT_Long both = FT_STYLE_FLAG_BOLD | FT_STYLE_FLAG_ITALIC;
  // Compares with the whole mask, because a test for nonzero would also pass for a face that is
  // only bold or only oblique.
  EXPECT_EQ(CA_GetFTFace(&named)->style_flags & both, both);
}

TEST_F(FontResolutionTest, UnknownFamiliesFailInsteadOfFallingBack) {
  // Fontconfig answers each of these with some installed face; none is the
  // family asked for. "sans-serif" is only fontconfig's alias.
  for (const char* family : {"Varnel No Such Family", "sans-serif", "Varnel Test", " ", "黑 体"}) {
    // "Varnel Test" is registered by other tests but not here, so it also shows that registrations
    // end with their context. "黑 体" with a space must not be taken for the substitutable "黑体".
    SCOPED_TRACE(family);
    CCA_Font font;
    EXPECT_EQ(LoadAsLibrary(font, family), 0);
    EXPECT_EQ(font.GetFontFace(), nullptr);
  }
  CCA_Font empty;
  EXPECT_EQ(empty.LoadFont(CCA_WString(), CCA_WString(), 3, 400, 0), 0);
}

TEST_F(FontResolutionTest, SubstituteTableMapsOfdFamiliesOntoInstalledOnes) {
  struct Case {
    const char* family;
    const char* loaded;
    char16_t probe;  // a character the substitute must have
  };
  const Case cases[] = {
      {"黑体", "WenQuanYi Zen Hei", u'黑'},       {"SimHei", "WenQuanYi Zen Hei", u'黑'},
      {"simhei", "WenQuanYi Zen Hei", u'黑'},     {"微软雅黑", "WenQuanYi Zen Hei", u'章'},
      {"Microsoft YaHei", "WenQuanYi Zen Hei", u'章'},
      {"宋体", "AR PL UMing CN", u'宋'},          {"SimSun", "AR PL UMing CN", u'宋'},
      {"NSimSun", "AR PL UMing CN", u'宋'},       {"楷体", "AR PL UKai CN", u'楷'},
      {"楷体_GB2312", "AR PL UKai CN", u'楷'},    {"仿宋", "AR PL UKai CN", u'仿'},
      {"FangSong_GB2312", "AR PL UKai CN", u'仿'},
      {"Times New Roman", "DejaVu Serif", u'A'},  {"Arial", "DejaVu Sans", u'A'},
      {"Courier New", "DejaVu Sans Mono", u'A'},
  };
  int checked = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    CCA_Font target;
    // Loading the substitute under its own name first shows whether this machine has it; only then
    // can the mapped name be expected to load.
    if (LoadAsLibrary(target, c.loaded) == 0) continue;  // substitute not installed here
    CCA_Font font;
    ASSERT_NE(LoadAsLibrary(font, c.family), 0);
    EXPECT_STREQ(font.GetLoadedFamily().c_str(), c.loaded);
    FT_Face face = CA_GetFTFace(&font);
    ASSERT_NE(face, nullptr);
    EXPECT_STREQ(face->family_name, c.loaded);  // the right face of a collection
    EXPECT_NE(font.GlyphIndexFromCharCode(c.probe), 0u);
    ++checked;
  }
  // Without this, a machine with none of the substitutes would report a pass although nothing was
  // compared.
  if (checked == 0) GTEST_SKIP() << "no substitute family installed";
}

TEST_F(FontResolutionTest, SubstituteMayBeARegisteredFont) {
  RegisterFamily("WenQuanYi Zen Hei");
  CCA_Font font;
  // The requested weight survives the change of family: 700 reaches the registered bold face,
  // hence 900 and not 800.
  ASSERT_NE(LoadAsLibrary(font, "黑体", 700, 0), 0);
  EXPECT_EQ(AdvanceOf(font, u'm'), 900);
  EXPECT_STREQ(font.GetLoadedFamily().c_str(), "WenQuanYi Zen Hei");
}

TEST_F(FontResolutionTest, RepeatedLoadsGiveTheSameFace) {
  if (!fonttest::Installed(fonttest::kDejaVuSans)) GTEST_SKIP() << "DejaVu Sans not installed";
  // The second round is answered from the context's cache, misses included.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // A new font object each round, so whatever is remembered between rounds is held outside the
    // font.
    CCA_Font font;
    ASSERT_NE(LoadAsLibrary(font, "DejaVu Sans", 700, 0), 0);
    EXPECT_NE(CA_GetFTFace(&font)->style_flags & FT_STYLE_FLAG_BOLD, 0);
    CCA_Font missing;
    EXPECT_EQ(LoadAsLibrary(missing, "Varnel No Such Family"), 0);
  }
}

TEST_F(FontResolutionTest, ExhaustedMemoryWhileLoadingARegisteredFontFailsCleanly) {
  const std::vector<unsigned char> bytes = testsupport::ReadFile(fonttest::Bold());
  ASSERT_TRUE(context_->RegisterFontMemory(W("Embedded"), bytes.data(), bytes.size()));
  CCA_Font font;
  // Gives the font a working face first, so that a failed load has something to damage.
  ASSERT_TRUE(font.LoadFontFile(fonttest::Regular().c_str()));
  // The first lambda tries the load. The second requires that the font still answers 800 from its
  // old face, so a load must not give up the current face before the new one is ready.
  testsupport::AllocationWalk walk = testsupport::WalkAllocationFailures(
      [&] { return LoadAsLibrary(font, "Embedded") != 0; },
      [&](long n) { ASSERT_EQ(AdvanceOf(font, u'm'), 800) << "after " << n; }, 10000);
  ASSERT_TRUE(walk.completed());
  // Once a load has succeeded the font has switched to the registered bold face, whose "m" is 900.
  EXPECT_EQ(AdvanceOf(font, u'm'), 900);
}

}  // namespace
