#ifndef VARNEL_PLATFORM_OES_DIGEST_SESSIONS_H_
#define VARNEL_PLATFORM_OES_DIGEST_SESSIONS_H_

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "evp_digest.h"
#include "platform/crf_referenceoesplugin.h"

// The open stepwise digests of one plug-in, by handle. The table's lock is
// held only to find, add or remove a session; each session has its own
// lock, so digests on different handles run side by side.
class CRF_ReferenceOESPlugin::Sessions {
 public:
  // A new handle (never 0) for `algorithm`, or 0 when it cannot start.
  int Open(const char* algorithm);
  int Update(int handle, const std::string& chunk);
  // Closes the handle whatever happens.
  int Close(int handle, std::string& digest);
  int Count() const;

 private:
  struct Session {
    std::mutex mutex;
    std::unique_ptr<oes::EvpDigest> digest;
    bool failed = false;
  };
  std::shared_ptr<Session> Find(int handle) const;

  mutable std::mutex mutex_;
  std::map<int, std::shared_ptr<Session>> open_;
  int last_ = 0;
};

#endif  // VARNEL_PLATFORM_OES_DIGEST_SESSIONS_H_
