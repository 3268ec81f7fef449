#include "font/ca_font_cache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "font/ca_font_internal.h"
#include "support/fixtures.h"
#include "test_fonts.h"

namespace {

std::string GlyphsFont() {
  return testsupport::SourcePath("tests/fixtures/fonts/VarnelGlyphs.ttf");
}

// A request for an embedded file, counting how often the cache reads it.
CA_FontRequest Embedded(const std::string& path, std::atomic<int>* reads, int weight = 400,
                        bool italic = false) {
  CA_FontRequest request;
  request.fontName = "Embedded Only";
  request.embeddedKey = path;
  request.readEmbedded = [path, reads](std::vector<unsigned char>& bytes) {
    if (reads) ++*reads;
    bytes = testsupport::ReadFile(path);
    return !bytes.empty();
  };
  request.weight = weight;
  request.italic = italic;
  return request;
}

struct Box {
  double left = 1e18, bottom = 1e18, right = -1e18, top = -1e18;
};

// The corners of a one-rectangle outline, as drawn points.
std::vector<std::pair<double, double>> Points(const CA_FontOutline& outline) {
  std::vector<std::pair<double, double>> points;
  for (const CA_FontOutline::Segment& s : outline.segments) {
    const int n = s.kind == CA_FontOutline::kCubic ? 3 : 1;
    for (int i = 0; i < n; ++i) points.emplace_back(s.x[i], s.y[i]);
  }
  return points;
}

// Embolden and slant swept over the weights and both slants, against the
// rule on the plain outline of "i", the box (75, 0)-(175, 750): bold grows
// it by 1000 / 24 = 41 units right and up and moves it back 20 units, then
// the slant moves every point right by 0x366A / 65536 of its height.
TEST(FontCache, SynthesisFollowsWeightAndItalic) {
  CA_FontCache cache;
  std::atomic<int> reads{0};
  for (int weight = 100; weight <= 1000; weight += 100) {
    for (bool italic : {false, true}) {
      SCOPED_TRACE(testing::Message() << "weight " << weight << " italic " << italic);
      CCA_Font* font = cache.TextFont(Embedded(fonttest::Regular(), &reads, weight, italic));
      ASSERT_NE(font, nullptr);
      const unsigned glyph = font->GlyphIndexFromCharCode(u'i');
      ASSERT_NE(glyph, 0u);
      // Metrics stay the face's own.
      EXPECT_EQ(font->GetGlyphWidth(glyph), 250);
      EXPECT_EQ(font->GetGlyphHeight(glyph), 750);
      CA_FontOutline outline;
      ASSERT_TRUE(CA_GetGlyphOutline(font, glyph, &outline));
      EXPECT_EQ(outline.unitsPerEm, 1000);
      const bool bold = weight >= 700;
      const double x0 = bold ? 75 - 20 : 75;
      const double x1 = bold ? 175 + 41 - 20 : 175;
      const double y1 = bold ? 750 + 41 : 750;
      const double shear = italic ? 0x366A / 65536.0 : 0;
      std::vector<std::pair<double, double>> expected = {
          {x0, 0}, {x0 + shear * y1, y1}, {x1 + shear * y1, y1}, {x1, 0}};
      std::vector<std::pair<double, double>> points = Points(outline);
      // The contour closes on its first point.
      std::set<std::pair<double, double>> got(points.begin(), points.end());
      ASSERT_EQ(got.size(), 4u);
      for (const auto& corner : expected) {
        bool found = false;
        for (const auto& p : got) {
          // FreeType rounds to whole units at each step.
          found = found || (std::fabs(p.first - corner.first) <= 1.5 &&
                            std::fabs(p.second - corner.second) <= 1.5);
        }
        EXPECT_TRUE(found) << corner.first << ", " << corner.second << " got " \
                           << testing::PrintToString(got);
      }
    }
  }
  // One read of the file for every style of it.
  EXPECT_EQ(reads.load(), 1);
}

TEST(FontCache, SameRequestSameFace) {
  CA_FontCache cache;
  std::atomic<int> reads{0};
  CCA_Font* regular = cache.TextFont(Embedded(fonttest::Regular(), &reads));
  CCA_Font* bold = cache.TextFont(Embedded(fonttest::Regular(), &reads, 700));
  ASSERT_NE(regular, nullptr);
  ASSERT_NE(bold, nullptr);
  EXPECT_NE(regular, bold);
  EXPECT_EQ(cache.TextFont(Embedded(fonttest::Regular(), &reads)), regular);
  EXPECT_EQ(cache.TextFont(Embedded(fonttest::Regular(), &reads, 800)), bold);
  // 600 picks a bold design but synthesises nothing.
  EXPECT_EQ(cache.TextFont(Embedded(fonttest::Regular(), &reads, 600)), regular);
  EXPECT_EQ(reads.load(), 1);
}

// A face with a bold or italic design of its own is drawn as it is.
TEST(FontCache, RealBoldAndItalicFacesAreNotSynthesised) {
  struct Case {
    int weight;
    bool italic;
    const char* file;
  };
  const Case cases[] = {
      {700, false, "DejaVuSans-Bold.ttf"},
      {400, true, "DejaVuSans-Oblique.ttf"},
      {900, true, "DejaVuSans-BoldOblique.ttf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = std::string("/usr/share/fonts/truetype/dejavu/") + c.file;
    if (!fonttest::Installed(path.c_str())) continue;
    CA_FontCache cache;
    CA_FontRequest request;
    request.family = "DejaVu Sans";
    request.weight = c.weight;
    request.italic = c.italic;
    CCA_Font* font = cache.TextFont(request);
    ASSERT_NE(font, nullptr);
    std::unique_ptr<CCA_Font> direct(CA_CreateFontFromFile(path.c_str()));
    ASSERT_NE(direct, nullptr);
    const unsigned glyph = direct->GlyphIndexFromCharCode(u'H');
    ASSERT_EQ(font->GlyphIndexFromCharCode(u'H'), glyph);
    CA_FontOutline drawn, plain;
    ASSERT_TRUE(CA_GetGlyphOutline(font, glyph, &drawn));
    ASSERT_TRUE(CA_GetGlyphOutline(direct.get(), glyph, &plain));
    EXPECT_EQ(Points(drawn), Points(plain));
  }
}

// Every index the embedded font has is its own code; nothing else is.
TEST(FontCache, GlyphFontMapsEveryIndexTheFontHas) {
  CA_FontCache cache;
  CA_FontRequest request = Embedded(GlyphsFont(), nullptr);
  CCA_Font* glyphs = cache.GlyphFont(request);
  ASSERT_NE(glyphs, nullptr);
  for (unsigned g = 0; g <= 0xFFFF; ++g) {
    const unsigned want = g >= 1 && g < 7000 ? g : 0;
    ASSERT_EQ(glyphs->GlyphIndexFromCharCode(g), want) << g;
  }
  for (unsigned g : {5u, 6500u, 6999u}) {
    EXPECT_EQ(glyphs->GetGlyphWidth(g), 1000);
    CA_FontOutline outline;
    EXPECT_TRUE(CA_GetGlyphOutline(glyphs, g, &outline)) << g;
  }
  CA_FontOutline empty;
  EXPECT_FALSE(CA_GetGlyphOutline(glyphs, 6, &empty));
  EXPECT_FALSE(CA_GetGlyphOutline(glyphs, 7000, &empty));
  // Drawn by code the same file maps nothing: it has no character map.
  CCA_Font* text = cache.TextFont(request);
  ASSERT_NE(text, nullptr);
  EXPECT_NE(text, glyphs);
  EXPECT_EQ(text->GlyphIndexFromCharCode(u'A'), 0u);
  EXPECT_EQ(cache.GlyphFont(request), glyphs);
}

TEST(FontCache, NoEmbeddedFileNoGlyphFont) {
  CA_FontCache cache;
  CA_FontRequest none;
  none.family = "DejaVu Sans";
  EXPECT_EQ(cache.GlyphFont(none), nullptr);
  // A file that is no font, and one that cannot be read.
  CA_FontRequest junk;
  junk.embeddedKey = "junk";
  junk.readEmbedded = [](std::vector<unsigned char>& bytes) {
    bytes.assign(100, 7);
    return true;
  };
  EXPECT_EQ(cache.GlyphFont(junk), nullptr);
  CA_FontRequest unreadable;
  unreadable.embeddedKey = "gone";
  unreadable.readEmbedded = [](std::vector<unsigned char>&) { return false; };
  EXPECT_EQ(cache.GlyphFont(unreadable), nullptr);
  // Text still draws, in a fallback face.
  EXPECT_NE(cache.TextFont(junk), nullptr);
  EXPECT_NE(cache.TextFont(unreadable), nullptr);
}

TEST(FontCache, MissingCharactersFallBack) {
  CA_FontCache cache;
  CA_FontRequest request = Embedded(GlyphsFont(), nullptr);
  CCA_Font* fallback = cache.FallbackFor(request, u'A');
  ASSERT_NE(fallback, nullptr);
  EXPECT_NE(fallback->GlyphIndexFromCharCode(u'A'), 0u);
  // The named family comes before the fallback families.
  if (fonttest::Installed(fonttest::kDejaVuSans)) {
    request.family = "DejaVu Sans";
    CCA_Font* named = cache.FallbackFor(request, u'A');
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(std::string(named->GetLoadedFamily().c_str()), "DejaVu Sans");
  }
  // A noncharacter nobody draws.
  EXPECT_EQ(cache.FallbackFor(request, 0xFFFF), nullptr);
}

// A font remembers indices, advances and outlines: every remembered answer
// is the one a font that never answered before gives.
TEST(FontCache, RememberedAnswersMatchFreshOnes) {
  if (!fonttest::Installed(fonttest::kDejaVuSans)) GTEST_SKIP() << "DejaVu Sans is not installed";
  std::unique_ptr<CCA_Font> used(CA_CreateFontFromFile(fonttest::kDejaVuSans));
  std::unique_ptr<CCA_Font> fresh(CA_CreateFontFromFile(fonttest::kDejaVuSans));
  ASSERT_NE(used, nullptr);
  ASSERT_NE(fresh, nullptr);
  const unsigned glyphs = static_cast<unsigned>(CA_GetFTFace(used.get())->num_glyphs);
  for (unsigned g = 0; g <= glyphs; ++g) {
    CA_FontOutline outline;
    CA_GetGlyphOutline(used.get(), g, &outline);
    used->GetGlyphWidth(g);
  }
  for (unsigned code = 0; code < 0x3000; ++code) used->GlyphIndexFromCharCode(code);
  for (unsigned g = glyphs + 1; g-- > 0;) {
    CA_FontOutline remembered, loaded;
    const bool a = CA_GetGlyphOutline(used.get(), g, &remembered);
    const bool b = CA_GetGlyphOutline(fresh.get(), g, &loaded);
    ASSERT_EQ(a, b) << g;
    ASSERT_EQ(Points(remembered), Points(loaded)) << g;
    ASSERT_EQ(remembered.evenOdd, loaded.evenOdd) << g;
    ASSERT_EQ(used->GetGlyphWidth(g), fresh->GetGlyphWidth(g)) << g;
  }
  for (unsigned code = 0x3000; code-- > 0;) {
    ASSERT_EQ(used->GlyphIndexFromCharCode(code), fresh->GlyphIndexFromCharCode(code)) << code;
  }
}

// Many threads asking and drawing at once get the faces and outlines one
// thread gets.
TEST(FontCache, SharedAcrossThreads) {
  CA_FontCache cache;
  std::atomic<int> reads{0};
  std::vector<CA_FontRequest> requests;
  for (int weight : {400, 700}) {
    for (bool italic : {false, true}) {
      requests.push_back(Embedded(fonttest::Regular(), &reads, weight, italic));
    }
  }
  const char16_t text[] = u"中国测试ABCWaim";
  std::vector<CCA_Font*> faces;
  std::vector<std::vector<std::pair<double, double>>> reference;
  {
    CA_FontCache single;
    for (const CA_FontRequest& request : requests) {
      CCA_Font* font = single.TextFont(request);
      ASSERT_NE(font, nullptr);
      for (const char16_t* c = text; *c; ++c) {
        CA_FontOutline outline;
        CA_GetGlyphOutline(font, font->GlyphIndexFromCharCode(*c), &outline);
        reference.push_back(Points(outline));
      }
    }
  }
  reads = 0;
  std::atomic<int> mismatches{0};
  std::vector<std::vector<CCA_Font*>> seen(8);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 20; ++round) {
        std::size_t k = 0;
        for (const CA_FontRequest& request : requests) {
          CCA_Font* font = cache.TextFont(request);
          if (round == 0) seen[t].push_back(font);
          for (const char16_t* c = text; *c; ++c, ++k) {
            CA_FontOutline outline;
            const unsigned glyph = font->GlyphIndexFromCharCode(*c);
            CA_GetGlyphOutline(font, glyph, &outline);
            if (Points(outline) != reference[k] || font->GetGlyphWidth(glyph) <= 0) {
              ++mismatches;
            }
          }
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches.load(), 0);
  EXPECT_EQ(reads.load(), 1);
  for (int t = 1; t < 8; ++t) EXPECT_EQ(seen[t], seen[0]);
}

}  // namespace
