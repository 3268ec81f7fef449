// The public header stands alone and survives a second inclusion.
#include "varnel/varnel.h"
#include "varnel/varnel.h"

namespace apitest {

int HeaderAloneFirst() {
  varnel::RenderSealParam::ImageParam image = {0, 1, 0, 0, 2};
  varnel::RenderSealParam param{&image, nullptr};
  varnel::TextObject object;
  return param.imageParam->colorMode + static_cast<int>(object.chars.size());
}

}  // namespace apitest
