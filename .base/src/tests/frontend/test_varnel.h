#ifndef VARNEL_TESTS_FRONTEND_TEST_VARNEL_H_
#define VARNEL_TESTS_FRONTEND_TEST_VARNEL_H_

#include "varnel/varnel.h"

namespace testsupport {

// Opens the protected cache operations to the tests.
class TestVarnel : public varnel::Varnel {
 public:
  using varnel::Varnel::Varnel;
  using varnel::Varnel::AddSealImageToCache;
  using varnel::Varnel::GetCachedSealImage;
};

}  // namespace testsupport

#endif  // VARNEL_TESTS_FRONTEND_TEST_VARNEL_H_
