/*
 * Checks the counted allocator behind CCA_Object and the CA_ memory calls: live count, zero sizes,
 * reallocation and forced failure. Raw blocks and objects made with new share one counter, which
 * is compared with a value read at the start of a test. A limit set by CA_SetAllocationFailAfter
 * lasts across calls, so tests lift it with -1.
 */
#include "platform/ca_object.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>

namespace {

struct Counted : CCA_Object {
  int value = 7;
};

TEST(CaObjectTest, BlocksAndObjectsAreCounted) {
  long before = CA_GetLiveAllocationCount();
  void* block = CA_AllocMemory(16);
  Counted* object = new Counted;
  Counted* many = new Counted[3];
  // One each for the raw block, the single object and the whole array: new[] of three objects is
  // one allocation.
  EXPECT_EQ(CA_GetLiveAllocationCount(), before + 3);
  block = CA_ReallocMemory(block, 4096);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(CA_GetLiveAllocationCount(), before + 3);
  delete[] many;
  delete object;
  CA_FreeMemory(block);
  CA_FreeMemory(nullptr);
  EXPECT_EQ(CA_GetLiveAllocationCount(), before);
}

TEST(CaObjectTest, ZeroSizeGivesDistinctBlocks) {
  void* a = CA_AllocMemory(0);
  void* b = CA_AllocMemory(0);
  EXPECT_NE(a, nullptr);
  EXPECT_NE(a, b);
  CA_FreeMemory(a);
  CA_FreeMemory(b);
}

TEST(CaObjectTest, ReallocOfNullAllocates) {
  long before = CA_GetLiveAllocationCount();
  void* block = CA_ReallocMemory(nullptr, 8);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(CA_GetLiveAllocationCount(), before + 1);
  CA_FreeMemory(block);
}

TEST(CaObjectTest, FailAfterCountsSuccessfulAllocations) {
  CA_SetAllocationFailAfter(2);
  void* first = CA_AllocMemory(8);
  void* second = CA_AllocMemory(8);
  void* third = CA_AllocMemory(8);
  EXPECT_NE(first, nullptr);
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(third, nullptr);
  // The budget of two stays spent after the first failure, so both forms of new fail too.
  EXPECT_THROW(new Counted, std::bad_alloc);
  EXPECT_EQ(new (std::nothrow) Counted, nullptr);
  CA_SetAllocationFailAfter(-1);
  void* fourth = CA_AllocMemory(8);
  EXPECT_NE(fourth, nullptr);
  CA_FreeMemory(first);
  CA_FreeMemory(second);
  CA_FreeMemory(fourth);
}

TEST(CaObjectTest, FailedReallocKeepsTheOldBlock) {
  char* block = static_cast<char*>(CA_AllocMemory(4));
  ASSERT_NE(block, nullptr);
  // Four bytes include the terminator that EXPECT_STREQ needs below.
  std::memcpy(block, "abc", 4);
  CA_SetAllocationFailAfter(0);
  EXPECT_EQ(CA_ReallocMemory(block, 1 << 20), nullptr);
  CA_SetAllocationFailAfter(-1);
  EXPECT_STREQ(block, "abc");
  CA_FreeMemory(block);
}

}  // namespace
