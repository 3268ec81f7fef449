/*
 * Runs digests that are fed in pieces, each reached through an integer handle. Open starts the
 * digest before it takes the table lock, Update borrows the session through Find, and Close takes
 * the session out of the table and then finishes it. Neither Update nor Close holds the table lock
 * while it waits for a session.
 */
#include "digest_sessions.h"

#include <climits>

int CRF_ReferenceOESPlugin::Sessions::Open(const char* algorithm) {
  auto session = std::make_shared<Session>();
  session->digest = oes::EvpDigest::Start(algorithm);
  if (!session->digest) return 0;
  std::lock_guard<std::mutex> lock(mutex_);
  // Handles count up and wrap past INT_MAX, skipping 0 and open ones.
  do {
    last_ = last_ == INT_MAX ? 1 : last_ + 1;
  } while (open_.count(last_));
  open_.emplace(last_, std::move(session));
  return last_;
}

std::shared_ptr<CRF_ReferenceOESPlugin::Sessions::Session> CRF_ReferenceOESPlugin::Sessions::Find(
    int handle) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = open_.find(handle);
  return found == open_.end() ? nullptr : found->second;
}

int CRF_ReferenceOESPlugin::Sessions::Update(int handle, const std::string& chunk) {
  // The shared pointer keeps the session alive if Close erases it meanwhile. If Close also
  // finishes the digest first, this update fails.
  std::shared_ptr<Session> session = Find(handle);
  if (!session) return CRF_OES_UNKNOWN_HANDLE;
  std::lock_guard<std::mutex> lock(session->mutex);
  if (session->failed || !session->digest->Update(chunk.data(), chunk.size())) {
    // A lost chunk spoils the digest: the end reports it.
    session->failed = true;
    return CRF_OES_DIGEST_FAILED;
  }
  return CRF_OES_OK;
}

int CRF_ReferenceOESPlugin::Sessions::Close(int handle, std::string& digest) {
  std::shared_ptr<Session> session;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = open_.find(handle);
    if (found == open_.end()) return CRF_OES_UNKNOWN_HANDLE;
    session = std::move(found->second);
    open_.erase(found);
  }
  // Waits for an update already working on this session to end before finishing the digest.
  std::lock_guard<std::mutex> lock(session->mutex);
  std::string out;
  if (session->failed || !session->digest->Finish(out)) return CRF_OES_DIGEST_FAILED;
  digest = std::move(out);
  return CRF_OES_OK;
}

int CRF_ReferenceOESPlugin::Sessions::Count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(open_.size());
}
