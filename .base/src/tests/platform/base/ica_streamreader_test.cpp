/*
 * Checks the memory-backed ICA_StreamReader: reading and seeking, empty input, and who frees the
 * bytes. The last argument of CreateMemoryStreamReader decides ownership: with 0 the tests pass
 * static arrays or null, which the reader must not free, and with 1 it takes over a block from
 * CA_AllocMemory. Readers are given up through Release().
 */
#include "platform/ica_streamreader.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/ca_object.h"

namespace {

TEST(IcaStreamReaderTest, ReadsCallerMemoryInPlace) {
  static const unsigned char kData[] = {1, 2, 3, 4, 5};
  ICA_StreamReader* reader = ICA_StreamReader::CreateMemoryStreamReader(kData, 5, 0);
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->GetSize(), 5u);
  EXPECT_EQ(reader->GetContent(), kData);
  unsigned char out[8] = {0};
  EXPECT_EQ(reader->ReadBlock(out, 3), 3u);
  EXPECT_EQ(reader->GetPosition(), 3u);
  // Asks for 8 with 2 left: a short read returns what remains, and the next one returns 0.
  EXPECT_EQ(reader->ReadBlock(out, 8), 2u);
  EXPECT_EQ(out[0], 4);
  EXPECT_EQ(reader->ReadBlock(out, 8), 0u);
  // Position 5, just past the last byte, is valid; 6 is refused and leaves the position alone.
  EXPECT_FALSE(reader->SetPosition(6));
  EXPECT_EQ(reader->GetPosition(), 5u);
  EXPECT_TRUE(reader->SetPosition(5));
  EXPECT_TRUE(reader->SetPosition(0));
  EXPECT_EQ(reader->ReadBlock(out, 1), 1u);
  EXPECT_EQ(out[0], 1);
  reader->Release();
}

TEST(IcaStreamReaderTest, EmptyReaders) {
  static const unsigned char kData[] = {9};
  for (const unsigned char* data : {static_cast<const unsigned char*>(nullptr), kData}) {
    ICA_StreamReader* reader = ICA_StreamReader::CreateMemoryStreamReader(data, data ? 0 : 7, 0);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->GetSize(), 0u);
    EXPECT_EQ(reader->GetContent(), nullptr);
    unsigned char out;
    EXPECT_EQ(reader->ReadBlock(&out, 1), 0u);
    reader->Release();
  }
}

TEST(IcaStreamReaderTest, TakesOverPlatformBlocks) {
  long before = CA_GetLiveAllocationCount();
  unsigned char* data = static_cast<unsigned char*>(CA_AllocMemory(4));
  std::memcpy(data, "abcd", 4);
  ICA_StreamReader* reader = ICA_StreamReader::CreateMemoryStreamReader(data, 4, 1);
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->GetContent(), data);
  reader->Release();
  EXPECT_EQ(CA_GetLiveAllocationCount(), before);
}

TEST(IcaStreamReaderTest, FailedCreationLeavesTheBytesToTheCaller) {
  unsigned char* data = static_cast<unsigned char*>(CA_AllocMemory(4));
  CA_SetAllocationFailAfter(0);
  // No reader was created, so ownership did not pass and the block is still freed below.
  EXPECT_EQ(ICA_StreamReader::CreateMemoryStreamReader(data, 4, 1), nullptr);
  CA_SetAllocationFailAfter(-1);
  CA_FreeMemory(data);
}

}  // namespace
