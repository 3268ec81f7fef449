#ifndef VARNEL_TESTS_SUPPORT_ALLOCATION_WALK_H_
#define VARNEL_TESTS_SUPPORT_ALLOCATION_WALK_H_

#include <functional>

namespace testsupport {

struct AllocationWalk {
  // Runs with an allocation failing before one got through; -1 when none did.
  long failedRuns = -1;
  bool completed() const { return failedRuns >= 0; }
};

// The out-of-memory walk: runs `attempt` with the n-th platform allocation
// failing, for n = 0, 1, 2, ... until a run gets through (`attempt` returns
// true) or `limit` runs have failed. A std::bad_alloc out of `attempt` is a
// failed run. Every run must leave the platform's live allocation count as it
// found it (checked unless `checkLiveCount` is false; the first leak fails the
// test, naming n, and ends the walk). `afterFailure`, when given, checks the
// state after each failed run. A walk that never gets through fails the test.
AllocationWalk WalkAllocationFailures(const std::function<bool()>& attempt,
                                      const std::function<void(long)>& afterFailure = nullptr,
                                      long limit = 100000, bool checkLiveCount = true);

}  // namespace testsupport

#endif  // VARNEL_TESTS_SUPPORT_ALLOCATION_WALK_H_
