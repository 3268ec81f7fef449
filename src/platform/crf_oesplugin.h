#ifndef VARNEL_PLATFORM_CRF_OESPLUGIN_H_
#define VARNEL_PLATFORM_CRF_OESPLUGIN_H_

#include <string>

// The host's wrapper of an OES seal plug-in. The library only calls these
// operations and writes the image-check hook. Every operation but
// IsSupported returns 0 on success.
//
// Threads: the library calls a plug-in from whichever threads render with
// it; a plug-in shared by renders on several threads must take such calls
// at once (or each thread gets its own). The hook is written only while it
// does not yet hold the library's check, with an atomic exchange, so after
// the first render the library only reads it.
class CRF_OESPlugin {
 public:
  // Lent by the library: tells whether bytes are a raster picture.
  bool (*imageCheck)(unsigned char* data, int length) = nullptr;

  virtual int IsSupported(int capability) = 0;
  virtual int GetPictureFromBoth(const std::string& second, const std::string& first,
                                 std::string& picture, std::string& type, int& out1,
                                 int& out2) = 0;
  virtual int GetPictureFromFirst(void* pluginData, const std::string& first, int renderMode,
                                  std::string& picture, std::string& type, int& out1,
                                  int& out2) = 0;
  virtual int GetPictureFromSecond(void* pluginData, const std::string& second, int renderMode,
                                   std::string& picture, std::string& type, int& out1,
                                   int& out2) = 0;
  virtual int DigestOnce(void* pluginData, const std::string& data, const char* method,
                         std::string& digest) = 0;
  virtual int DigestBegin(void* pluginData, int& handle, const char* method) = 0;
  virtual int DigestUpdate(void* pluginData, int handle, const std::string& chunk) = 0;
  virtual int DigestEnd(void* pluginData, int handle, std::string& digest) = 0;

 protected:
  virtual ~CRF_OESPlugin() = default;
};

#endif  // VARNEL_PLATFORM_CRF_OESPLUGIN_H_
