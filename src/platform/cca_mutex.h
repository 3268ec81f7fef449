#ifndef VARNEL_PLATFORM_CCA_MUTEX_H_
#define VARNEL_PLATFORM_CCA_MUTEX_H_

#include <mutex>

#include "ca_export.h"

// A mutex that can sit in copyable objects: a copy is a new, unlocked mutex
// and assignment leaves the target's mutex as it is.
class CA_EXPORT CCA_MutexObject {
 public:
  CCA_MutexObject() = default;
  CCA_MutexObject(const CCA_MutexObject&) {}
  CCA_MutexObject& operator=(const CCA_MutexObject&) { return *this; }
  // Out of line, so that the vtable lives in the base library only.
  virtual ~CCA_MutexObject();

  void Lock() { mutex_.lock(); }
  void Unlock() { mutex_.unlock(); }

 private:
  std::mutex mutex_;
};

class CCA_MutexLock {
 public:
  explicit CCA_MutexLock(CCA_MutexObject& mutex) : mutex_(mutex) { mutex_.Lock(); }
  ~CCA_MutexLock() { mutex_.Unlock(); }
  CCA_MutexLock(const CCA_MutexLock&) = delete;
  CCA_MutexLock& operator=(const CCA_MutexLock&) = delete;

 private:
  CCA_MutexObject& mutex_;
};

#endif  // VARNEL_PLATFORM_CCA_MUTEX_H_
