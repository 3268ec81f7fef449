/*
 * Repeats one operation while moving a single failure point through its platform allocations, one
 * further each run. The failure point and the live count are platform-wide state, so each run sets
 * the first and compares the second.
 */
#include "support/allocation_walk.h"

#include <gtest/gtest.h>

#include <new>

#include "platform/ca_object.h"

namespace testsupport {

AllocationWalk WalkAllocationFailures(const std::function<bool()>& attempt,
                                      const std::function<void(long)>& afterFailure, long limit,
                                      bool checkLiveCount) {
  AllocationWalk walk;
  for (long n = 0; n < limit; ++n) {
    long before = CA_GetLiveAllocationCount();
    bool done = false;
    CA_SetAllocationFailAfter(n);
    try {
      done = attempt();
    } catch (const std::bad_alloc&) {
      done = false;
    }
    // Switched off before the checks, so that allocations made by them or by `afterFailure` don't
    // fail.
    CA_SetAllocationFailAfter(-1);
    if (checkLiveCount && CA_GetLiveAllocationCount() != before) {
      ADD_FAILURE() << "allocation " << n << " failing leaks "
                    << CA_GetLiveAllocationCount() - before << " platform allocations";
      return walk;
    }
    if (done) {
      // Counting began at 0, so n is also the number of failed runs.
      walk.failedRuns = n;
      return walk;
    }
    if (afterFailure) {
      afterFailure(n);
      if (testing::Test::HasFatalFailure()) return walk;
    }
  }
  ADD_FAILURE() << "the out-of-memory walk never got through in " << limit << " runs";
  return walk;
}

}  // namespace testsupport
