#include "varnel/varnel.h"

#include "frontend/effect_steps.h"
#include "varnel/owners.h"
#include "frontend/seal_cache_key.h"
#include "frontend/seal_image_context.h"

namespace varnel {

bool Varnel::CacheHasRoomFor(const CCA_Dib& picture) {
  CCA_MutexLock lock(mutex);
  long long bytes = static_cast<long long>(picture.GetPitch()) * picture.GetHeight();
  for (unsigned int i = 0; cache.HasHashTable() && i < cache.GetHashTableSize(); ++i) {
    for (auto* entry = cache.GetBucket(i); entry; entry = entry->next) {
      if (entry->value) bytes += static_cast<long long>(entry->value->GetPitch()) * entry->value->GetHeight();
    }
  }
  return bytes <= kMaxSealCacheBytes;
}

CCA_Dib* Varnel::GetSealImage(const COFD_MultiMedia* media, const CCA_Size& size, void* context) {
  const SealImageContext* seal = static_cast<const SealImageContext*>(context);
  if (!seal || !seal->imageParam || !seal->owner) return nullptr;
  const RenderSealParam::ImageParam& options = *seal->imageParam;
  Varnel* owner = seal->owner;

  SealImageReport* report = seal->report;
  DibPtr picture;
  bool hit = false;
  if (options.renderMode == 0) {
    // Cloned under the lock: a RemoveSealImageCache on another thread must
    // not release the picture while it is copied.
    CCA_MutexLock lock(owner->mutex);
    const CCA_Dib* cached = nullptr;
    if (owner->cache.Lookup(SealCacheKey(media), cached) && cached) {
      hit = true;
      picture.reset(cached->Clone());
      if (!picture) {
        if (report && report->status == SealImageStatus::kOk) {
          report->status = SealImageStatus::kOutOfMemory;
        }
        return nullptr;
      }
    }
  }
  if (!hit) {
    bool isOfd = false;
    SealImageReport decoded;
    picture.reset(ParseSealImage(media, options.renderMode, seal->plugin, seal->pluginData,
                                 size.width, size.height, 0, isOfd, &decoded));
    if (!picture) {
      if (report && report->status == SealImageStatus::kOk) {
        report->status = decoded.status;
        report->size = decoded.size;
      }
      return nullptr;
    }
    // OFD seals depend on the wanted size and are never kept. The cache keeps
    // the picture before effects; this render goes on with a copy taken
    // before the cache has it, since once stored another thread may remove
    // and release it.
    if (!isOfd && options.renderMode == 0 && owner->CacheHasRoomFor(*picture)) {
      DibPtr copy(picture->Clone());
      if (owner->AddSealImageToCache(media, picture.get())) {
        picture.release();
        if (!copy) return nullptr;
        picture = std::move(copy);
      }
    }
  }
  if (report) {
    report->picturePixels += static_cast<long long>(picture->GetWidth()) * picture->GetHeight();
  }
  // Every non-zero mode but black is grey on this path.
  if (options.crossOut) CrossOutStep(picture);
  if (options.colorMode) ColorModeStep(picture, options.colorMode == 2);
  return picture.release();
}

}  // namespace varnel
