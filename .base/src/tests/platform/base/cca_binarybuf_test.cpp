/*
 * Covers the growing byte buffer: appending, appending from its own storage, a failed append, and
 * copy, move, clear and detach. A new buffer has a null pointer, and Clear and Detach bring it
 * back to null. Detach passes the block to the caller, who frees it with CA_FreeMemory.
 */
#include "platform/cca_binarybuf.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ca_object.h"

namespace {

// Takes the length from GetSize, so the bytes need no terminator.
std::string Bytes(const CCA_BinaryBuf& buf) {
  return std::string(reinterpret_cast<const char*>(buf.GetBuffer()), buf.GetSize());
}

TEST(CcaBinaryBufTest, AppendsAndGrows) {
  CCA_BinaryBuf buf;
  EXPECT_EQ(buf.GetBuffer(), nullptr);
  EXPECT_TRUE(buf.AppendBuf(nullptr, 0));
  EXPECT_EQ(buf.GetSize(), 0u);
  // A null source is refused as soon as there is a length to copy.
  EXPECT_FALSE(buf.AppendBuf(nullptr, 3));
  std::string expected;
  for (int i = 0; i < 200; ++i) {
    std::string piece = std::to_string(i);
    ASSERT_TRUE(buf.AppendBuf(piece.data(), piece.size()));
    expected += piece;
  }
  EXPECT_EQ(Bytes(buf), expected);
}

TEST(CcaBinaryBufTest, AppendsItsOwnBytes) {
  CCA_BinaryBuf buf;
  ASSERT_TRUE(buf.AppendBuf("abcdef", 6));
  // Enough appends of itself to force the block to move.
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(buf.AppendBuf(buf.GetBuffer() + 2, 3));
  // 6 + 6 * 3 = 24 bytes. The source must still be read correctly when growth moves the block it
  // points into.
  EXPECT_EQ(Bytes(buf), "abcdefcdecdecdecdecdecde");
}

TEST(CcaBinaryBufTest, FailedAppendLeavesItUnchanged) {
  CCA_BinaryBuf buf;
  ASSERT_TRUE(buf.AppendBuf("xy", 2));
  const unsigned char* before = buf.GetBuffer();
  std::string big(1000, 'z');
  // With a budget of 0 the growth to 1002 bytes fails, and the old block must survive.
  CA_SetAllocationFailAfter(0);
  EXPECT_FALSE(buf.AppendBuf(big.data(), big.size()));
  CA_SetAllocationFailAfter(-1);
  EXPECT_EQ(buf.GetBuffer(), before);
  EXPECT_EQ(Bytes(buf), "xy");
}

TEST(CcaBinaryBufTest, CopyMoveClearDetach) {
  CCA_BinaryBuf buf;
  ASSERT_TRUE(buf.AppendBuf("seal", 4));
  CCA_BinaryBuf copy(buf);
  EXPECT_NE(copy.GetBuffer(), buf.GetBuffer());
  EXPECT_EQ(Bytes(copy), "seal");
  CCA_BinaryBuf moved(static_cast<CCA_BinaryBuf&&>(copy));
  EXPECT_EQ(copy.GetSize(), 0u);
  EXPECT_EQ(Bytes(moved), "seal");
  moved.Clear();
  EXPECT_EQ(moved.GetBuffer(), nullptr);
  EXPECT_TRUE(moved.AppendBuf("x", 1));

  unsigned char* bytes = buf.Detach();
  EXPECT_EQ(buf.GetBuffer(), nullptr);
  EXPECT_EQ(buf.GetSize(), 0u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 4), "seal");
  CA_FreeMemory(bytes);
}

}  // namespace
