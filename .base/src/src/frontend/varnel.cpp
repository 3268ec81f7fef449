#include "varnel/varnel.h"

#include <exception>

#include "frontend/seal_cache_key.h"

namespace varnel {

namespace {

using SealCache = CCA_ObjMap<CCA_String, const CCA_Dib*>;

void ReleasePictures(SealCache& cache) {
  for (unsigned int i = 0; cache.HasHashTable() && i < cache.GetHashTableSize(); ++i) {
    for (SealCache::Assoc* entry = cache.GetBucket(i); entry; entry = entry->next) {
      delete entry->value;
      entry->value = nullptr;
    }
  }
}

// A copied map holds its source's pointers; each object releases the
// pictures of its own cache, so the copy gets clones (an entry whose clone
// cannot be made stays without a picture, as if never filled). A clone that
// throws leaves every entry not yet cloned empty, so that the copy never
// holds a picture of its source.
void CloneCopiedPictures(SealCache& cache) {
  std::exception_ptr failure;
  for (unsigned int i = 0; cache.HasHashTable() && i < cache.GetHashTableSize(); ++i) {
    for (SealCache::Assoc* entry = cache.GetBucket(i); entry; entry = entry->next) {
      if (!entry->value) continue;
      if (failure) {
        entry->value = nullptr;
        continue;
      }
      try {
        entry->value = entry->value->Clone();
      } catch (...) {
        entry->value = nullptr;
        failure = std::current_exception();
      }
    }
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace

Varnel::Varnel(COFD_Document* document) : document(document) {}

Varnel::Varnel(const Varnel& other)
    : document(other.document), cache(other.cache), mutex(other.mutex) {
  try {
    CloneCopiedPictures(cache);
  } catch (...) {
    // No destructor runs for a constructor that throws.
    ReleasePictures(cache);
    throw;
  }
}

Varnel& Varnel::operator=(const Varnel& other) {
  if (this == &other) return *this;
  CCA_MutexLock lock(mutex);
  ReleasePictures(cache);
  cache.RemoveAll();
  document = other.document;
  try {
    cache = other.cache;
  } catch (...) {
    // A copy cut short holds some of the source's own pictures: drop them
    // unreleased, or this object would release them too.
    cache.RemoveAll();
    throw;
  }
  CloneCopiedPictures(cache);
  mutex = other.mutex;
  return *this;
}

Varnel::~Varnel() {
  CCA_MutexLock lock(mutex);
  ReleasePictures(cache);
  cache.RemoveAll();
}

bool Varnel::AddSealImageToCache(const COFD_MultiMedia* media, const CCA_Dib* picture) {
  CCA_MutexLock lock(mutex);
  CCA_String key = SealCacheKey(media);
  const CCA_Dib* stored = nullptr;
  if (cache.Lookup(key, stored) && stored) return false;
  cache[key] = picture;
  return true;
}

const CCA_Dib* Varnel::GetCachedSealImage(const COFD_MultiMedia* media) {
  CCA_MutexLock lock(mutex);
  const CCA_Dib* stored = nullptr;
  cache.Lookup(SealCacheKey(media), stored);
  return stored;
}

void Varnel::RemoveSealImageCache(const COFD_MultiMedia* media) {
  CCA_MutexLock lock(mutex);
  CCA_String key = SealCacheKey(media);
  const CCA_Dib* stored = nullptr;
  if (!cache.Lookup(key, stored)) return;
  delete stored;
  cache.RemoveKey(key);
}

}  // namespace varnel
