#ifndef VARNEL_PLATFORM_OFD_OFD_IMAGECACHE_H_
#define VARNEL_PLATFORM_OFD_OFD_IMAGECACHE_H_

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "ofd/cofd_package_impl.h"
#include "platform/ca_object.h"
#include "platform/cca_dib.h"

struct OFD_MediaRes;

// Decoded pictures of one page, by part: a picture used twice on a page is
// decoded once, and a document's pictures do not all stay in memory while
// it is open.
class OFD_ImageCache : public CCA_Object {
 public:
  // An ARGB32 picture of an image resource, or null (missing file, unknown
  // or broken format). Owned by the cache. `why`, when given, tells the
  // first failure of a picture (later asks for it leave it empty).
  const CCA_Dib* Get(const COFD_Package::Impl& package, const OFD_MediaRes* media,
                     std::string* why = nullptr);

 private:
  std::mutex mutex_;
  std::map<std::string, std::unique_ptr<CCA_Dib>> images_;  // null: not decodable
};

#endif  // VARNEL_PLATFORM_OFD_OFD_IMAGECACHE_H_
