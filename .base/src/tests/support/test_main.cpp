// Test main: every test must release every platform allocation it made.
#include <gtest/gtest.h>

#include "platform/ca_object.h"

namespace {

class LeakListener : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { live_ = CA_GetLiveAllocationCount(); }
  void OnTestEnd(const testing::TestInfo& info) override {
    CA_SetAllocationFailAfter(-1);
    long now = CA_GetLiveAllocationCount();
    if (now != live_ && !info.result()->Skipped()) {
      ADD_FAILURE() << "platform allocations leaked by " << info.test_suite_name() << "."
                    << info.name() << ": " << (now - live_);
    }
  }
  long live_ = 0;
};

}  // namespace

// Fontconfig leaks a few hundred bytes once while it reads its configuration
// (a ten-line C program that only matches one pattern shows it too), with
// stacks too shallow for a narrower pattern. Visible, so that the sanitizer
// runtime finds it whichever compiler linked it.
extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new LeakListener);
  return RUN_ALL_TESTS();
}
