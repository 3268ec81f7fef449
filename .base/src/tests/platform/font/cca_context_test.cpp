/*
 * Checks the context that fonts are registered with: its creation, lookup and destruction, the
 * loading of fonts by family name, and the numbers its font engine reports. The context is shared
 * state, so each test begins with a NoContext guard that clears a leftover and cleans up again at
 * the end. Measurements go either through CCA_Font or through the engine and a face handle, and
 * the two have to agree. Fonts are also used after their context is gone and from several threads
 * at once.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/cca_font.h"
#include "support/fixtures.h"
#include "test_fonts.h"

namespace {

using fonttest::AdvanceOf;
using fonttest::LoadAsLibrary;
using fonttest::W;

TEST(ContextTest, LifetimeIsTheHostsCall) {
  fonttest::NoContext none;
  EXPECT_EQ(CCA_Context::Get(), nullptr);
  CCA_Context* context = CCA_Context::Create();
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(CCA_Context::Get(), context);
  // A second Create returns the existing context and counts no extra reference: the single Destroy
  // below is enough to clear it, and another one after that does nothing.
  EXPECT_EQ(CCA_Context::Create(), context);
  ASSERT_NE(context->fontEngine, nullptr);
  // The engine is the first member: callers may reach it by layout.
  EXPECT_EQ(*reinterpret_cast<CCA_FontEngine**>(context), context->fontEngine);
  CCA_Context::Destroy();
  EXPECT_EQ(CCA_Context::Get(), nullptr);
  CCA_Context::Destroy();
  EXPECT_EQ(CCA_Context::Get(), nullptr);
}

TEST(ContextTest, EngineGivesTheFontsOwnNumbers) {
  // Declared before the font, so destroyed after it: the font goes while the context still stands.
  fonttest::NoContext none;
  CCA_Context* context = CCA_Context::Create();
  ASSERT_TRUE(context->RegisterFontFile(W("Varnel Test"), fonttest::Regular().c_str()));
  CCA_Font font;
  ASSERT_NE(LoadAsLibrary(font, "Varnel Test"), 0);
  CA_FontFace face = font.GetFontFace();
  ASSERT_NE(face, nullptr);
  CCA_FontEngine* engine = CCA_Context::Get()->fontEngine;
  // Besides ordinary characters these are two spaces, a character without a glyph (0x4E59) and
  // both halves of a surrogate pair, each looked up alone. Glyph 0 goes through the advance and
  // height calls too, so both routes must also agree on the missing glyph.
  const char16_t units[] = {u'中', u'W', u'm', u'i', u'1', u'a', u'b', u'_', u' ', 0x3000,
                            0x4E59, 0xD840, 0xDC00};
  for (char16_t unit : units) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << int(unit));
    const unsigned int glyph = engine->GetGlyphIndex(face, unit);
    EXPECT_EQ(glyph, font.GlyphIndexFromCharCode(unit));
    EXPECT_EQ(engine->GetGlyphAdvance(face, glyph), font.GetGlyphWidth(glyph));
    EXPECT_EQ(engine->GetGlyphHeight(face, glyph), font.GetGlyphHeight(glyph));
  }
  const unsigned int m = engine->GetGlyphIndex(face, u'm');
  EXPECT_EQ(engine->GetGlyphAdvance(face, m), 800);
  EXPECT_EQ(engine->GetGlyphHeight(face, m), 500);
  EXPECT_EQ(engine->GetGlyphIndex(face, 0x4E59), 0u);

  // The null face must answer 0 even for `m`, a glyph index that is good on the real face.
  EXPECT_EQ(engine->GetGlyphIndex(nullptr, u'm'), 0u);
  EXPECT_EQ(engine->GetGlyphAdvance(nullptr, m), 0);
  EXPECT_EQ(engine->GetGlyphHeight(nullptr, m), 0);
}

TEST(ContextTest, WithoutAContextInstalledFontsLoadButRegisteredOnesDoNot) {
  fonttest::NoContext none;
  CCA_Context::Create()->RegisterFontFile(W("Varnel Test"), fonttest::Regular().c_str());
  CCA_Context::Destroy();

  // The registration belonged to the destroyed context, so the family must be unknown again.
  CCA_Font registered;
  EXPECT_EQ(LoadAsLibrary(registered, "Varnel Test"), 0);
  if (!fonttest::Installed(fonttest::kDejaVuSans)) GTEST_SKIP() << "DejaVu Sans not installed";
  CCA_Font installed;
  ASSERT_NE(LoadAsLibrary(installed, "DejaVu Sans"), 0);
  EXPECT_STREQ(installed.GetLoadedFamily().c_str(), "DejaVu Sans");
  CCA_Font substituted;
  // A familiar name may be served by a substitute, but an unknown one has to fail instead of
  // getting an arbitrary font.
  ASSERT_NE(LoadAsLibrary(substituted, "Arial"), 0);
  EXPECT_STREQ(substituted.GetLoadedFamily().c_str(), "DejaVu Sans");
  CCA_Font unknown;
  EXPECT_EQ(LoadAsLibrary(unknown, "Varnel No Such Family"), 0);
}

TEST(ContextTest, FontsOutliveTheContextThatFoundThem) {
  fonttest::NoContext none;
  const std::vector<unsigned char> bytes = testsupport::ReadFile(fonttest::Regular());
  ASSERT_TRUE(CCA_Context::Create()->RegisterFontMemory(W("Embedded"), bytes.data(),
                                                        bytes.size()));
  CCA_Font font;
  ASSERT_NE(LoadAsLibrary(font, "Embedded"), 0);
  // The registered entry goes with the context, so from here the font must itself keep alive
  // whatever its face reads.
  CCA_Context::Destroy();
  EXPECT_EQ(AdvanceOf(font, u'm'), 800);
  EXPECT_EQ(font.GetGlyphHeight(font.GlyphIndexFromCharCode(u'i')), 750);
}

TEST(ContextTest, ThreadsLoadAndMeasureAtOnce) {
  fonttest::NoContext none;
  CCA_Context* context = CCA_Context::Create();
  const std::vector<unsigned char> bytes = testsupport::ReadFile(fonttest::Bold());
  ASSERT_TRUE(context->RegisterFontMemory(W("Varnel Test"), bytes.data(), bytes.size()));
  CCA_Font shared;
  ASSERT_NE(LoadAsLibrary(shared, "Varnel Test"), 0);
  CA_FontFace face = shared.GetFontFace();
  constexpr int kThreads = 4;
  // One counter per thread, allocated before the threads start: a thread writes only its own
  // element, so no lock is needed, and the main thread reads them after the joins.
  std::vector<int> wrong(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) {
        CCA_Font own;
        // Odd rounds load the registered family and must succeed. Even rounds mix in another
        // family for contention, and a failure there isn't counted because that font may not be
        // installed.
        if (LoadAsLibrary(own, i % 2 ? "Varnel Test" : "DejaVu Sans") == 0 && i % 2) ++wrong[t];
        CCA_FontEngine* engine = context->fontEngine;
        const unsigned int glyph = engine->GetGlyphIndex(face, u'm');
        // The threads share this face. Its bold file gives m an advance of 900, where the regular
        // one has 800.
        if (engine->GetGlyphAdvance(face, glyph) != 900) ++wrong[t];
        if (engine->GetGlyphHeight(face, glyph) != 500) ++wrong[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
}

}  // namespace
