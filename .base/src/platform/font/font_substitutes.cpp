/*
 * Maps common document font names to free families by searching a fixed table from the top.
 * Chinese and Latin names of one family need separate rows, because the comparison folds nothing
 * but ASCII case.
 */
#include "font/font_substitutes.h"

#include "font/family_name.h"

namespace {

constexpr const char kHei[] = "WenQuanYi Zen Hei";
constexpr const char kSong[] = "AR PL UMing CN";
constexpr const char kKai[] = "AR PL UKai CN";

struct Substitute {
  const char* family;
  const char* substitute;
};

// Fang Song has no free face of its own here; the brush-like Kai is closer
// to it than the Song/Ming faces are.
constexpr Substitute kSubstitutes[] = {
    {"黑体", kHei},
    {"SimHei", kHei},
    {"微软雅黑", kHei},
    {"Microsoft YaHei", kHei},
    {"等线", kHei},
    {"DengXian", kHei},
    {"华文黑体", kHei},
    {"STHeiti", kHei},
    {"宋体", kSong},
    {"SimSun", kSong},
    {"新宋体", kSong},
    {"NSimSun", kSong},
    {"华文宋体", kSong},
    {"STSong", kSong},
    {"楷体", kKai},
    {"KaiTi", kKai},
    {"楷体_GB2312", kKai},
    {"KaiTi_GB2312", kKai},
    {"华文楷体", kKai},
    {"STKaiti", kKai},
    {"仿宋", kKai},
    {"FangSong", kKai},
    {"仿宋_GB2312", kKai},
    {"FangSong_GB2312", kKai},
    {"华文仿宋", kKai},
    {"STFangsong", kKai},
    {"Times New Roman", "DejaVu Serif"},
    {"Arial", "DejaVu Sans"},
    {"Helvetica", "DejaVu Sans"},
    {"Courier New", "DejaVu Sans Mono"},
};

}  // namespace

// The result points to a string literal, so the caller must not free it. "SIMSUN" matches the
// SimSun row and gives "AR PL UMing CN". The substitutes are not keys themselves, so looking one
// up gives null and chains cannot form.
const char* FindFontSubstitute(const CCA_String& family) {
  for (const Substitute& entry : kSubstitutes) {
    if (SameFamilyName(family.c_str(), entry.family)) return entry.substitute;
  }
  return nullptr;
}
