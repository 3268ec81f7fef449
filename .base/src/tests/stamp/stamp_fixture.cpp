/*
 * Gives each stamp test a fresh platform context with the test fonts, a default text parameter to
 * vary, and helpers that read rotation and position back out of a matrix. The report list is
 * shared by the whole process, so it is cleared both before and after a test.
 */
#include "stamp_fixture.h"

#include <cmath>

#include "support/fixtures.h"

namespace stamptest {

const char16_t kFamily[] = u"Varnel Test";
const char16_t kTenCjk[] = u"中国测试印章公司专用";
const char16_t kFourCjk[] = u"中国测试";
const char16_t kNoGlyph = u'乙';

varnel::RenderSealParam::TextParam Param(const char16_t* text) {
  varnel::RenderSealParam::TextParam param{};
  param.widthPercent = 80;
  param.fontSize = 30;
  param.layout = 0;
  param.verticalAlign = 1;
  param.horizontalAlign = 0;
  param.color = 0xFF000000u;
  param.text = CCA_WString(text);
  param.fontName = CCA_WString(kFamily);
  return param;
}

void StampTest::SetUp() {
  Reports().clear();
  CCA_Context* context = CCA_Context::Create();
  ASSERT_NE(context, nullptr);
  // All three files go under one family name, so a lookup by family has several faces to choose
  // from.
  for (const char* file : {"VarnelTest.ttf", "VarnelTest-Bold.ttf", "VarnelTest-Italic.ttf"}) {
    const std::string path = testsupport::SourcePath(std::string("tests/fixtures/fonts/") + file);
    ASSERT_TRUE(context->RegisterFontFile(CCA_WString(kFamily), path.c_str())) << path;
  }
}

void StampTest::TearDown() {
  CCA_Context::Destroy();
  Reports().clear();
}

std::vector<std::pair<int, std::string>>& Reports() {
  static std::vector<std::pair<int, std::string>> reports;
  return reports;
}

void RecordReport(int code, const std::string& message) { Reports().emplace_back(code, message); }

// (a, b) is the direction in which the text runs.
double RotationOf(const CCA_Matrix& m) { return std::atan2(m.b, m.a) * 180.0 / M_PI; }

// Walks half the advance from the origin (e, f) along (a, b).
void BaselineCentre(const CCA_Matrix& m, float w, double& x, double& y) {
  x = m.e + 0.5 * w * m.a;
  y = m.f + 0.5 * w * m.b;
}

}  // namespace stamptest
