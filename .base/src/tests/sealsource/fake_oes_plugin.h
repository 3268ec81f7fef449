#ifndef VARNEL_TESTS_SEALSOURCE_FAKE_OES_PLUGIN_H_
#define VARNEL_TESTS_SEALSOURCE_FAKE_OES_PLUGIN_H_

#include <string>
#include <vector>

#include "platform/crf_oesplugin.h"

namespace testsupport {

// A seal plug-in that logs every call and answers as told. Picture requests
// reply with the bytes of the stream they were given (or `reply` when set),
// and fail for empty bytes;
// digests are the method name, a colon and the data's bytes.
class FakeOesPlugin : public CRF_OESPlugin {
 public:
  struct Call {
    std::string op;
    void* pluginData;
    std::string first;   // bytes or chunk handed in
    std::string second;  // second stream's bytes (GetPictureFromBoth)
    int renderMode;
  };

  ~FakeOesPlugin() override = default;

  // Status of each operation; 0 succeeds.
  int secondStatus = 0;
  int firstStatus = 0;
  int bothStatus = 0;
  bool stepwise = true;
  int beginStatus = 0;
  int endStatus = 0;
  int onceStatus = 0;
  // Update number (from 1) that fails; 0 for none.
  int failingUpdate = 0;
  std::string reply;
  bool useReply = false;

  std::vector<Call> calls;
  std::string digested;  // all chunks handed to DigestUpdate, in order

  int Count(const std::string& op) const {
    int n = 0;
    for (const Call& call : calls) n += call.op == op;
    return n;
  }

  int IsSupported(int capability) override {
    calls.push_back({"IsSupported", nullptr, std::to_string(capability), "", 0});
    return capability == 17 && stepwise;
  }
  int GetPictureFromBoth(const std::string& second, const std::string& first,
                         std::string& picture, std::string& type, int&, int&) override {
    calls.push_back({"Both", nullptr, first, second, 0});
    return Answer(bothStatus, second.empty() ? first : second, picture, type);
  }
  int GetPictureFromFirst(void* data, const std::string& first, int renderMode,
                          std::string& picture, std::string& type, int&, int&) override {
    calls.push_back({"First", data, first, "", renderMode});
    return Answer(firstStatus, first, picture, type);
  }
  int GetPictureFromSecond(void* data, const std::string& second, int renderMode,
                           std::string& picture, std::string& type, int&, int&) override {
    calls.push_back({"Second", data, second, "", renderMode});
    return Answer(secondStatus, second, picture, type);
  }
  int DigestOnce(void* data, const std::string& bytes, const char* method,
                 std::string& digest) override {
    calls.push_back({"Once", data, bytes, method, 0});
    if (onceStatus == 0) digest = std::string(method) + ":" + bytes;
    return onceStatus;
  }
  int DigestBegin(void* data, int& handle, const char* method) override {
    calls.push_back({"Begin", data, method, std::to_string(handle), 0});
    handle = 41;
    method_ = method;
    return beginStatus;
  }
  int DigestUpdate(void* data, int handle, const std::string& chunk) override {
    calls.push_back({"Update", data, chunk, std::to_string(handle), 0});
    if (Count("Update") == failingUpdate) return 5;
    digested += chunk;
    return 0;
  }
  int DigestEnd(void* data, int handle, std::string& digest) override {
    calls.push_back({"End", data, "", std::to_string(handle), 0});
    if (endStatus == 0) digest = method_ + ":" + digested;
    return endStatus;
  }

 private:
  int Answer(int status, const std::string& bytes, std::string& picture, std::string& type) {
    if (status != 0) return status;
    // Like a real plug-in, nothing comes of no seal data.
    if (!useReply && bytes.empty()) return 8;
    picture = useReply ? reply : bytes;
    type = "png";
    return 0;
  }

  std::string method_;
};

}  // namespace testsupport

#endif  // VARNEL_TESTS_SEALSOURCE_FAKE_OES_PLUGIN_H_
