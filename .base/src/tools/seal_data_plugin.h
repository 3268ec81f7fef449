#ifndef VARNEL_TOOLS_SEAL_DATA_PLUGIN_H_
#define VARNEL_TOOLS_SEAL_DATA_PLUGIN_H_

#include <string>

#include "platform/crf_oesplugin.h"

namespace cli {

// The CLI's own seal plug-in: it verifies nothing and only takes the picture
// out of seal data. Bytes that already are a picture or an OFD seal package
// (the library's image check tells pictures) are handed back as they are;
// otherwise the DER of a seal or signature is searched for the picture
// record SEQUENCE { IA5String type, OCTET STRING data, INTEGER, INTEGER }.
// Digests are not offered.
class SealDataPlugin : public CRF_OESPlugin {
 public:
  ~SealDataPlugin() override = default;

  int IsSupported(int capability) override;
  int GetPictureFromBoth(const std::string& second, const std::string& first,
                         std::string& picture, std::string& type, int& out1, int& out2) override;
  int GetPictureFromFirst(void* pluginData, const std::string& first, int renderMode,
                          std::string& picture, std::string& type, int& out1,
                          int& out2) override;
  int GetPictureFromSecond(void* pluginData, const std::string& second, int renderMode,
                           std::string& picture, std::string& type, int& out1,
                           int& out2) override;
  int DigestOnce(void* pluginData, const std::string& data, const char* method,
                 std::string& digest) override;
  int DigestBegin(void* pluginData, int& handle, const char* method) override;
  int DigestUpdate(void* pluginData, int handle, const std::string& chunk) override;
  int DigestEnd(void* pluginData, int handle, std::string& digest) override;

 private:
  int Extract(const std::string& data, std::string& picture, std::string& type);
};

}  // namespace cli

#endif  // VARNEL_TOOLS_SEAL_DATA_PLUGIN_H_
