// The stamp layouts against a separately written reference
// (independent_reference.h), through the recording device and the test
// font: every size, matrix and text object must match to the bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "independent_reference.h"
#include "platform/cca_font.h"
#include "platform/cca_matrix.h"
#include "platform/cofd_annotationseal.h"
#include "support/recording_device.h"
#include "stamp/stamp_on_page.h"
#include "stamp/stamp_renderer.h"
#include "support/fixtures.h"
#include "varnel/varnel.h"

namespace {

using conformance::Metrics;
using conformance::TextRun;
using conformance::TextParam;
using testsupport::RecordedCall;
using testsupport::RecordingDevice;

const char16_t kFamily[] = u"Varnel Test";

// Alphabet of the random texts: full-width, proportional, no-outline and
// glyph-less units (乙, z, a lone surrogate), and `m`, whose advance differs
// between the faces.
const char16_t kAlphabet[] = u"中国测试印章公司专用AW1abim_ \u3000乙z\xD840";

constexpr int kAlphabetSize = static_cast<int>(sizeof kAlphabet / sizeof kAlphabet[0]) - 1;

// n units walking the alphabet with a stride, so grids see every kind.
std::u16string CyclicText(int n, int stride, int shift) {
  std::u16string text;
  for (int i = 0; i < n; ++i) text += kAlphabet[(i * stride + shift) % kAlphabetSize];
  return text;
}

uint32_t Bits(float v) {
  uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

std::string Hex(const std::u16string& s) {
  std::ostringstream out;
  out << std::hex << std::uppercase;
  for (char16_t u : s) out << static_cast<unsigned>(u) << ' ';
  return out.str();
}

std::string Show(const CCA_Matrix& m) {
  std::ostringstream out;
  out.precision(9);
  out << "[" << m.a << " " << m.b << " " << m.c << " " << m.d << " " << m.e << " " << m.f << "]";
  return out.str();
}

std::string Show(const CCA_GRect& r) {
  std::ostringstream out;
  out.precision(9);
  out << "(" << r.left << " " << r.top << " " << r.right << " " << r.bottom << ")";
  return out.str();
}

bool SameBits(const CCA_Matrix& x, const CCA_Matrix& y) {
  return Bits(x.a) == Bits(y.a) && Bits(x.b) == Bits(y.b) && Bits(x.c) == Bits(y.c) &&
         Bits(x.d) == Bits(y.d) && Bits(x.e) == Bits(y.e) && Bits(x.f) == Bits(y.f);
}

bool SameBits(const CCA_GRect& x, const CCA_GRect& y) {
  return Bits(x.left) == Bits(y.left) && Bits(x.top) == Bits(y.top) &&
         Bits(x.right) == Bits(y.right) && Bits(x.bottom) == Bits(y.bottom);
}

bool Finite(const CCA_Matrix& m) {
  return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
         std::isfinite(m.e) && std::isfinite(m.f);
}

std::string Describe(const TextParam& p) {
  std::ostringstream out;
  out << "text=[" << Hex(p.text.GetBuffer() ? std::u16string(p.text.GetBuffer()) : u"")
      << "] layout=" << p.layout << " h=" << p.horizontalAlign << " v=" << p.verticalAlign
      << " outside=" << p.outside << " fontSize=" << p.fontSize << " wp=" << p.widthPercent
      << " angle=" << p.angle << " offset=" << p.offsetX << "," << p.offsetY << " bold=" << p.bold
      << " italic=" << p.italic;
  return out.str();
}

TextParam MakeParam(const std::u16string& text) {
  TextParam p{};
  p.text = CCA_WString(text.c_str(), static_cast<int>(text.size()));
  p.fontName = CCA_WString(kFamily);
  p.color = 0xFFCC1122u;
  return p;
}

// The text calls of a drawing against the reference's runs, to the bit.
testing::AssertionResult SameRuns(const std::vector<RecordedCall>& got,
                                  const std::vector<TextRun>& want) {
  if (got.size() != want.size()) {
    return testing::AssertionFailure()
           << got.size() << " text calls, reference " << want.size();
  }
  for (size_t i = 0; i < got.size(); ++i) {
    const RecordedCall& g = got[i];
    const TextRun& w = want[i];
    if (g.units != w.units || g.count != w.count) {
      return testing::AssertionFailure() << "call " << i << ": units [" << Hex(g.units) << "] x"
                                         << g.count << ", reference [" << Hex(w.units) << "] x"
                                         << w.count;
    }
    if (Bits(g.size) != Bits(w.size)) {
      return testing::AssertionFailure() << "call " << i << ": size " << g.size << ", reference "
                                         << w.size;
    }
    if (!g.hasMatrix || !SameBits(g.matrix, w.matrix)) {
      return testing::AssertionFailure() << "call " << i << ": matrix " << Show(g.matrix)
                                         << ", reference " << Show(w.matrix);
    }
    if (g.color != w.color || g.font == nullptr || g.font != got[0].font) {
      return testing::AssertionFailure() << "call " << i << ": colour or font differs";
    }
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult SameObjects(const std::vector<varnel::TextObject>& got,
                                     const std::vector<varnel::TextObject>& want) {
  if (got.size() != want.size()) {
    return testing::AssertionFailure() << got.size() << " objects, reference " << want.size();
  }
  for (size_t i = 0; i < got.size(); ++i) {
    const varnel::TextObject& g = got[i];
    const varnel::TextObject& w = want[i];
    if (!SameBits(g.rect, w.rect)) {
      return testing::AssertionFailure() << "object " << i << ": rect " << Show(g.rect)
                                         << ", reference " << Show(w.rect);
    }
    if (!SameBits(g.matrix, w.matrix)) {
      return testing::AssertionFailure() << "object " << i << ": matrix " << Show(g.matrix)
                                         << ", reference " << Show(w.matrix);
    }
    if (g.chars.size() != w.chars.size()) {
      return testing::AssertionFailure() << "object " << i << ": " << g.chars.size()
                                         << " chars, reference " << w.chars.size();
    }
    for (size_t c = 0; c < g.chars.size(); ++c) {
      const varnel::TextChar& gc = g.chars[c];
      const varnel::TextChar& wc = w.chars[c];
      if (gc.code != wc.code || Bits(gc.x) != Bits(wc.x) || Bits(gc.y) != Bits(wc.y)) {
        std::ostringstream out;
        out.precision(9);
        out << "object " << i << " char " << c << ": (" << std::hex << gc.code << std::dec << ", "
            << gc.x << ", " << gc.y << "), reference (" << std::hex << wc.code << std::dec
            << ", " << wc.x << ", " << wc.y << ")";
        return testing::AssertionFailure() << out.str();
      }
    }
  }
  return testing::AssertionSuccess();
}

// Fixed-seed draws that do not depend on the standard library's
// distributions.
class Draw {
 public:
  explicit Draw(uint32_t seed) : engine_(seed) {}
  int Int(int lo, int hi) {
    uint32_t span = static_cast<uint32_t>(hi - lo) + 1u;
    return lo + static_cast<int>(engine_() % span);
  }
  float Float(float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(engine_() >> 8) / 16777216.0f;
  }
  std::u16string Text(int maxLength) {
    int n = Int(1, maxLength);
    std::u16string text;
    for (int i = 0; i < n; ++i) text += kAlphabet[Int(0, kAlphabetSize - 1)];
    return text;
  }
  // Page-space parameters; the caller picks layout, vertical code, angle.
  TextParam PageParam() {
    TextParam p = MakeParam(Text(40));
    p.horizontalAlign = Int(-1, 3);
    p.outside = Int(0, 2);
    p.fontSize = static_cast<unsigned>(Int(0, 9) == 0 ? Int(41, 3000) : Int(1, 40));
    p.offsetX = Int(-5, 5);
    p.offsetY = Int(-5, 5);
    p.bold = Int(0, 1);
    p.italic = Int(0, 1);
    return p;
  }
  // Either edge may come first.
  CCA_GRect Box() {
    float l = Float(-50, 150), t = Float(-50, 250);
    return CCA_GRect(l, t, l + Float(-80, 80), t + Float(-80, 80));
  }

 private:
  std::mt19937 engine_;
};

class IndependentConformance : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    CCA_Context* context = CCA_Context::Create();
    for (const char* file : {"VarnelTest.ttf", "VarnelTest-Bold.ttf", "VarnelTest-Italic.ttf"}) {
      std::string path = testsupport::SourcePath(std::string("tests/fixtures/fonts/") + file);
      registered_ = context->RegisterFontFile(CCA_WString(kFamily), path.c_str()) && registered_;
    }
  }
  static void TearDownTestSuite() { CCA_Context::Destroy(); }

  void SetUp() override { ASSERT_TRUE(registered_); }

  // The font that the call under test loads, loaded the same way.
  struct LoadedFont {
    explicit LoadedFont(const TextParam& p) : font(new CCA_Font(nullptr)) {
      loaded = font->LoadFont(p.fontName, p.fontName, 3, p.bold ? 700 : 400, p.italic) != 0;
      CCA_Font* f = font.get();
      glyphs.index = [f](CA_WCHAR u) { return f->GlyphIndexFromCharCode(u); };
      glyphs.advance = [f](unsigned int g) { return f->GetGlyphWidth(g); };
      glyphs.height = [f](unsigned int g) { return f->GetGlyphHeight(g); };
      CCA_FontEngine* fe = CCA_Context::Get()->fontEngine;
      CA_FontFace face = f->GetFontFace();
      engine.index = [fe, face](CA_WCHAR u) { return fe->GetGlyphIndex(face, u); };
      engine.advance = [fe, face](unsigned int g) { return fe->GetGlyphAdvance(face, g); };
      engine.height = [fe, face](unsigned int g) { return fe->GetGlyphHeight(face, g); };
    }
    std::unique_ptr<CCA_Font> font;
    bool loaded = false;
    Metrics glyphs;  // the CCA_Font's own metrics
    Metrics engine;  // the context font engine on the font's face
  };

  // A device drawing through AddStampOnDevice against the reference.
  static testing::AssertionResult CheckDevice(const TextParam& p, unsigned int w, unsigned int h) {
    LoadedFont font(p);
    if (!font.loaded) return testing::AssertionFailure() << "reference font not loaded";
    RecordingDevice device(w, h);
    if (!varnel::AddStampOnDevice(&device, p)) {
      return testing::AssertionFailure() << "AddStampOnDevice false";
    }
    bool round = p.layout == 1 || p.layout == 2;
    std::vector<TextRun> want = round ? conformance::RoundOnDevice(p, w, h, font.glyphs)
                                  : conformance::LineOnDevice(p, w, h, font.glyphs);
    return SameRuns(device.TextCalls(), want);
  }

  static testing::AssertionResult CheckPage(const CCA_GRect& box, const CCA_Matrix& page,
                                            const TextParam& p) {
    LoadedFont font(p);
    RecordingDevice device(1000, 1000);
    varnel::AddStampOnPage(&device, box, page, p);
    return SameRuns(device.TextCalls(),
                    conformance::OnPage(box, page, p, font.engine, font.glyphs));
  }

  static testing::AssertionResult CheckRects(const CCA_GRect& box, const TextParam& p) {
    LoadedFont font(p);
    std::unique_ptr<COFD_AnnotationSeal> seal(new COFD_AnnotationSeal());
    seal->SetBoundary(box);
    // Something already in the vector stays in front of what is appended.
    varnel::TextObject earlier;
    earlier.rect = CCA_GRect(1, 2, 3, 4);
    std::vector<varnel::TextObject> got(1, earlier);
    std::vector<varnel::TextObject> want(1, earlier);
    bool gotOk = varnel::GetSealImageTextRect(seal.get(), p, got);
    bool wantOk = conformance::TextRects(box, p, font.engine, font.glyphs, want);
    if (gotOk != wantOk) {
      return testing::AssertionFailure() << "returned " << gotOk << ", reference " << wantOk;
    }
    return SameObjects(got, want);
  }

  static bool registered_;
};

bool IndependentConformance::registered_ = true;

// The reference itself on the worked examples, so that a fault shared by the
// reference and the library cannot hide behind their agreement.
TEST_F(IndependentConformance, ReferenceMeetsWorkedExamples) {
  TextParam p = MakeParam(u"中国测试印章公司专用");
  LoadedFont font(p);
  ASSERT_TRUE(font.loaded);

  // Ten full-width glyphs, 80 % of 200 pixels: size 16, left end at the
  // left edge, spanning 160.
  p.widthPercent = 80;
  p.horizontalAlign = 0;
  p.verticalAlign = 1;
  std::vector<TextRun> line = conformance::LineOnDevice(p, 200, 200, font.glyphs);
  ASSERT_EQ(line.size(), 1u);
  EXPECT_EQ(line[0].size, 16.0f);
  EXPECT_TRUE(SameBits(line[0].matrix, CCA_Matrix(1, 0, -0.0f, 1, 0, 200)));
  p.horizontalAlign = 1;  // nominal line ends at the right edge: x = 100 + trunc(100 - 160)
  EXPECT_EQ(conformance::LineOnDevice(p, 200, 200, font.glyphs)[0].matrix.e, 40.0f);
  p.horizontalAlign = 2;
  p.verticalAlign = 0;  // centred on the middle; baseline trunc(12.8) = 12 below the top
  line = conformance::LineOnDevice(p, 200, 200, font.glyphs);
  EXPECT_EQ(line[0].matrix.e, 20.0f);
  EXPECT_EQ(line[0].matrix.f, 12.0f);

  // Round, 200 x 200, size 30, four units from start 0: centres at 9, 12,
  // 3 and 6 o'clock turned -90, 0, 90, 180; "Center"/"Top" starts at 12.
  struct Centre {
    float x, y, r;
  };
  const Centre fromLeft[] = {{20, 100, -90}, {100, 20, 0}, {180, 100, 90}, {100, 180, 180}};
  const Centre fromTop[] = {{100, 20, 0}, {180, 100, 90}, {100, 180, 180}, {20, 100, -90}};
  for (int start = 0; start < 2; ++start) {
    TextParam q = MakeParam(u"中国测试");
    q.fontSize = 30;
    q.horizontalAlign = start == 0 ? 1 : 2;
    q.verticalAlign = start == 0 ? 2 : 0;
    std::vector<TextRun> round = conformance::RoundOnDevice(q, 200, 200, font.glyphs);
    ASSERT_EQ(round.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      const Centre& c = start == 0 ? fromLeft[i] : fromTop[i];
      const CCA_Matrix& m = round[i].matrix;
      SCOPED_TRACE(testing::Message() << "start " << start << " glyph " << i);
      EXPECT_NEAR(m.e + 15 * m.a, c.x, 1e-3);  // origin plus half the 30-pixel advance
      EXPECT_NEAR(m.f + 15 * m.b, c.y, 1e-3);
      EXPECT_NEAR(std::atan2(m.b, m.a) * 180 / M_PI, c.r, 1e-3);
    }
  }

  // n = 25: glyph 19 lies at 273.6 degrees, in the fourth quadrant (lower
  // left when starting at the left end: x < 0, below the centre).
  TextParam q = MakeParam(std::u16string(25, u'中'));
  q.fontSize = 30;
  std::vector<TextRun> round = conformance::RoundOnDevice(q, 200, 200, font.glyphs);
  ASSERT_EQ(round.size(), 25u);
  float cx19 = round[19].matrix.e + 15 * round[19].matrix.a;
  float cy19 = round[19].matrix.f + 15 * round[19].matrix.b;
  EXPECT_NEAR(std::atan2(cy19 - 100, cx19 - 100) * 180 / M_PI, 273.6 - 360 + 180, 1e-2);

  // Page: 12 pt is 12 x 25.4 / 72 mm; right-aligned text 10 mm wide in a
  // 6 mm box starts 4 mm left of the box.
  TextParam s = MakeParam(u"AAAAA");  // 5 x 0.7 em
  s.fontSize = 12;
  CCA_GRect box(10, 20, 16, 40);
  std::vector<TextRun> page = conformance::OnPage(box, CCA_Matrix(), s, font.engine, font.glyphs);
  ASSERT_EQ(page.size(), 1u);
  EXPECT_EQ(page[0].size, static_cast<float>(12 * 25.4 / 72));
  s.fontSize = static_cast<unsigned>(std::lround(10.0 / 3.5 * 72 / 25.4));  // about 10 mm
  s.horizontalAlign = 1;
  page = conformance::OnPage(box, CCA_Matrix(), s, font.engine, font.glyphs);
  float width = 3.5f * static_cast<float>(s.fontSize * 25.4 / 72);
  EXPECT_NEAR(page[0].matrix.e, 16 - width, 1e-4);

  // Rectangles: glyph heights 3.00 then 3.05 mm keep 3.00; the centre band
  // of a 100..140 box with maxH 4 (size 5: CJK 0.8 em) is 122 / 117.
  TextParam r = MakeParam(u"ab");
  r.fontSize = static_cast<unsigned>(5 * 72 / 25.4 + 0.5);
  std::vector<varnel::TextObject> rects;
  ASSERT_TRUE(conformance::TextRects(CCA_GRect(10, 20, 50, 60), r, font.engine, font.glyphs,
                                     rects));
  float size = static_cast<float>(r.fontSize * 25.4 / 72);
  EXPECT_EQ(rects[0].rect.bottom, 20 + 0.6f * size + 1);  // 'a' only: 'b' not 0.1 taller
}

// Straight device layout over every alignment code (in and out of range),
// odd and even sizes, widths, angles and offsets.
TEST_F(IndependentConformance, DeviceLineGrid) {
  const std::u16string texts[] = {u"中国测试印章公司专用", u"Aa1bWim", u"A乙z b", u"乙z",
                                  u"中", std::u16string(u"m\0_\u3000", 4)};
  const int aligns[] = {0, 1, 2, 5, -1};
  const int valigns[] = {0, 1, 2, 7};
  struct Size {
    unsigned int w, h;
  };
  const Size sizes[] = {{200, 200}, {201, 199}, {1, 1}, {472, 472}, {333, 120}};
  const float angles[] = {0.0f, 30.0f, -45.0f, 90.0f, 180.5f, 17.3f};
  const unsigned int widths[] = {0, 80, 137, 30000000u, 4294967295u};  // the last two wrap
  const int layouts[] = {0, 3, -1};
  int index = 0;
  for (int ha : aligns) {
    for (int va : valigns) {
      for (const Size& s : sizes) {
        for (unsigned int wp : widths) {
          ++index;
          TextParam p = MakeParam(texts[index % 6]);
          p.horizontalAlign = ha;
          p.verticalAlign = va;
          p.widthPercent = wp;
          p.angle = angles[index % 6];
          p.offsetX = (index % 3) * 7 - 5;
          p.offsetY = (index % 4) * -6 + 4;
          p.layout = layouts[index % 3];
          p.fontSize = static_cast<unsigned>(index % 50);  // ignored by this layout
          p.bold = index % 5 == 0;
          p.italic = index % 7 == 0;
          EXPECT_TRUE(CheckDevice(p, s.w, s.h)) << s.w << "x" << s.h << " " << Describe(p);
        }
      }
    }
  }
}

TEST_F(IndependentConformance, DeviceLineRandomised) {
  Draw draw(20261222u);
  for (int i = 0; i < 1500; ++i) {
    TextParam p = MakeParam(draw.Text(24));
    p.horizontalAlign = draw.Int(-1, 3);
    p.verticalAlign = draw.Int(-1, 3);
    p.widthPercent = static_cast<unsigned>(draw.Int(0, 250));
    p.angle = draw.Float(-400.0f, 400.0f);
    p.offsetX = draw.Int(-300, 300);
    p.offsetY = draw.Int(-300, 300);
    p.bold = draw.Int(0, 1);
    p.italic = draw.Int(0, 1);
    unsigned int w = static_cast<unsigned>(draw.Int(1, 900));
    unsigned int h = static_cast<unsigned>(draw.Int(1, 900));
    ASSERT_TRUE(CheckDevice(p, w, h)) << "case " << i << " " << w << "x" << h << " "
                                      << Describe(p);
  }
}

// Round device layout: every count up to 40 and a few large ones, every
// start, odd and non-square devices, offsets of both signs.
TEST_F(IndependentConformance, DeviceRoundGrid) {
  struct Start {
    int h, v;
  };
  const Start starts[] = {{1, 2}, {2, 0}, {0, 2}, {2, 1}, {0, 0}, {5, 5}, {2, 2}, {1, 1}, {1, 0}};
  struct Size {
    unsigned int w, h;
  };
  // The large ones overflow A2 t t to infinity next to the vertical axis.
  const Size sizes[] = {{200, 200}, {201, 157}, {472, 472}, {300, 121}, {4001, 3000}};
  struct Offset {
    int x, y;
  };
  const Offset offsets[] = {{0, 0}, {10, -5}, {-20, -20}, {30, 2}};
  const unsigned int fontSizes[] = {30, 17, 48, 1};
  std::vector<int> counts;
  for (int n = 1; n <= 40; ++n) counts.push_back(n);
  for (int n : {64, 100, 361, 1000}) counts.push_back(n);
  int index = 0;
  for (int n : counts) {
    for (const Start& st : starts) {
      ++index;
      TextParam p = MakeParam(CyclicText(n, 7, index));
      p.layout = 1 + index % 2;
      p.horizontalAlign = st.h;
      p.verticalAlign = st.v;
      p.fontSize = fontSizes[index % 4];
      p.offsetX = offsets[index % 4].x;
      p.offsetY = offsets[(index / 4) % 4].y;
      p.angle = 33.0f;         // ignored
      p.widthPercent = 55;     // ignored
      const Size& s = sizes[index % 5];
      EXPECT_TRUE(CheckDevice(p, s.w, s.h)) << s.w << "x" << s.h << " " << Describe(p);
    }
  }
}

TEST_F(IndependentConformance, DeviceRoundRandomised) {
  Draw draw(472u);
  int compared = 0;
  for (int i = 0; i < 1500; ++i) {
    TextParam p = MakeParam(draw.Text(48));
    p.layout = draw.Int(1, 2);
    p.horizontalAlign = draw.Int(-1, 3);
    p.verticalAlign = draw.Int(-1, 3);
    p.fontSize = static_cast<unsigned>(draw.Int(0, 80));
    unsigned int w = static_cast<unsigned>(draw.Int(40, 900));
    unsigned int h = static_cast<unsigned>(draw.Int(40, 900));
    p.offsetX = draw.Int(-60, static_cast<int>(w / 2));
    p.offsetY = draw.Int(-60, static_cast<int>(h / 2));
    LoadedFont font(p);
    std::vector<TextRun> want = conformance::RoundOnDevice(p, w, h, font.glyphs);
    if (!conformance::AllFinite(want)) continue;  // a zero semi-axis: open, see below
    ++compared;
    ASSERT_TRUE(CheckDevice(p, w, h)) << "case " << i << " " << w << "x" << h << " "
                                      << Describe(p);
  }
  EXPECT_GT(compared, 1400);
}

// What the rules leave open (a zero semi-axis, an offset past the half size)
// may be drawn any way, but nothing that is not finite reaches the device.
TEST_F(IndependentConformance, DeviceRoundOpenCasesStayFinite) {
  struct Case {
    unsigned int w, h;
    unsigned int fontSize;
    int offsetX, offsetY;
  };
  const Case cases[] = {
      {200, 200, 30, 80, 0},    // horizontal semi-axis 100 - 80 - 20 = 0
      {200, 200, 30, 0, 80},    // vertical one 0
      {200, 200, 30, 80, 80},   // both
      {200, 200, 0, 100, 100},  // no inset, offsets of the half size
      {200, 200, 30, 101, 0},   // offset past the half size: the difference wraps
      {200, 200, 30, 0, 5000},
  };
  for (const Case& c : cases) {
    for (int n : {1, 2, 4, 7}) {
      TextParam p = MakeParam(std::u16string(static_cast<size_t>(n), u'中'));
      p.layout = 1;
      p.fontSize = c.fontSize;
      p.offsetX = c.offsetX;
      p.offsetY = c.offsetY;
      RecordingDevice device(c.w, c.h);
      EXPECT_TRUE(varnel::AddStampOnDevice(&device, p)) << Describe(p);
      for (const RecordedCall& call : device.TextCalls()) {
        EXPECT_TRUE(Finite(call.matrix) && std::isfinite(call.size))
            << Describe(p) << " " << Show(call.matrix);
      }
    }
  }
}

// The renderer's own results: layouts 1 and 2 alike, the engine gone after
// a drawing, -2 for a family that cannot be loaded.
TEST_F(IndependentConformance, RendererResults) {
  TextParam p = MakeParam(u"中国测试印章");
  p.fontSize = 24;
  RecordingDevice one(300, 300), two(300, 300);
  p.layout = 1;
  varnel::StampRenderer first;
  EXPECT_EQ(first.Render(&one, p), 0);
  EXPECT_EQ(first.engine, nullptr);
  p.layout = 2;
  varnel::StampRenderer second;
  EXPECT_EQ(second.Render(&two, p), 0);
  EXPECT_EQ(one.Log(), two.Log());

  p.fontName = CCA_WString(u"No Such Family Anywhere");
  RecordingDevice none(300, 300);
  varnel::StampRenderer third;
  EXPECT_EQ(third.Render(&none, p), -2);
  EXPECT_TRUE(none.TextCalls().empty());
  EXPECT_FALSE(varnel::AddStampOnDevice(&none, p));
  EXPECT_TRUE(none.TextCalls().empty());
}

std::vector<std::string> g_reports;
void Report(int code, const std::string& message) {
  g_reports.push_back(std::to_string(code) + " " + message);
}

// Messages reach an installed callback exactly when the engines fail, and
// never change the renderer's result.
TEST_F(IndependentConformance, RendererReports) {
  struct Case {
    const char* what;
    int layout;
    std::u16string text;
    const char16_t* family;
    int deviceResult;
    int result;
    size_t calls;
    std::vector<std::string> reports;
  };
  const Case cases[] = {
      {"drawn", 0, u"中国", kFamily, 1, 0, 1, {}},
      {"line refused", 0, u"中国", kFamily, 0, 0, 1, {"0 Draw Line Error"}},
      {"round refused", 1, u"中国", kFamily, 0, 0, 2, {}},
      {"empty line", 0, u"", kFamily, 1, 0, 0, {}},
      {"empty round", 2, u"", kFamily, 1, 0, 0, {}},
      {"no font", 0, u"中国", u"No Such Family Anywhere", 1, -2, 0, {"0 Font Load Error"}},
      {"no font, round", 1, u"中国", u"No Such Family Anywhere", 1, -2, 0, {"0 Font Load Error"}},
  };
  for (const Case& c : cases) {
    TextParam p = MakeParam(c.text);
    p.layout = c.layout;
    p.fontSize = 20;
    p.widthPercent = 50;
    p.fontName = CCA_WString(c.family);
    RecordingDevice device(200, 200);
    device.SetDrawTextResult(c.deviceResult);
    g_reports.clear();
    varnel::StampRenderer renderer;
    renderer.errorCallback = Report;
    EXPECT_EQ(renderer.Render(&device, p), c.result) << c.what;
    EXPECT_EQ(device.TextCalls().size(), c.calls) << c.what;
    EXPECT_EQ(g_reports, c.reports) << c.what;
    // Without a callback the exported function says only true or false.
    RecordingDevice again(200, 200);
    again.SetDrawTextResult(c.deviceResult);
    g_reports.clear();
    EXPECT_EQ(varnel::AddStampOnDevice(&again, p), c.result == 0) << c.what;
    EXPECT_TRUE(g_reports.empty()) << c.what;
  }

  // After a font failure the configured engine stays and is reused as it
  // is: a second Render with loadable parameters still fails.
  TextParam bad = MakeParam(u"中国");
  bad.fontName = CCA_WString(u"No Such Family Anywhere");
  TextParam good = MakeParam(u"中国");
  RecordingDevice device(200, 200);
  varnel::StampRenderer renderer;
  EXPECT_EQ(renderer.Render(&device, bad), -2);
  EXPECT_NE(renderer.engine, nullptr);
  EXPECT_EQ(renderer.Render(&device, good), -2);
  EXPECT_TRUE(device.TextCalls().empty());
}

namespace pagecases {

const CCA_GRect kBoxes[] = {
    CCA_GRect(10, 20, 50, 60),          // plain
    CCA_GRect(50, 20, 10, 60),          // left > right
    CCA_GRect(10, 60, 50, 20),          // top > bottom
    CCA_GRect(50, 60, 10, 20),          // both mirrored
    CCA_GRect(0, 0, 6, 3),              // small
    CCA_GRect(100.25f, 33.3f, 141.7f, 80.1f),
    CCA_GRect(0, 0, 5000, 3000),  // overflows A2 t t next to the vertical axis
};

const CCA_Matrix kPages[] = {
    CCA_Matrix(),
    CCA_Matrix(11.811024f, 0, 0, 11.811024f, -5.5f, 7.25f),  // 300 dpi, shifted
    CCA_Matrix(0, 2.5f, -2.5f, 0, 300, 10),                  // turned a quarter
    CCA_Matrix(3.1f, 0.4f, -0.2f, 2.9f, 1.5f, -3),
};

}  // namespace pagecases

// Straight page layout: every vertical and horizontal code with `outside`
// on and off, over plain and mirrored boxes, angles and page matrices.
TEST_F(IndependentConformance, PageStraightGrid) {
  const std::u16string texts[] = {u"中国测试印章", u"ab", u"Aa1bWim", u"乙z", u"_ a\u3000",
                                  u"W"};
  const float angles[] = {0.0f, 45.0f, 90.0f, -30.0f, 12.5f, 359.0f};
  const unsigned int fontSizes[] = {12, 1, 36, 14, 10};
  int index = 0;
  for (int va : {0, 1, 2, 3, -1, 5}) {
    for (int outside : {0, 1, 7}) {
      for (int ha : {0, 1, 2, 9, -3}) {
        for (const CCA_GRect& box : pagecases::kBoxes) {
          ++index;
          TextParam p = MakeParam(texts[index % 6]);
          p.layout = 0;
          p.verticalAlign = va;
          p.outside = outside;
          p.horizontalAlign = ha;
          p.angle = angles[index % 6];
          p.fontSize = fontSizes[index % 5];
          p.offsetX = 9;  // ignored by the straight layout
          p.offsetY = -4;
          p.bold = index % 3 == 0;
          p.italic = index % 4 == 0;
          const CCA_Matrix& page = pagecases::kPages[index % 4];
          EXPECT_TRUE(CheckPage(box, page, p)) << Show(box) << " page " << Show(page) << " "
                                               << Describe(p);
        }
      }
    }
  }
}

// Round page layout: counts, start pairs, offsets of both signs, boxes and
// page matrices; every non-zero layout is round here.
TEST_F(IndependentConformance, PageRoundGrid) {
  struct Start {
    int h, v;
  };
  const Start starts[] = {{1, 2}, {2, 0}, {0, 2}, {2, 1}, {0, 0}, {7, 2}, {2, 2}};
  struct Offset {
    int x, y;
  };
  const Offset offsets[] = {{0, 0}, {2, -1}, {-3, -3}, {5, 1}};
  const int layouts[] = {1, 2, 3, -1};
  std::vector<int> counts;
  for (int n = 1; n <= 40; ++n) counts.push_back(n);
  for (int n : {100, 361}) counts.push_back(n);
  int index = 0;
  for (int n : counts) {
    for (const Start& st : starts) {
      ++index;
      TextParam p = MakeParam(CyclicText(n, 5, index));
      p.layout = layouts[index % 4];
      p.horizontalAlign = st.h;
      p.verticalAlign = st.v;
      p.fontSize = 8 + static_cast<unsigned>(index % 9);
      p.offsetX = offsets[index % 4].x;
      p.offsetY = offsets[(index / 4) % 4].y;
      p.angle = 21.0f;  // ignored
      p.outside = index % 2;
      const CCA_GRect& box = pagecases::kBoxes[index % 4 == 3 ? 5 + index % 2 : index % 4];
      const CCA_Matrix& page = pagecases::kPages[(index / 3) % 4];
      EXPECT_TRUE(CheckPage(box, page, p)) << Show(box) << " page " << Show(page) << " "
                                           << Describe(p);
    }
  }
}

TEST_F(IndependentConformance, PageRandomised) {
  Draw draw(905u);
  for (int i = 0; i < 1500; ++i) {
    TextParam p = draw.PageParam();
    p.layout = draw.Int(0, 3) - (draw.Int(0, 5) == 0 ? 4 : 0);
    p.verticalAlign = draw.Int(-1, 3);
    p.angle = draw.Float(-360.0f, 360.0f);
    CCA_GRect box = draw.Box();
    CCA_Matrix page(draw.Float(0.5f, 12), draw.Float(-1, 1), draw.Float(-1, 1),
                    draw.Float(0.5f, 12), draw.Float(-100, 100), draw.Float(-100, 100));
    LoadedFont font(p);
    if (!conformance::AllFinite(conformance::OnPage(box, page, p, font.engine, font.glyphs))) {
      continue;  // a zero semi-axis: open
    }
    ASSERT_TRUE(CheckPage(box, page, p)) << "case " << i << " " << Show(box) << " page "
                                         << Show(page) << " " << Describe(p);
  }
}

// The text rectangles: straight bands for the three vertical codes with
// `outside` on and off, every horizontal code, mirrored boxes; round objects
// for counts, starts and offsets.
TEST_F(IndependentConformance, RectsGrid) {
  const std::u16string texts[] = {u"中国测试印章", u"ab", u"Aa1bWim", u"乙z", u"_ a\u3000", u"乙A"};
  int index = 0;
  for (int va : {0, 1, 2, 3, -1}) {
    for (int outside : {0, 1, 4}) {
      for (int ha : {0, 1, 2, 6}) {
        for (const CCA_GRect& box : pagecases::kBoxes) {
          ++index;
          TextParam p = MakeParam(texts[index % 6]);
          p.verticalAlign = va;
          p.outside = outside;
          p.horizontalAlign = ha;
          p.fontSize = 6 + static_cast<unsigned>(index % 20);
          p.angle = 45.0f;  // not applied to the records
          p.bold = index % 3 == 0;
          EXPECT_TRUE(CheckRects(box, p)) << Show(box) << " " << Describe(p);
        }
      }
    }
  }
  for (int n = 1; n <= 40; ++n) {
    for (int start = 0; start < 5; ++start) {
      ++index;
      TextParam p = MakeParam(CyclicText(n, 3, index));
      p.layout = 1 + index % 3;
      const int hs[] = {1, 2, 0, 2, 3};
      const int vs[] = {2, 0, 2, 1, 3};
      p.horizontalAlign = hs[start];
      p.verticalAlign = vs[start];
      p.fontSize = 9 + static_cast<unsigned>(index % 7);
      p.offsetX = index % 5 - 2;
      p.offsetY = index % 3 - 1;
      const CCA_GRect& box = pagecases::kBoxes[index % 6 == 4 ? 0 : index % 6];
      EXPECT_TRUE(CheckRects(box, p)) << Show(box) << " " << Describe(p);
    }
  }
}

TEST_F(IndependentConformance, RectsRandomised) {
  Draw draw(2035u);
  for (int i = 0; i < 1500; ++i) {
    TextParam p = draw.PageParam();
    p.layout = draw.Int(0, 1) ? 0 : draw.Int(1, 4);
    p.verticalAlign = draw.Int(-1, 3);
    CCA_GRect box = draw.Box();
    LoadedFont font(p);
    std::vector<varnel::TextObject> probe;
    conformance::TextRects(box, p, font.engine, font.glyphs, probe);
    bool finite = true;
    for (const varnel::TextObject& o : probe) finite = finite && Finite(o.matrix);
    if (!finite) continue;  // a zero semi-axis: open
    ASSERT_TRUE(CheckRects(box, p)) << "case " << i << " " << Show(box) << " " << Describe(p);
  }
}

// Nothing is drawn or appended for a font size of 0, an empty text or a box
// of no width or height.
TEST_F(IndependentConformance, PageAndRectsRefuseEmptyInputs) {
  struct Case {
    const char* what;
    unsigned int fontSize;
    std::u16string text;
    CCA_GRect box;
  };
  const Case cases[] = {
      {"font size 0", 0, u"中国", CCA_GRect(10, 20, 50, 60)},
      {"empty text", 12, u"", CCA_GRect(10, 20, 50, 60)},
      {"zero width", 12, u"中国", CCA_GRect(10, 20, 10, 60)},
      {"zero height", 12, u"中国", CCA_GRect(10, 20, 50, 20)},
  };
  for (const Case& c : cases) {
    for (int layout : {0, 1}) {
      TextParam p = MakeParam(c.text);
      p.fontSize = c.fontSize;
      p.layout = layout;
      EXPECT_TRUE(CheckPage(c.box, CCA_Matrix(), p)) << c.what;
      EXPECT_TRUE(CheckRects(c.box, p)) << c.what;
    }
  }
}

}  // namespace
