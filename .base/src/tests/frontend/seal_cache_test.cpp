/*
 * Exercises the store of seal pictures that a Varnel object keeps: how a key is chosen from a
 * media object's two locations, then adding, finding, removing, copying and use from several
 * threads. The tests go through TestVarnel, which opens the protected add and get calls. Ownership
 * links the cases: a true result from AddSealImageToCache hands the picture to the cache, a false
 * one leaves it with the caller. Stored pictures are therefore compared by raw pointer and not
 * deleted by the tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "frontend/seal_cache_key.h"
#include "frontend/test_varnel.h"
#include "platform/ca_object.h"
#include "platform/cofd_multimedia.h"

namespace {

using testsupport::TestVarnel;

// The caller owns the media object, and the cache entry does not depend on it: a second object
// with equal locations finds the same picture.
std::unique_ptr<COFD_MultiMedia> Media(const char* first, const char* second) {
  return std::unique_ptr<COFD_MultiMedia>(new COFD_MultiMedia(nullptr, first, second));
}

// Returns a raw owning pointer: hand it to a successful AddSealImageToCache or wrap it in a
// unique_ptr. Differing widths let the tests tell pictures apart.
CCA_Dib* Picture(int width) { return CCA_Dib::Create(width, 3, CA_DIB_ARGB32); }

TEST(SealCacheKeyTest, FirstLocationWhenItHasTextElseSecond) {
  struct Case {
    const char* first;
    const char* second;
    const char* key;
  };
  const Case cases[] = {
      {"/Doc_0/Signs/Sign_0/SignedValue.dat", "/Doc_0/Seal.esl",
       "/Doc_0/Signs/Sign_0/SignedValue.dat"},
      {"", "/Doc_0/Seal.esl", "/Doc_0/Seal.esl"},
      {"", "", ""},
      {"a/./B.dat", "", "a/./B.dat"},  // read as it is
  };
  for (const Case& c : cases) {
    std::unique_ptr<COFD_MultiMedia> media = Media(c.first, c.second);
    EXPECT_STREQ(varnel::SealCacheKey(media.get()).c_str(), c.key);
  }
}

TEST(SealCacheTest, StoresOncePerKey) {
  TestVarnel cache(nullptr);
  std::unique_ptr<COFD_MultiMedia> media = Media("sv.dat", "seal.esl");
  EXPECT_EQ(cache.GetCachedSealImage(media.get()), nullptr);
  CCA_Dib* stored = Picture(4);
  ASSERT_TRUE(cache.AddSealImageToCache(media.get(), stored));
  EXPECT_EQ(cache.GetCachedSealImage(media.get()), stored);

  // Taken: the offered picture stays the caller's, the stored one untouched.
  std::unique_ptr<CCA_Dib> offered(Picture(5));
  EXPECT_FALSE(cache.AddSealImageToCache(media.get(), offered.get()));
  EXPECT_EQ(cache.GetCachedSealImage(media.get()), stored);
  EXPECT_EQ(stored->GetWidth(), 4);
}

TEST(SealCacheTest, KeysFollowTheFirstLocationExactly) {
  TestVarnel cache(nullptr);
  std::unique_ptr<COFD_MultiMedia> a = Media("sv.dat", "one.esl");
  std::unique_ptr<COFD_MultiMedia> sameFirst = Media("sv.dat", "two.esl");
  std::unique_ptr<COFD_MultiMedia> otherCase = Media("SV.dat", "one.esl");
  std::unique_ptr<COFD_MultiMedia> secondOnly = Media("", "one.esl");
  CCA_Dib* picture = Picture(1);
  ASSERT_TRUE(cache.AddSealImageToCache(a.get(), picture));
  EXPECT_EQ(cache.GetCachedSealImage(sameFirst.get()), picture);
  EXPECT_EQ(cache.GetCachedSealImage(otherCase.get()), nullptr);
  // The entry for a is filed under sv.dat alone, so having one.esl in common with it is not enough
  // for a hit.
  EXPECT_EQ(cache.GetCachedSealImage(secondOnly.get()), nullptr);
  CCA_Dib* second = Picture(2);
  ASSERT_TRUE(cache.AddSealImageToCache(secondOnly.get(), second));
  // A media object made just for this call hits the entry, so lookup goes by key text and not by
  // object address.
  EXPECT_EQ(cache.GetCachedSealImage(Media("", "one.esl").get()), second);
  EXPECT_EQ(cache.GetCachedSealImage(a.get()), picture);
}

TEST(SealCacheTest, RemovingReleasesAndTheLastEmptiesEverything) {
  TestVarnel cache(nullptr);
  std::unique_ptr<COFD_MultiMedia> a = Media("a", "");
  std::unique_ptr<COFD_MultiMedia> b = Media("b", "");
  // The baseline is read once cache and media exist, so the later comparison measures what storing
  // and removing entries adds.
  long withMedia = CA_GetLiveAllocationCount();
  ASSERT_TRUE(cache.AddSealImageToCache(a.get(), Picture(1)));
  ASSERT_TRUE(cache.AddSealImageToCache(b.get(), Picture(2)));

  cache.RemoveSealImageCache(Media("absent", "").get());
  EXPECT_NE(cache.GetCachedSealImage(a.get()), nullptr);
  EXPECT_NE(cache.GetCachedSealImage(b.get()), nullptr);

  cache.RemoveSealImageCache(a.get());
  EXPECT_EQ(cache.GetCachedSealImage(a.get()), nullptr);
  EXPECT_NE(cache.GetCachedSealImage(b.get()), nullptr);
  cache.RemoveSealImageCache(b.get());
  // Bitmaps, keys, bucket table and entry blocks are all gone.
  EXPECT_EQ(CA_GetLiveAllocationCount(), withMedia);
  cache.RemoveSealImageCache(b.get());

  // And the cache works afresh.
  CCA_Dib* again = Picture(3);
  ASSERT_TRUE(cache.AddSealImageToCache(a.get(), again));
  EXPECT_EQ(cache.GetCachedSealImage(a.get()), again);
}

TEST(SealCacheTest, GrowthKeepsEveryEntry) {
  TestVarnel cache(nullptr);
  std::vector<std::unique_ptr<COFD_MultiMedia>> media;
  std::vector<CCA_Dib*> pictures;
  for (int i = 0; i < 60; ++i) {
    std::string key = "/Doc_0/Signs/Sign_" + std::to_string(i) + "/SignedValue.dat";
    media.push_back(Media(key.c_str(), ""));
    pictures.push_back(Picture(i + 1));
    ASSERT_TRUE(cache.AddSealImageToCache(media.back().get(), pictures.back()));
  }
  // Lookups start after the last insertion, so an entry lost or mixed up while the cache grew
  // would show here.
  for (int i = 0; i < 60; ++i) EXPECT_EQ(cache.GetCachedSealImage(media[i].get()), pictures[i]);
}

TEST(SealCacheTest, CopiesHoldTheirOwnPictures) {
  std::unique_ptr<COFD_MultiMedia> a = Media("a", "");
  std::unique_ptr<COFD_MultiMedia> b = Media("b", "");
  std::unique_ptr<TestVarnel> source(new TestVarnel(nullptr));
  ASSERT_TRUE(source->AddSealImageToCache(a.get(), Picture(7)));
  ASSERT_TRUE(source->AddSealImageToCache(b.get(), Picture(8)));

  TestVarnel copy(*source);
  const CCA_Dib* copied = copy.GetCachedSealImage(a.get());
  ASSERT_NE(copied, nullptr);
  // Another pointer with the same width means the copy made its own bitmap. Sharing the pointer
  // would have both objects releasing one picture.
  EXPECT_NE(copied, source->GetCachedSealImage(a.get()));
  EXPECT_EQ(copied->GetWidth(), 7);

  TestVarnel assigned(nullptr);
  std::unique_ptr<COFD_MultiMedia> own = Media("own", "");
  // Gives the target an entry of its own, so that assignment has something to drop: own must miss
  // afterwards.
  ASSERT_TRUE(assigned.AddSealImageToCache(own.get(), Picture(9)));
  assigned = *source;
  EXPECT_EQ(assigned.GetCachedSealImage(own.get()), nullptr);
  ASSERT_NE(assigned.GetCachedSealImage(b.get()), nullptr);
  EXPECT_NE(assigned.GetCachedSealImage(b.get()), source->GetCachedSealImage(b.get()));

  // Self-assignment keeps the cache.
  const CCA_Dib* kept = assigned.GetCachedSealImage(b.get());
  // Going through a reference performs a self-assignment without the literal x = x form that
  // compilers may warn about.
  TestVarnel& alias = assigned;
  assigned = alias;
  EXPECT_EQ(assigned.GetCachedSealImage(b.get()), kept);

  // The source goes; the copies keep working (the leak check counts the rest).
  source.reset();
  EXPECT_EQ(copy.GetCachedSealImage(b.get())->GetWidth(), 8);
  EXPECT_EQ(assigned.GetCachedSealImage(a.get())->GetWidth(), 7);
}

TEST(SealCacheTest, ThreadsShareOneCache) {
  TestVarnel cache(nullptr);
  std::vector<std::unique_ptr<COFD_MultiMedia>> media;
  for (int k = 0; k < 5; ++k) media.push_back(Media(("k" + std::to_string(k)).c_str(), ""));
  // Captures cache and media by reference, so both must outlive the threads; the joins below see
  // to that.
  auto work = [&](int seed) {
    for (int i = 0; i < 300; ++i) {
      // The seed shifts the starting key: at i = 0 the four threads take k0 to k3, then all cycle
      // through the same five.
      const COFD_MultiMedia* key = media[(i + seed) % 5].get();
      std::unique_ptr<CCA_Dib> offered(Picture(1 + seed));
      // Release only after a true result: the cache owns the picture then, and a unique_ptr still
      // holding it would free it a second time. After false it is freed at the end of the pass.
      if (cache.AddSealImageToCache(key, offered.get())) offered.release();
      // Steps of 3 against 5 keys mean that a key is removed on some visits and kept on others:
      // sum 0 removes k0, sum 5 keeps it.
      if ((i + seed) % 3 == 0) cache.RemoveSealImageCache(key);
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) threads.emplace_back(work, t);
  for (std::thread& thread : threads) thread.join();
  // Whatever is left is released with the object; the leak check counts it.
}

}  // namespace
