#include "varnel/varnel.h"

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
// cannot be made stays without a picture, as if never filled).
void CloneCopiedPictures(SealCache& cache) {
  for (unsigned int i = 0; cache.HasHashTable() && i < cache.GetHashTableSize(); ++i) {
    for (SealCache::Assoc* entry = cache.GetBucket(i); entry; entry = entry->next) {
      if (entry->value) entry->value = entry->value->Clone();
    }
  }
}

}  // namespace

Varnel::Varnel(COFD_Document* document) : document(document) {}

Varnel::Varnel(const Varnel& other)
    : document(other.document), cache(other.cache), mutex(other.mutex) {
  CloneCopiedPictures(cache);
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
