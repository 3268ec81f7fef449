// A second translation unit with only the public header: nothing in it may
// be defined twice at link time.
#include "varnel/varnel.h"

namespace apitest {

int HeaderAloneSecond() {
  varnel::TextChar unit;
  unit.code = 0x4E2D;
  return unit.code == 0x4E2D ? 1 : 0;
}

}  // namespace apitest
