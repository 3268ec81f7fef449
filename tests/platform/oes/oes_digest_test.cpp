// The reference plug-in's digests: known answers, stepwise against
// one-shot, handles across threads, and through the library's CalcDigest.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/cca_binarybuf.h"
#include "platform/crf_referenceoesplugin.h"
#include "varnel/varnel.h"

namespace {

// Iterates as unsigned char: a plain char of 0x80 or more could be negative and index before the
// digit table. 0xba gives "ba".
std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

// The digests of the three bytes "abc" in lower case, as Hex writes them: 64 digits for SM3 and
// SHA-256, 40 for SHA-1, 32 for MD5.
const char kSm3Abc[] = "66c7f0f462eeedd9d1f2d46bdc10e4e24167c4875cf2f7a2297da02b8f4ba8e0";
const char kSha256Abc[] = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
const char kSha1Abc[] = "a9993e364706816aba3e25717850c26c9cd0d89d";
const char kMd5Abc[] = "900150983cd24fb0d6963f7d28e17f72";

// Each spelling of a method is tried in one call and as Begin, Update, End with the text split
// into "a" and "bc". Handles are never 0, so callers can use 0 for none.
TEST(OesDigest, EveryMethodByNameOrOidGivesTheKnownAnswer) {
  struct Case {
    const char* method;
    const char* hex;
  } cases[] = {
      {"SM3", kSm3Abc},        {"sm3", kSm3Abc},       {"1.2.156.10197.1.401", kSm3Abc},
      {"SHA-256", kSha256Abc}, {"sha256", kSha256Abc}, {"2.16.840.1.101.3.4.2.1", kSha256Abc},
      {"SHA-1", kSha1Abc},     {"SHA1", kSha1Abc},     {"1.3.14.3.2.26", kSha1Abc},
      {"MD5", kMd5Abc},        {"md5", kMd5Abc},       {"1.2.840.113549.2.5", kMd5Abc},
  };
  CRF_ReferenceOESPlugin plugin;
  for (const Case& c : cases) {
    std::string once;
    ASSERT_EQ(plugin.DigestOnce(nullptr, "abc", c.method, once), CRF_OES_OK) << c.method;
    EXPECT_EQ(Hex(once), c.hex) << c.method;
    int handle = 0;
    ASSERT_EQ(plugin.DigestBegin(nullptr, handle, c.method), CRF_OES_OK) << c.method;
    EXPECT_NE(handle, 0);
    ASSERT_EQ(plugin.DigestUpdate(nullptr, handle, "a"), CRF_OES_OK);
    ASSERT_EQ(plugin.DigestUpdate(nullptr, handle, "bc"), CRF_OES_OK);
    std::string stepwise;
    ASSERT_EQ(plugin.DigestEnd(nullptr, handle, stepwise), CRF_OES_OK);
    EXPECT_EQ(Hex(stepwise), c.hex) << c.method;
  }
  // DigestEnd has released each handle that was begun above.
  EXPECT_EQ(plugin.OpenDigestCount(), 0);
}

TEST(OesDigest, UnknownMethodsAndHandlesAreRefused) {
  CRF_ReferenceOESPlugin plugin;
  // The last two are an object identifier with one more arc and one cut short: a method has to
  // match as a whole, not by its beginning.
  for (const char* method : {"", "SM2", "SHA-512x", "1.2.156.10197.1.401.2", "1.2.156"}) {
    std::string digest = "kept";
    EXPECT_EQ(plugin.DigestOnce(nullptr, "abc", method, digest), CRF_OES_UNKNOWN_METHOD) << method;
    EXPECT_EQ(digest, "kept");
    // 99 stands in the output beforehand, to show that a refused call leaves the caller's variable
    // alone; "kept" does the same for the digest.
    int handle = 99;
    EXPECT_EQ(plugin.DigestBegin(nullptr, handle, method), CRF_OES_UNKNOWN_METHOD) << method;
    EXPECT_EQ(handle, 99);
  }
  std::string digest = "kept";
  EXPECT_EQ(plugin.DigestOnce(nullptr, "abc", nullptr, digest), CRF_OES_UNKNOWN_METHOD);
  EXPECT_EQ(plugin.DigestUpdate(nullptr, 12345, "x"), CRF_OES_UNKNOWN_HANDLE);
  EXPECT_EQ(plugin.DigestEnd(nullptr, 12345, digest), CRF_OES_UNKNOWN_HANDLE);
  EXPECT_EQ(digest, "kept");
  // An ended handle is closed.
  int handle = 0;
  ASSERT_EQ(plugin.DigestBegin(nullptr, handle, "SM3"), CRF_OES_OK);
  // Ending without any update is valid and gives the digest of no data.
  ASSERT_EQ(plugin.DigestEnd(nullptr, handle, digest), CRF_OES_OK);
  EXPECT_EQ(plugin.DigestUpdate(nullptr, handle, "x"), CRF_OES_UNKNOWN_HANDLE);
  EXPECT_EQ(plugin.DigestEnd(nullptr, handle, digest), CRF_OES_UNKNOWN_HANDLE);
  EXPECT_EQ(plugin.IsSupported(CRF_OES_STEPWISE_DIGEST), 1);
  EXPECT_EQ(plugin.IsSupported(16), 0);
}

// Repeatable test data. i * 131 alone would repeat after 256 bytes; adding i >> 8 shifts each
// further block by one, so byte 0 is 0 and byte 256 is 1. Lost or swapped blocks therefore change
// the digest.
std::string Data(std::size_t size) {
  std::string data(size, '\0');
  for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<char>(i * 131 + (i >> 8));
  return data;
}

TEST(OesDigest, StepwiseEqualsOneShotForEveryChunking) {
  CRF_ReferenceOESPlugin plugin;
  std::string data = Data(40000);
  for (const char* method : {"SM3", "SHA-256", "SHA-1", "MD5"}) {
    std::string once;
    ASSERT_EQ(plugin.DigestOnce(nullptr, data, method, once), CRF_OES_OK);
    // All four methods work on 64 byte blocks, so 63, 64 and 65 end just before, on and just after
    // a block edge. 40000 passes everything in one update.
    for (std::size_t chunk : {1u, 63u, 64u, 65u, 1000u, 16384u, 40000u}) {
      int handle = 0;
      ASSERT_EQ(plugin.DigestBegin(nullptr, handle, method), CRF_OES_OK);
      for (std::size_t at = 0; at < data.size(); at += chunk) {
        // substr stops at the end of the data, so the last piece may be shorter: chunks of 16384
        // end with one of 7232.
        ASSERT_EQ(plugin.DigestUpdate(nullptr, handle, data.substr(at, chunk)), CRF_OES_OK);
      }
      std::string stepwise;
      ASSERT_EQ(plugin.DigestEnd(nullptr, handle, stepwise), CRF_OES_OK);
      EXPECT_EQ(stepwise, once) << method << " in chunks of " << chunk;
    }
  }
}

TEST(OesDigest, HandlesAreSafeFromSeveralThreads) {
  CRF_ReferenceOESPlugin plugin;
  std::string chunk = Data(1000);
  const int kThreads = 8;
  const int kRounds = 50;
  // Every thread runs its own digests while all feed one shared handle
  // with the same chunk, so the shared digest does not depend on the order.
  int shared = 0;
  ASSERT_EQ(plugin.DigestBegin(nullptr, shared, "SM3"), CRF_OES_OK);
  std::string expectedOwn;
  ASSERT_EQ(plugin.DigestOnce(nullptr, chunk + chunk, "SM3", expectedOwn), CRF_OES_OK);
  // One slot per thread, so the counts need no lock. They are checked on the main thread after the
  // joins.
  std::vector<int> mismatches(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value, as the loop changes it while the threads run.
    threads.emplace_back([&, t] {
      for (int r = 0; r < kRounds; ++r) {
        int own = 0;
        std::string digest;
        // The update of the shared handle sits between the two of the thread's own digest, so
        // handles are used interleaved. The first failing step ends the round and counts as one
        // mismatch.
        if (plugin.DigestBegin(nullptr, own, "SM3") != CRF_OES_OK ||
            plugin.DigestUpdate(nullptr, own, chunk) != CRF_OES_OK ||
            plugin.DigestUpdate(nullptr, shared, chunk) != CRF_OES_OK ||
            plugin.DigestUpdate(nullptr, own, chunk) != CRF_OES_OK ||
            plugin.DigestEnd(nullptr, own, digest) != CRF_OES_OK || digest != expectedOwn) {
          ++mismatches[t];
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
  std::string sharedDigest, expectedShared;
  // Ended after the joins, because an update on an ended handle would be refused.
  ASSERT_EQ(plugin.DigestEnd(nullptr, shared, sharedDigest), CRF_OES_OK);
  std::string all;
  // 8 threads times 50 rounds are 400 chunks, or 400,000 bytes. A lost or torn update would give
  // another digest than this single call.
  for (int i = 0; i < kThreads * kRounds; ++i) all += chunk;
  ASSERT_EQ(plugin.DigestOnce(nullptr, all, "SM3", expectedShared), CRF_OES_OK);
  EXPECT_EQ(sharedDigest, expectedShared);
  EXPECT_EQ(plugin.OpenDigestCount(), 0);
}

TEST(OesDigest, TheLibrarysCalcDigestRunsThroughThePlugin) {
  CRF_ReferenceOESPlugin plugin;
  // 16384-byte chunks on the library's side: sizes around the chunk edge.
  for (std::size_t size : {0u, 1u, 16383u, 16384u, 16385u, 32768u, 50000u}) {
    std::string data = Data(size);
    std::string once;
    ASSERT_EQ(plugin.DigestOnce(nullptr, data, "SM3", once), CRF_OES_OK);
    CCA_BinaryBuf digest;
    // &data[0] is valid for an empty string too, where it refers to the terminating null
    // character.
    ASSERT_EQ(varnel::CalcDigest(reinterpret_cast<unsigned char*>(&data[0]),
                                 static_cast<unsigned int>(size), "SM3", &plugin, nullptr, digest),
              0)
        << size;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(digest.GetBuffer()), digest.GetSize()),
              once)
        << size;
  }
  CCA_BinaryBuf digest;
  unsigned char byte = 0;
  // An unknown method comes back as an error, with the output still empty and no handle left open
  // in the plug-in.
  EXPECT_NE(varnel::CalcDigest(&byte, 1, "no such method", &plugin, nullptr, digest), 0);
  EXPECT_EQ(digest.GetSize(), 0);
  EXPECT_EQ(plugin.OpenDigestCount(), 0);
}

}  // namespace
